#pragma once

#include <QString>
#include <functional>

// The lines a plain message is set in, joined by line breaks, for a room width wide: words
// fill each line as far as they go (a line break in the text stays). A word too long for a
// line of its own, such as a folder path, starts a line and is broken only where it must be:
// after a "/" where one lies within the line, else between two letters. Nothing is cut.
// width measures a piece of text in the font it is set in.
QString messageLines(const QString &text, const std::function<qreal(const QString &)> &width,
                     int room);
