#include "widgets/Backdrop.h"

#include "widgets/BitmapRoutines.h"

#include <QCache>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace {

constexpr double estimateSlack = 0.15;

// The colour a widget paints under area by itself, if any.
std::optional<ArgbColor> ownBackdrop(const QWidget &widget, const QRect &area)
{
    if (const auto *source = dynamic_cast<const BackdropSource *>(&widget))
        return source->backdropAt(area);
    if (widget.autoFillBackground() || widget.isWindow())
        return widget.palette().color(widget.backgroundRole()).rgba();
    return std::nullopt;
}

// What sibling paints under area (in the parent's coordinates), if it lies there: true when
// that hides all below it.
bool addSiblingLayer(const QWidget &sibling, const QRect &area, std::vector<ArgbColor> &layers)
{
    if (!sibling.geometry().intersects(area) || sibling.isWindow() || !sibling.isVisible())
        return false;
    // Where a sibling covers the area only in part (a picture that ends at the foot of the
    // page, a row cut by it), what lies under is what it covers.
    const QRect covered =
        sibling.geometry().contains(area.center()) ? area : area.intersected(sibling.geometry());
    const auto colour = ownBackdrop(sibling, covered.translated(-sibling.pos()));
    if (!colour)
        return false;
    layers.push_back(*colour);
    return (*colour >> 24) == 0xFF;
}

// The colour the siblings stacked below child paint under area (in the parent's coordinates),
// the nearest first.
void siblingsBelow(const QWidget &child, const QRect &area, std::vector<ArgbColor> &layers)
{
    const QWidget *parent = child.parentWidget();
    if (const auto *column = dynamic_cast<const SideBySideChildren *>(parent)) {
        const QList<const QWidget *> under = column->childrenUnderAll();
        const qsizetype own = under.indexOf(&child);
        for (qsizetype i = (own >= 0 ? own : under.size()) - 1; i >= 0; --i) {
            if (addSiblingLayer(*under.at(i), area, layers))
                return;
        }
        return;
    }
    const QObjectList &kids = parent->children();
    for (qsizetype i = kids.indexOf(const_cast<QWidget *>(&child)) - 1; i >= 0; --i) {
        if (kids.at(i)->isWidgetType() &&
            addSiblingLayer(*static_cast<const QWidget *>(kids.at(i)), area, layers))
            return;
    }
}

} // namespace

namespace {

ArgbColor backdropOf(const QWidget &widget, const QRect &area, bool withOwn)
{
    // Layers from the top down, until an opaque one.
    std::vector<ArgbColor> layers;
    const auto opaqueReached = [&layers] {
        return !layers.empty() && (layers.back() >> 24) == 0xFF;
    };
    const QWidget *current = &widget;
    QRect rect = area;
    while (current) {
        if (current != &widget || withOwn) {
            if (const auto colour = ownBackdrop(*current, rect))
                layers.push_back(*colour);
        }
        if (opaqueReached() || current->isWindow() || !current->parentWidget())
            break;
        rect.translate(current->pos());
        siblingsBelow(*current, rect, layers);
        if (opaqueReached())
            break;
        current = current->parentWidget();
    }
    ArgbColor seen = 0xFFFFFFFF;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        seen = CompositeColor(*layer, seen);
    return seen;
}

} // namespace

ArgbColor backdropUnder(const QWidget &widget, const QRect &area)
{
    return backdropOf(widget, area, true);
}

ArgbColor backdropBelow(const QWidget &widget, const QRect &area)
{
    return backdropOf(widget, area, false);
}

namespace {

// Hidden widgets are passed by with all theirs: a follower looks again when it is shown.
void notifyShownFollowers(const QWidget &parent)
{
    for (QObject *child : parent.children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        if (widget->isHidden())
            continue;
        if (auto *follower = dynamic_cast<BackdropFollower *>(widget))
            follower->backdropChanged();
        notifyShownFollowers(*widget);
    }
}

} // namespace

void notifyBackdropChanged(const QWidget &source)
{
    notifyShownFollowers(source.parentWidget() ? *source.parentWidget() : source);
}

double contrastFor(const QFont &font)
{
    // Large: 18 points (24 pixels), or 14 points (about 19 pixels) when bold; unrounded, so
    // that a font just under the size is not taken for a large one.
    const qreal points = QFontInfo(font).pointSizeF();
    const bool large = points >= 18 || (points >= 14 && font.weight() >= QFont::Bold);
    return large ? largeContrast : textContrast;
}

ArgbColor contrastingOnBackdrop(ArgbColor wanted, ArgbColor under, double minimum)
{
    return ContrastingColor(wanted, under, minimum + estimateSlack);
}

ArgbColor readableTextOn(const QWidget &widget, ArgbColor wanted, const QRect &area)
{
    return contrastingOnBackdrop(wanted, backdropUnder(widget, area), contrastFor(widget.font()));
}

QImage readableIcon(const QImage &picture, ArgbColor under)
{
    // Icons are drawn again and again: their ink is found once per picture.
    static QCache<qint64, std::optional<ArgbColor>> inks(500);
    if (picture.isNull())
        return picture;
    if (!inks.contains(picture.cacheKey()))
        inks.insert(picture.cacheKey(), new std::optional<ArgbColor>(monochromeInk(picture)));
    const std::optional<ArgbColor> ink = *inks.object(picture.cacheKey());
    if (!ink)
        return picture;
    const ArgbColor tint = contrastingOnBackdrop(*ink, under, largeContrast);
    if (tint == *ink)
        return picture;
    static QCache<QPair<qint64, ArgbColor>, QImage> tinted(200);
    const QPair<qint64, ArgbColor> key(picture.cacheKey(), tint);
    if (QImage *made = tinted.object(key))
        return *made;
    auto *made = new QImage(picture.convertToFormat(QImage::Format_ARGB32));
    colorBitmap(*made, tint);
    tinted.insert(key, made);
    return *made;
}

void drawReadableIcon(QPainter &painter, const QWidget &widget, const QRectF &target,
                      const QImage &picture, ArgbColor ownFill)
{
    const QRect area = painter.transform().mapRect(target).toAlignedRect();
    const ArgbColor under = CompositeColor(ownFill, backdropBelow(widget, area));
    painter.drawImage(target, readableIcon(picture, under));
}
