#pragma once

#include <QImage>
#include <QString>

// Draws glyphs of the icon font white on a transparent square of side size,
// as the image store's tint and invert expect. The source names one glyph, or a
// glyph and a badge joined by "+" ("lightbulb+timer"): the badge sits smaller in
// the lower right corner with a transparent gap around it. "@#rrggbb" at the end
// draws in that colour instead, for the few pictures shown untinted. A null
// image when a glyph or colour is unknown or the size is not positive.
QImage glyphPicture(const QString &source, int size);
