/*
 * Works out where a floor plan and its icons land on the page, and reads the options that steer
 * this. The border type gives margins, the margins and the picture's size give the placed picture,
 * and each icon is then positioned relative to that rectangle. Text icons take a longer path,
 * because a minimum font size can enlarge their box.
 */
#include "pages/PhotoPageGeometry.h"

#include "core/NumberRoutines.h"
#include "model/TorvixPageComponent.h"

#include <cmath>

PhotoMargins photoMargins(int bordertype, qreal scale)
{
    switch (bordertype) {
    case 1:
        return {0, 0};
    case 2:
        return {40, 40};
    default:
        return {10, scale * 75 + 10};
    }
}

PhotoPicture fitPhotoPicture(QSizeF page, QSize picture, PhotoMargins margins)
{
    // Starts as the whole page at the origin, which is the answer for an empty picture.
    PhotoPicture placed{page.width(), page.height(), 0, 0};
    if (picture.width() <= 0 || picture.height() <= 0)
        return placed;
    const qreal M = margins.side;
    const qreal sx = (page.width() - 2 * M) / picture.width();
    const qreal sy = (page.height() - M - margins.bottom) / picture.height();
    // The smaller ratio keeps both sides inside, and 0 stops a page smaller than its margins from
    // giving a negative size. A 2000 by 1000 picture on a 1000 by 800 page with margins 10 and 85
    // gets min(0.49, 0.705), so it is 980 by 490 at (10, 117.5).
    const qreal s = qMax<qreal>(0, qMin(sx, sy));
    placed.W = s * picture.width();
    placed.H = s * picture.height();
    placed.ox = (page.width() - placed.W) / 2;
    placed.oy = (page.height() - margins.bottom + M - placed.H) / 2;
    return placed;
}

QRectF placePhotoIcon(const PhotoIconPlacement &icon, const PhotoPicture &picture)
{
    const qreal W = picture.W;
    const qreal x = icon.posx * W / 1000 + picture.ox;
    const qreal y = icon.posy * picture.H / 1000 + picture.oy;
    if (icon.istext) {
        const qreal natural = icon.fontsize * W / 4000;
        // How much the minimum size enlarges the text: font size 100 on a plan 1000 wide is
        // naturally 25 pixels, so a minimum of 30 gives 1.2. A natural size of 0 would divide by
        // zero and counts as no growth.
        const qreal grow =
            natural > 0 ? photoTextPixels(icon.fontsize, W, icon.leastTextPixels) / natural : 1;
        qreal width = 0;
        if (icon.sizex > 0)
            width = icon.sizex * W / 1000;
        else if (icon.isTime)
            width = natural * 30;
        else
            width = natural * icon.textLength;
        const qreal height = icon.poss * W / 1500;
        QRectF box(icon.alignright ? x - width : x, y, width, height);
        if (grow > 1) {
            // The edge where the text is aligned and the middle line stay fixed while the box
            // grows.
            const QPointF anchor(icon.alignright ? box.right() : box.left(), box.center().y());
            box = QRectF(anchor.x() - (icon.alignright ? width * grow : 0),
                         anchor.y() - height * grow / 2, width * grow, height * grow);
            const QRectF plan(picture.ox, picture.oy, W, picture.H);
            // A box that would reach beyond the plan first gives up the room its text does
            // not need (a clock's room for 30 letters), so that the text still begins where
            // it was placed; only then does it move onto the plan.
            const qreal room =
                icon.alignright ? box.right() - plan.left() : plan.right() - box.left();
            if (box.width() > room) {
                // A clock with 10 pixel text, growth 2 and 8 letters has a box 600 wide but needs
                // only 160. With room for 400 it narrows to 400; with room for 100 it stops at 160
                // and is moved instead.
                const qreal narrowed = qMax(room, natural * grow * icon.textLength);
                if (icon.alignright)
                    box.setLeft(box.right() - narrowed);
                else
                    box.setWidth(narrowed);
            }
            // The left edge is applied last, so a box wider than the plan starts at the plan's
            // left edge.
            box.moveLeft(qMax(plan.left(), qMin(box.left(), plan.right() - box.width())));
            box.moveTop(qMax(plan.top(), qMin(box.top(), plan.bottom() - box.height())));
        }
        return box;
    }
    if (icon.sizeset && icon.planWidthSize)
        return QRectF(x, y, icon.sizex * W / 1000, icon.sizey * W / 1000);
    // Here the height follows the picture's height, so the icon's shape changes with the picture's
    // proportions.
    if (icon.sizeset)
        return QRectF(x, y, icon.sizex * W / 1000, icon.sizey * picture.H / 1000);
    const qreal side = icon.poss * W / 1500;
    return QRectF(x, y, side, side);
}

qreal photoTextPixels(qreal fontsize, qreal W, qreal leastPixels)
{
    return qMax(fontsize * W / 4000, leastPixels);
}

qreal photoSizeUnit(const QString &text)
{
    const double unit = StrToFloatSafe(text, 100);
    // Beyond a screen's worth of thousandths a unit can only be damaged.
    return std::isfinite(unit) && unit >= 10 && unit <= 100000 ? unit : 100;
}

int positiveWholeNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number >= 1 ? number : 0;
}

PhotoPageOptions readPhotoPageOptions(const TorvixPageComponent &page, bool demoRunning)
{
    PhotoPageOptions options;
    options.preferFS = page.extraraw.contains(QLatin1String("pagefullscreen")) && !demoRunning;
    // The last marker in this order wins.
    for (int type = 1; type <= 3; ++type) {
        if (page.extraraw.contains(QStringLiteral("pageborder=%1").arg(type)))
            options.bordertype = type;
    }
    options.poss = photoSizeUnit(page.getExtraValue(QStringLiteral("poss"), true));
    options.fontsize = photoSizeUnit(page.getExtraValue(QStringLiteral("fontsize"), true));
    options.fgImageID = positiveWholeNumber(page.getExtraValue(QStringLiteral("fgImageID"), true));
    return options;
}
