#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSize;
class QWidget;
class TScrollBoxFix;

// The one look of the shell's dialogs, editors, message popups and PIN pads, taken from the
// theme: in design one its page, panel, text and button colours with rounded panels, framed
// fields, lists, headers and calendars on the scheme's grounds, selected rows and the current
// row of an open drop-down list in the accent, thin scroll bars and visible check boxes; in the
// classic design the system's look. In both the default
// button is filled with the theme's accent. The style sheet knows these names: "dialogContent"
// (a dialog's whole content), "dialogPanel" (a panel of it), "defaultButton" and
// "plainButton" (see makeDialogButton), "pinKey" (a key of the PIN pad) and "listTool" (a
// touch-high symbol button under a list). Ask again after the design changed.

// Gives a dialog's content the look of the current design (run at every showing).
void applyDialogLook(QWidget *content);

// The arrows of spin boxes and drop-down lists whose fields a style sheet frames (such a
// field loses the platform's arrows): dark arrows where the field's text is dark, light ones
// where it is light.
QString fieldArrowRules(const QColor &fieldText);

// The style sheet border of a design-one button whose face lies on two grounds (a dialog's
// content and its panels): "none" where the face stands out from both; otherwise a line that
// does, or a pale face on a ground of its own colour reads as a plain word.
QString buttonBorder(QRgb face, QRgb ground, QRgb otherGround);

// The thin scroll bars of design one's dialogs and of the editors: a rounded handle of the
// given colour, no arrows, the ground of what they lie on.
QString scrollBarRules(const QColor &handle);

// The ground of a dialog: design one's page colour, the system's window colour in the classic
// design.
QColor dialogGroundColour();
// The accent of the current theme: the filled default button and checked boxes.
QColor dialogAccentColor();
// Makes frame one of the dialog's panels (named "dialogPanel", filled, framed).
QFrame *asDialogPanel(QFrame *frame);
// A row of two buttons, one at each end.
QHBoxLayout *buttonRow(QWidget *left, QWidget *right);
QLabel *makeDialogHeading(QWidget *parent);
// isDefault: the accent-filled button that Return presses.
QPushButton *makeDialogButton(QWidget *parent, bool isDefault);

// The content widget of a dialog's scroll box, of the size the dialog was designed for,
// which the box records as its preferred size for the overlay. A window narrower than
// that shrinks the content to its width.
QWidget *makeDialogContent(TScrollBoxFix *scrollBox, QSize designSize);
// How high a dialog laid out by its layout is.
enum class DialogHeight {
    Design,  // its design height, or the room's where that is lower (its list fills it)
    Content, // what its layout needs at its width (its texts wrap)
};
// The content widget of a dialog's scroll box whose layout places its controls at their normal
// size: as wide as its design, or as the room where that is narrower, and as high as height
// says; it scrolls vertically where it is higher than the room. The caller gives it its layout.
QWidget *makeLaidOutDialogContent(TScrollBoxFix *scrollBox, QSize designSize, DialogHeight height);
// The least height of a dialog's buttons, so that a finger finds them.
inline constexpr int dialogButtonHeight = 40;
// The side of a check box's indicator in design one's dialogs and editors, large enough for a
// finger.
inline constexpr int checkIndicatorSize = 24;
// Makes a button laid out by a layout at least dialogButtonHeight high in every design.
void giveTouchHeight(QPushButton *button);
// Centres a dialog window on the main window it belongs to, or on its screen without one.
void centreOnOwner(QWidget *dialog);
// Lays the content out again now and twice more a little later, once the overlay
// has its final size.
void refreshDialogLayout(QWidget *content);
