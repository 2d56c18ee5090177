/*
 * Chooses which texts an energy overview shows and finds a box and a pixel size for each, so that
 * they stay readable when the overview is drawn small. semTextSlots gathers the candidates;
 * semPaintedTexts goes through them in index order and keeps a list of the areas already taken. An
 * earlier text can therefore push out a later one, never the reverse. A slot whose forms all fail
 * leaves an empty entry.
 */
#include "views/SEMOverviewTexts.h"

#include <algorithm>

QRectF semPictureSquare(const QRectF &box)
{
    const qreal side = qMin(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

SEMTextSlots semTextSlots(const SEMOverviewGeometry &geo, const SEMEnergyValues &values,
                          const SEMOverviewOptions &options, qreal usagePixels, qreal powerPixels,
                          qreal levelPixels)
{
    SEMTextSlots slots;
    slots[SEMUsage] = {{semConsumptionText(values.F), semKilowattText(values.F)},
                       geo.usageLabel,
                       usagePixels,
                       true};
    slots[SEMGridPower] = {{semPowerText(values.A)}, geo.gridLabel, powerPixels};
    if (options.hasProd)
        slots[SEMProdPower] = {{semPowerText(values.B)}, geo.prodLabel, powerPixels};
    if (options.hasBat) {
        const float level = semBatteryLevel(values.D, values.E);
        slots[SEMBatteryLevel] = {{semLevelText(level)}, geo.batteryLevel, levelPixels};
        slots[SEMBatteryPower] = {{semPowerText(values.C)}, geo.batteryPower, powerPixels};
    }
    // A flow of 0 has an empty power text; removing it leaves an empty list, which semPaintedTexts
    // passes over.
    for (SEMTextSlot &slot : slots)
        slot.forms.removeAll(QString());
    return slots;
}

SEMPaintedTexts semPaintedTexts(const SEMTextSlots &slots, const SEMOverviewGeometry &geo,
                                const QSizeF &size, qreal scale, qreal leastPixels,
                                const std::function<qreal(const QString &, qreal)> &measure,
                                const std::function<qreal(qreal)> &line)
{
    const QRectF bounds(QPointF(0, 0), size);
    QList<QRectF> taken{semPictureSquare(geo.usageIcon), semPictureSquare(geo.gridIcon),
                        semPictureSquare(geo.homeIcon)};
    if (!slots[SEMProdPower].forms.isEmpty())
        taken << semPictureSquare(geo.prodIcon);
    const QRectF battery = semPictureSquare(geo.batteryIcon);
    // The level text always holds at least its percent sign, so this is true exactly when the
    // slots were made with hasBat.
    const bool hasBattery = !slots[SEMBatteryLevel].forms.isEmpty();
    if (hasBattery)
        taken << battery;
    SEMPaintedTexts painted;
    qreal batteryBottom = battery.bottom(); // where the next battery line may begin
    for (int n = 0; n < int(slots.size()); ++n) {
        const SEMTextSlot &slot = slots[size_t(n)];
        // Sizes are in laid-out units, so scale must be above 0. With 12 in the slot, a least size
        // of 10 and scale 0.5 this gives 10 / 0.5 = 20; at scale 1 the 12 stays. A slot of 8 at
        // 0.5 becomes 16, which is drawn as its own 8.
        const qreal pixels = qMax(slot.pixels, qMin(slot.pixels, leastPixels) / scale);
        const bool grown = pixels > slot.pixels;
        const bool battery = n == SEMBatteryLevel || n == SEMBatteryPower;
        for (const QString &form : slot.forms) {
            const qreal width = measure(form, pixels);
            QRectF box;
            if (!grown) {
                // As the layout has it, where it fits the width the layout gives it.
                if (slot.alignLeft && width > slot.natural.width())
                    continue;
                // A text at its own size is not tested against the pictures or the other texts.
                box = slot.natural;
            } else {
                const qreal high = line(pixels);
                box = QRectF(slot.alignLeft ? slot.natural.left()
                                            : slot.natural.center().x() - width / 2,
                             slot.natural.center().y() - high / 2, width, high);
                if (battery)
                    box.moveTop(qMax(box.top(), batteryBottom));
                // Moving a box down can push it past the bottom edge; the test against bounds then
                // rejects it.
                box.moveTop(qMax(box.top(), bounds.top()));
                // Boxes that merely touch do not intersect, so a battery line may begin exactly
                // where the one above ends.
                const bool clear =
                    std::none_of(taken.begin(), taken.end(),
                                 [&box](const QRectF &r) { return r.intersects(box); });
                if (!bounds.contains(box) || !clear ||
                    (slot.alignLeft && box.right() > slot.natural.right()))
                    continue;
            }
            painted[size_t(n)] = {form, box, pixels};
            taken << box;
            if (battery)
                batteryBottom = qMax(batteryBottom, box.bottom());
            break;
        }
    }
    return painted;
}
