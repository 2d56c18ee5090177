/*
 * Turns the option text and the encoded value of an energy overview into plain numbers, and those
 * numbers into directions, pictures, texts and rectangles. The option reader starts from defaults,
 * while the value reader starts from the values before, so a partial update leaves the other flows
 * as they were. The small functions after them keep no state. The geometry comes from the size,
 * the UI scale and hasProd alone; later rectangles are derived from earlier ones, so the order of
 * its assignments matters.
 */
#include "views/SEMOverviewData.h"

#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "core/TextRoutines.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

SEMOverviewOptions readSEMOverviewOptions(const QString &optionText)
{
    SEMOverviewOptions options;
    for (const QString &item : optionText.split(QLatin1Char(','))) {
        const QStringList parts = item.split(QLatin1Char('='));
        // An item without "=" is dropped, which also covers the single empty item that splitting
        // an empty text gives. "wind=1=2" has three parts and is read as "wind=1".
        if (parts.size() < 2)
            continue;
        const QString &key = parts.at(0);
        const int value = StrToIntSafe(parts.at(1), 0);
        // Keys must match exactly, case and blanks included; an unknown key is ignored.
        if (key == QLatin1String("hasbattery"))
            options.hasBat = value > 0;
        else if (key == QLatin1String("hasprod"))
            options.hasProd = value > 0;
        else if (key == QLatin1String("wind"))
            options.hasWind = value > 0;
        else if (key == QLatin1String("iconnr"))
            options.iconnr = value;
    }
    return options;
}

