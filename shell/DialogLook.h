#pragma once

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
