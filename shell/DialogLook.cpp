#include "shell/DialogLook.h"

#include "model/ThemeChoice.h"
#include "pages/oDesign.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>

namespace {

QString colour(QRgb argb)
{
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

bool designOne()
{
    return getDesign() == 1;
}

} // namespace

QString dialogStyle()
{
    if (!designOne()) {
        return QStringLiteral("QFrame#dialogPanel { border: 1px solid palette(mid);"
                              " border-radius: 4px; background: palette(base); }");
    }
    return QStringLiteral(
               "QWidget#dialogContent { background: %1; }"
               "QFrame#dialogPanel { background: %2; border-radius: 10px; }"
               "QLabel, QCheckBox { color: %3; background: transparent; }"
               "QLineEdit, QListWidget { color: %3; background: %2;"
               " border: 1px solid %7; border-radius: 4px; padding: 2px; }"
               "QListWidget::item:selected { background: %4; color: %6; }"
               "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %4;"
               " border-radius: 3px; background: %1; }"
               "QCheckBox::indicator:checked { background: %4; }"
               "QCheckBox::indicator:disabled { border-color: %7; }"
               "QPushButton { color: %4; background: %5; border: none; border-radius: 6px;"
               " padding: 3px 10px; min-height: 20px; }"
               "QPushButton:pressed { background: %4; color: %6; }"
               "QPushButton:disabled { color: %7; background: %8; }")
        .arg(colour(getThemePageBGColor()), colour(getCellBGColor()), colour(getTextColor()),
             colour(getButtonFGColor()), colour(getButtonBGColor()),
             colour(getButtonFGSelColor()), colour(getButtonFGDisColor()),
             colour(getButtonBGDisColor()));
}

QString keypadStyle()
{
    if (!designOne())
        return QStringLiteral("QPushButton#pinKey { font-size: 24pt; }");
    return QStringLiteral("QPushButton#pinKey { font-size: 24pt; color: %1; background: %2;"
                          " border: none; border-radius: 8px; }"
                          "QPushButton#pinKey:pressed { color: %3; background: %1; }")
        .arg(colour(getButtonFGColor()), colour(getButtonBGColor()),
             colour(getButtonFGSelColor()));
}

QFrame *asDialogPanel(QFrame *frame)
{
    frame->setObjectName(QStringLiteral("dialogPanel"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    return frame;
}

QHBoxLayout *buttonRow(QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout;
    row->addWidget(left);
    row->addStretch();
    row->addWidget(right);
    return row;
}
