#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// How a text is set in its room, from the best to the last resort.
enum class TextFit {
    OneLine, // on one line
    Wrapped, // on more lines, broken at its words
    Broken,  // a word too long for any line broken between letters, with a hyphen
    Trimmed, // cut short with an ellipsis
};

// A text set smaller to fit keeps at least this share of its font's size: below it, it is
// broken or trimmed instead, so that it stays readable.
inline constexpr qreal smallestTextShare = 0.7;
// The steps in which a font given in points is set smaller.
inline constexpr qreal textShareStep = 0.025;

// font at share of its size.
QFont fontAtShare(QFont font, qreal share);
// The share of full's size that shown is set in.
qreal shareOfSize(const QFont &shown, const QFont &full);

struct TextFitRules
{
    bool wordWrap = false; // more lines where the room is high enough
    bool shrink = false;   // a smaller font, down to smallestTextShare, before breaking
    // The text's last characters are a value (a time, a number) after its caption: the value is
    // never broken or trimmed; the caption before it gives way.
    qsizetype valueLength = 0;
};

struct FittedText
{
    TextFit fit = TextFit::OneLine;
    QFont font;    // the font to draw in: the given one or a smaller one
    QString text;  // as drawn: with break points between letters, or trimmed
    int flags = 0; // Qt::TextSingleLine or Qt::TextWordWrap
};

// Sets text in room: in font on one line, or on more lines at its words (wordWrap), at the
// largest size from the font's own down to its floor (shrink) where one of these fits; then,
// at the floor, a word wider than the room broken between letters (wordWrap), at least two
// letters on each side; trimmed at the floor size where nothing else fits. A single line
// is not held to the room's height. A value at the text's end stays whole: only its caption
// is broken or trimmed.
FittedText fitText(const QFont &font, const QString &text, const QSize &room, TextFitRules rules);
