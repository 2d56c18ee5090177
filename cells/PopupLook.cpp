/*
 * Gives the value popups one common look; the panel's style sheet takes its colour from
 * popupPanelColor(), so a colour changed there reaches both.
 */
#include "cells/PopupLook.h"

#include "widgets/oDesign.h"

#include <QColor>
#include <QLabel>

namespace {

constexpr QRgb classicPanel = 0xff3a3a3a;

} // namespace

QRgb popupPanelColor(bool designOne)
{
    return designOne ? getCellBGColor() : classicPanel;
}

QString popupPanelStyle(bool designOne, const QString &selector)
{
    const QRgb background = popupPanelColor(designOne);
    // HexArgb keeps the alpha in front: the classic panel becomes "#ff3a3a3a".
    const QString rules = QStringLiteral("background-color: %1; border-radius: 12px;")
                              .arg(QColor::fromRgba(background).name(QColor::HexArgb));
    return selector.isEmpty() ? rules
                              : selector + QStringLiteral(" { ") + rules + QStringLiteral(" }");
}

void paintPopupLabels(std::initializer_list<QLabel *> labels, bool designOne)
{
    const QColor text = designOne ? QColor::fromRgba(getHeaderTextColor()) : QColor(Qt::white);
    for (QLabel *label : labels) {
        // Works on a copy of the label's palette, so its other colour roles stay as they were.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
    }
}