std::optional<SEMEnergyValues> readSEMEnergyValues(const QString &value,
                                                   const SEMEnergyValues &before)
{
    // Text that does not parse gives a null document, for which isObject() is false, so broken
    // JSON and a JSON array leave by the same return.
    const QJsonDocument doc = QJsonDocument::fromJson(Base64Utf8Text(value).toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    SEMEnergyValues values = before;
    // A number in quotes, null or a missing key fails isDouble() and leaves the field untouched.
    // The limit of 1e9 keeps the narrowing to float far inside its range and the texts made from
    // it short.
    const auto read = [&object](const char *key, float &field) {
        const QJsonValue number = object.value(QLatin1String(key));
        if (number.isDouble() && std::isfinite(number.toDouble()) &&
            std::abs(number.toDouble()) < 1e9)
            field = float(number.toDouble());
    };
    read("A", values.A);
    read("B", values.B);
    read("C", values.C);
    read("D", values.D);
    read("E", values.E);
    read("F", values.F);
    return values;
}

SEMArrowStyle semArrowStyle(bool designOne, int scheme, ArgbColor fgColor)
{
    if (!designOne)
        return IsLightColor(fgColor) ? SEMArrowStyle::Light : SEMArrowStyle::Dark;
    switch (scheme) {
    case 6:
        return SEMArrowStyle::Plum;
    case 5:
        return SEMArrowStyle::Green;
    case 4:
        return SEMArrowStyle::Dark;
    default:
        return SEMArrowStyle::Light;
    }
}

ArgbColor semArrowColor(SEMArrowStyle style)
{
    switch (style) {
    case SEMArrowStyle::Dark:
        return 0xFF6F8BB0;
    case SEMArrowStyle::Green:
        return 0xFF4CAF50;
    case SEMArrowStyle::Plum:
        return 0xFFB5659F;
    case SEMArrowStyle::Light:
        break;
    }
    return 0xFF1BA5A0;
}

int semGridDirection(float a)
{
    // Both comparisons are false for NaN as well as for 0, so neither gives a direction.
    return a > 0 ? 1 : (a < 0 ? -1 : 0);
}

int semProductionDirection(float b)
{
    return -semGridDirection(b);
}

float semBatteryLevel(float content, float capacity)
{
    // The result is not clamped: 5 of 10 gives 50, but 12 of 10 gives 120. The functions that take
    // a level cope with that, as their outer cases are open.
    return capacity > 0 ? content * 100 / capacity : 50;
}

QString semBatteryPicture(float level)
{
    // The limits lie about midway between the quarters, so the nearest picture is taken: 37 gives
    // 1 bar, 38 gives 2.
    const int bars = level < 15 ? 0 : level < 38 ? 1 : level < 62 ? 2 : level < 85 ? 3 : 4;
    return QStringLiteral("sem_bat_s") + QString::number(bars);
}

int semBatteryBars(float level)
{
    // Counting starts at 1, so a battery at work never looks empty. Level 80 gives 4 here, where
    // the still picture has 3.
    return level < 25 ? 1 : level < 50 ? 2 : level < 75 ? 3 : 4;
}

QString semPowerText(float kw)
{
    // The sign is dropped, so -0.5 reads "0.5 kW". Only an exact 0 gives the empty text: 0.04
    // still shows as zero with one decimal.
    return kw == 0 ? QString() : semKilowattText(std::abs(kw));
}

QString semLevelText(float level)
{
    return QLocale().toString(level, 'f', 0) + QLatin1Char('%');
}

QString semConsumptionText(float kw)
{
    // Unlike a power text this one keeps the sign and also shows 0, so it is never empty.
    return Translate(QStringLiteral("Consumption")) + QLatin1Char(' ') + semKilowattText(kw);
}

QString semKilowattText(float kw)
{
    return QLocale().toString(kw, 'f', 1) + QStringLiteral(" kW");
}

namespace {

// A picture square by the smaller of its two sizes, centred in its column.
QRectF squareIn(const QRectF &column, qreal width, qreal height)
{
    const qreal side = qMin(width, height);
    return QRectF(column.x() + (column.width() - side) / 2,
                  column.y() + (column.height() - side) / 2, side, side);
}

} // namespace

SEMOverviewGeometry semOverviewGeometry(qreal W, qreal H, bool hasProd, qreal g)
{
    SEMOverviewGeometry geo;
    geo.usage = QRectF(8, 5, W - 8, 30);
    geo.usageIcon = QRectF(geo.usage.topLeft(), QSizeF(30, 30));
    // The label starts at 8 + 47.5 = 55.5, right of the 30 wide icon, and ends 8 before the right
    // edge.
    geo.usageLabel = QRectF(geo.usage.x() + 47.5, geo.usage.y(), geo.usage.width() - 55.5, 30);
    const qreal top = 0.05 * H;
    const qreal high = 0.9 * H;
    geo.grid = QRectF(0, top, 0.225 * W, high);
    // With production the columns take 0.225 + 0.125 + 0.3 + 0.125 + 0.225 = 1 of the width;
    // without it the grid arrow widens to 0.45 and the house ends at 0.975.
    geo.gridArrow = QRectF(0.225 * W, top, (hasProd ? 0.125 : 0.45) * W, high);
    geo.home = QRectF((hasProd ? 0.35 : 0.675) * W, top, 0.3 * W, high);
    // Both production columns are filled in even without production, where they overlap the house,
    // so a caller has to check the option before using them.
    geo.prodArrow = QRectF(0.65 * W, top, 0.125 * W, high);
    geo.prod = QRectF(0.775 * W, top, 0.225 * W, high);
    geo.homeIcon = squareIn(geo.home, 0.62 * geo.home.width(), 48 * g);
    geo.homeDisc = QRectF(geo.homeIcon.center().x() - 0.8 * geo.homeIcon.width(),
                          geo.homeIcon.center().y() - 0.8 * geo.homeIcon.height(),
                          1.6 * geo.homeIcon.width(), 1.6 * geo.homeIcon.height());
    geo.gridIcon = squareIn(geo.grid, 0.7 * geo.grid.width(), 48 * g);
    geo.prodIcon = squareIn(geo.prod, 0.7 * geo.prod.width(), 48 * g);
    const auto bandOf = [g](const QRectF &column) {
        const qreal high = qMin(30 * g, column.height());
        return QRectF(column.x() + 0.05 * column.width(), column.center().y() - high / 2,
                      0.9 * column.width(), high);
    };
    geo.gridArrowIcon = bandOf(geo.gridArrow);
    geo.prodArrowIcon = bandOf(geo.prodArrow);
    // A power text may stand wider than its narrow column, centred over the arrow.
    const auto labelOf = [](const QRectF &column) {
        // A column 40 wide at x 90 has its centre at 110, so its label runs from 78 to 142.
        const qreal wide = qMax<qreal>(column.width(), 64);
        return QRectF(column.center().x() - wide / 2, column.y() + column.height() / 2 - 27, wide,
                      14);
    };
    geo.gridLabel = labelOf(geo.gridArrow);
    geo.prodLabel = labelOf(geo.prodArrow);
    // Starts 10 below the disc, so homeDisc must be set before this. The three battery rectangles
    // below have fixed heights, while the icons grow with g.
    geo.battery =
        QRectF(geo.home.x(), geo.home.y() + geo.home.height() / 2 + geo.homeDisc.height() / 2 + 10,
               geo.home.width(), 0.3 * geo.home.height());
    geo.batteryIcon = QRectF(geo.battery.x(), geo.battery.y(), geo.battery.width(), 28);
    geo.batteryLevel = QRectF(geo.battery.x(), geo.battery.y() + 27, geo.battery.width(), 15);
    geo.batteryPower = QRectF(geo.battery.x(), geo.battery.y() + 44, geo.battery.width(), 15);
    return geo;
}
