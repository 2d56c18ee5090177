#pragma once

#include <QStringList>

class QWidget;

// What of a dialog shown in design one leaves its colour scheme: a list, field, drop-down
// field, table header or scroll bar whose own ground is neither the scheme's page nor its
// card colour (a white box in a dark scheme, a dark one in a light scheme), or a scroll bar
// whose handle melts into its groove. Each line names the box by its class and object name.
QStringList offSchemeBoxes(QWidget &content);
