#pragma once

#include <QString>

// The look of the shell's own dialogs (account settings, PIN set-up and PIN pad):
// in design one the theme's page, panel, text and button colours with rounded
// panels, in the classic design the system's look. Frames named "dialogPanel"
// are the dialog's panels; buttons named "pinKey" the keys of a PIN keypad, buttons
// named "listTool" the small symbol buttons under a list (bold, in the text colour).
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

// The feature dialogs (design, alert log, firmware, about, introduction).
#include <QColor>

class QLabel;
class QPushButton;
class QWidget;
class QSize;
class TScrollBoxFix;

// What the shell's dialogs share in their looks: the accent colour of the current
// design, a heading, and buttons that show which one is the default.

// The accent of the current theme (design one's scheme colour, a blue in the classic style).
QColor dialogAccentColor();
QLabel *makeDialogHeading(QWidget *parent);
// isDefault: the accent-filled button that Return presses.
QPushButton *makeDialogButton(QWidget *parent, bool isDefault);
// The content widget of a dialog's scroll box, of the size the dialog was designed
// for, which the box records as its preferred size for the overlay.
QWidget *makeDialogContent(TScrollBoxFix *scrollBox, QSize designSize);
// Gives a dialog's content the colours of the current design (run at every showing).
void applyDialogLook(QWidget *content);
// Lays the content out again now and twice more a little later, once the overlay
// has its final size.
void refreshDialogLayout(QWidget *content);
