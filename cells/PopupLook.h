#pragma once

#include <QString>
#include <initializer_list>

class QLabel;

// The look the value popups share: their content panel, a rounded card in the cell colour
// of design one or the classic dark grey, and the texts on it.

#include <QRgb>

// The panel's colour.
QRgb popupPanelColor(bool designOne);
// The panel's style sheet; with a selector ("#name") it reaches no child.
QString popupPanelStyle(bool designOne, const QString &selector = QString());
// The texts in the header text colour of design one, white in the classic look, on the
// panel's background.
void paintPopupLabels(std::initializer_list<QLabel *> labels, bool designOne);
