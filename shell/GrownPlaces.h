#pragma once

#include <QRect>
#include <cmath>

// An editor's design places grown by a factor for a large window: a length rounded, and a
// rectangle by its edges, so that pieces that touch in the design touch grown.
inline int grownBy(double factor, int length)
{
    return int(std::lround(length * factor));
}

inline QRect grownBy(double factor, const QRect &design)
{
    const QPoint topLeft(grownBy(factor, design.left()), grownBy(factor, design.top()));
    const QPoint end(grownBy(factor, design.left() + design.width()),
                     grownBy(factor, design.top() + design.height()));
    return {topLeft, end - QPoint(1, 1)};
}
