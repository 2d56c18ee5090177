#pragma once

#include "core/Contrast.h"

#include <QList>
#include <QRect>
#include <optional>

class QFont;
class QImage;
class QPainter;
class QRectF;
class QWidget;

// A widget that paints a background of its own (a fill, a card, a picture) tells what
// colour lies under a part of it, so that a text or icon drawn above can stand out from it.
class BackdropSource
{
public:
    virtual ~BackdropSource() = default;
    // The colour painted under area (own coordinates), with alpha for a see-through fill;
    // none where the widget paints nothing there.
    virtual std::optional<ArgbColor> backdropAt(const QRect &area) const = 0;
};

// A widget that takes colours from what lies under it once (rather than at each paint) and
// takes them again when that changes, and when it is shown (hidden ones are not told).
class BackdropFollower
{
public:
    virtual ~BackdropFollower() = default;
    // What lies under may have changed (a page picture arrived, moved or the rows were laid
    // out again): called often, so colours are redone only where it did change.
    virtual void backdropChanged() = 0;
};

// A widget whose children stand side by side (a column of rows) but for a few under them
// all names those few: what lies under a child is then found without passing every other.
class SideBySideChildren
{
public:
    virtual ~SideBySideChildren() = default;
    // The children that may lie under the others, the lowest first.
    virtual QList<const QWidget *> childrenUnderAll() const = 0;
};

// Tells every follower drawn over source (its parent's descendants) that source changed.
void notifyBackdropChanged(const QWidget &source);

// The colour that lies under area (in widget's coordinates): what the widget itself, its
// parents and the siblings stacked below them paint there, see-through fills blended over
// what lies below them. Widgets that fill their background take their palette's colour.
ArgbColor backdropUnder(const QWidget &widget, const QRect &area);

// The same without what widget itself paints: for a widget choosing its own colours.
ArgbColor backdropBelow(const QWidget &widget, const QRect &area);

// The colour to draw in over under, a colour found by backdropUnder/Below: as
// ContrastingColor, but wanted is kept only with a little room to spare, since what lies
// under a picture's area is its average.
ArgbColor contrastingOnBackdrop(ArgbColor wanted, ArgbColor under, double minimum);

// The contrast a text in font needs: large text reads from a lower ratio.
double contrastFor(const QFont &font);

// The colour to draw a text of widget's font in over area: wanted when it stands out from
// what lies there, else a contrasting one.
ArgbColor readableTextOn(const QWidget &widget, ArgbColor wanted, const QRect &area);

// The picture to draw over under: a picture of one colour (an icon glyph) that would not
// stand out from it comes back in a contrasting tint, any other as it is.
QImage readableIcon(const QImage &picture, ArgbColor under);
// Draws picture into target (painter coordinates, which are widget's own) as readableIcon
// gives it for what lies below widget there, with ownFill (the widget's own background under
// the icon, 0 for none) over that.
void drawReadableIcon(QPainter &painter, const QWidget &widget, const QRectF &target,
                      const QImage &picture, ArgbColor ownFill = 0);
