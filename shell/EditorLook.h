#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// The colours of the scenario and schedule editors: design one takes the theme's page, card,
// text and button colours; the classic look is dark grey with white text, its fields and the
// schedule editor's lists white.
struct EditorColours
{
    QRgb back;
    QRgb card;
    QRgb text;
    QRgb buttonBack;
    QRgb buttonText;
    QRgb selected;
    QRgb selectedText;
    // Text fields and drop-down lists: their ground and their text.
    QRgb field;
    QRgb fieldText;
    // The schedule editor's lists: their ground and their text (white in the classic look).
    QRgb list;
    QRgb listText;
    // The button text when disabled, and lines and scroll handles.
    QRgb disabledText() const { return (buttonText & 0x00ffffff) | 0x80000000; }
    QRgb faint() const { return (text & 0x00ffffff) | 0x60000000; }
};
EditorColours editorColours();
// The border of the editors' buttons: a line where their face hardly shows on the editor's
// grounds (design one's light schemes), none otherwise.
QString editorButtonBorder(const EditorColours &c);
// A colour as a style sheet writes it (#AARRGGBB).
QString cssColour(QRgb argb);

// A panel of an editor, named for its style sheet, at its place.
QWidget *editorPanel(QWidget *parent, const QRect &place, const char *name);
// A button of an editor that takes no keyboard focus, at its place.
QPushButton *editorButton(QWidget *parent, const QRect &place);
