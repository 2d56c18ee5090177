#include "shell/DialogLook.h"

#include "core/DelayedCalls.h"
#include "model/ThemeChoice.h"
#include "pages/TScrollBoxFix.h"
#include "pages/oDesign.h"

#include <QLabel>
#include <QPushButton>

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
    const QString accent = dialogAccentColor().name();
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
