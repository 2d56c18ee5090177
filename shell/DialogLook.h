#pragma once

#include <QString>

// The look of the shell's own dialogs (account settings, PIN set-up and PIN pad):
// in design one the theme's page, panel, text and button colours with rounded
// panels, in the classic design the system's look. Frames named "dialogPanel"
// are the dialog's panels; buttons named "pinKey" the keys of a PIN keypad.
// Ask again after the design changed.

QString dialogStyle();
QString keypadStyle();

class QFrame;
class QHBoxLayout;
class QWidget;

// Makes frame one of the dialog's panels (named "dialogPanel", filled, framed).
QFrame *asDialogPanel(QFrame *frame);
// A row of two buttons, one at each end.
QHBoxLayout *buttonRow(QWidget *left, QWidget *right);
