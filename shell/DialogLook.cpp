#include "shell/DialogLook.h"

#include "core/Contrast.h"
#include "model/ThemeChoice.h"
#include "pages/oDesign.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include "core/DelayedCalls.h"
#include "pages/TScrollBoxFix.h"
#include <QLabel>
#include <QPushButton>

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
                              " border-radius: 4px; background: palette(base); }"
                              "QPushButton#listTool { font-size: 17px; font-weight: bold; }");
    }
    // The accent marks texts on buttons and is the ground of selected rows: both must read.
    const QRgb accent = ReadableTextColor(getButtonFGColor(), getButtonBGColor());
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
               "QPushButton:disabled { color: %7; background: %8; }"
               "QPushButton#listTool { color: %3; font-size: 17px; font-weight: bold;"
               " padding: 0px; }"
               "QPushButton#listTool:disabled { color: %7; }")
        .arg(colour(getThemePageBGColor()), colour(getCellBGColor()),
             colour(ReadableTextColor(getTextColor(), getCellBGColor())),
             colour(accent), colour(getButtonBGColor()),
             colour(ReadableTextColor(getButtonFGSelColor(), accent)),
             colour(getButtonFGDisColor()), colour(getButtonBGDisColor()));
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

QColor dialogAccentColor()
{
    return getDesign() == 1 ? QColor::fromRgba(getIconColor()) : QColor(0x3B, 0xA4, 0xD8);
}

QWidget *makeDialogContent(TScrollBoxFix *scrollBox, QSize designSize)
{
    scrollBox->preferedWidth = float(designSize.width());
    scrollBox->preferedHeight = float(designSize.height());
    auto *content = new QWidget;
    content->setFixedSize(designSize);
    scrollBox->setWidget(content);
    return content;
}

QLabel *makeDialogHeading(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton *makeDialogButton(QWidget *parent, bool isDefault)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(isDefault ? QStringLiteral("defaultButton")
                                    : QStringLiteral("plainButton"));
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void applyDialogLook(QWidget *content)
{
    // The accent stands out from the panel as a text and carries white text as a ground.
    const QRgb panel = content->palette().color(QPalette::Window).rgba();
    const QRgb readable = ReadableTextColor(dialogAccentColor().rgba(), panel);
    const QString accent =
        QColor::fromRgba(ContrastingColor(readable, 0xFFFFFFFF, textContrast)).name();
    content->setStyleSheet(
        QStringLiteral("QPushButton#defaultButton { background: %1; color: white; border: none;"
                       " border-radius: 6px; padding: 4px 12px; }"
                       "QPushButton#defaultButton:pressed { background: palette(dark); }"
                       "QPushButton#plainButton { background: transparent; color: %1;"
                       " border: 1px solid %1; border-radius: 6px; padding: 4px 12px; }"
                       "QPushButton#plainButton:pressed { background: palette(midlight); }"
                       "QProgressBar { border: 1px solid palette(mid); border-radius: 4px;"
                       " background: palette(base); text-align: center; }"
                       "QProgressBar::chunk { background: %1; border-radius: 3px; }")
            .arg(accent));
}

void refreshDialogLayout(QWidget *content)
{
    // The delayed calls run only while the content lives.
    const auto refresh = [content] { content->updateGeometry(); };
    refresh();
    RunDelayed(content, refresh, 200);
    RunDelayed(content, refresh, 400);
}
