/*
 * Turns a chart row's option text and one or two statistics series into drawable series and axis
 * ranges. buildChartPlan walks the parts of the main group, then those of the second; for each one
 * partOf gives the look and a function from data point to height, and applyToAxis widens the axis
 * the part is drawn against. Stacked parts hold differences rather than absolute values, so their
 * order and their shared stackIndex carry meaning. The axis ranges come from the whole group's
 * values, not from those stacked heights.
 */
#include "views/ChartPlan.h"

#include "core/NumberRoutines.h"
#include "core/TextRoutines.h"
#include "gateway/TChartStatistics.h"
#include "model/PageOptions.h"

#include <functional>

namespace {

constexpr QRgb minimumColour = 0xff0000ff;
constexpr QRgb maximumColour = 0xffff0000;
constexpr QRgb bandColour = 0x55888888;
constexpr qint64 secondsPerDay = 86400;

// A decimal option; fallback when it is no number. Empty values are not applied.
void readDecimal(const QString &value, double &field, double fallback)
{
    if (!value.isEmpty())
        field = StrToFloatSafe(value, fallback);
}

void readPeriod(const QString &key, const QString &value, ChartOptions &o)
{
    static const QString periods = QStringLiteral("HDWMY");
    const bool main = key.startsWith(QLatin1String("EI"));
    // The length test also guards key.at(2) below. "EID" has its D at index 1 and sets trID1[1],
    // "EJY" sets trID2[4]; another third letter is ignored.
    if (key.size() != 3 || !(main || key.startsWith(QLatin1String("EJ"))))
        return;
    const qsizetype period = periods.indexOf(key.at(2));
    if (period < 0)
        return;
    (main ? o.trID1 : o.trID2)[size_t(period)] = StrToIntSafe(value, -1);
    o.hastoprow = true;
}

// One group of chart series: the main statistics series or the second one.
struct Group
{
    const TChartStatistics *stats;
    bool second;
    double factor, shift;
    bool minMax; // the interval's minimum and maximum are drawn too
    QRgb colour;
};

// Empty until the first include(): any, not the bounds, tells whether a value is held, so a first
// value of 50 gives 50 to 50 and not 0 to 50.
struct Range
{
    double min = 0, max = -1;
    bool any = false;
    void include(double v)
    {
        if (!any) {
            min = max = v;
            any = true;
        }
        min = qMin(min, v);
        max = qMax(max, v);
    }
};

// The series' part of the group's table: kind, colours, labels and the value of a point.
ChartSeriesPlan partOf(const Group &group, int role, bool bar, bool totals,
                       std::function<double(const StatPoint &)> &value)
{
    const double f = group.factor;
    const double s = group.shift;
    ChartSeriesPlan part;
    part.role = role;
    part.secondGroup = group.second;
    // Without the extremes a group is a single part and role is not looked at: a second group's
    // only line arrives here with role 2.
    if (!group.minMax) {
        part.kind = bar ? ChartSeriesPlan::StackedBar : ChartSeriesPlan::Line;
        (bar ? part.fill : part.stroke) = group.colour;
        part.labelled = true;
        value = [=](const StatPoint &p) { return (totals ? p.total : p.mean) * f + s; };
        return part;
    }
    // Three bars on top of each other: an unfilled base up to the minimum, then the steps to the
    // mean and to the maximum. Only the base adds the shift, as it cancels out in a difference.
    // With min 2, mean 5, max 9, factor 1 and shift 10 the heights are 12, 3 and 4, so the tops
    // stand at 12, 15 and 19.
    if (bar) {
        part.kind = ChartSeriesPlan::StackedBar;
        if (role == 0) {
            value = [=](const StatPoint &p) { return p.min * f + s; };
        } else if (role == 1) {
            part.fill = minimumColour;
            part.labelled = true;
            value = [=](const StatPoint &p) { return p.mean * f - p.min * f; };
        } else {
            part.fill = maximumColour;
            value = [=](const StatPoint &p) { return p.max * f - p.mean * f; };
        }
        return part;
    }
    // Roles 0 and 1 are an unfilled base and the band stacked on it; 2, 3 and 4 are the minimum,
    // maximum and mean lines at their absolute values. A second group starts at role 2 and so has
    // no band.
    switch (role) {
    case 0:
        part.kind = ChartSeriesPlan::StackedArea;
        value = [=](const StatPoint &p) { return p.min * f + s; };
        break;
    case 1:
        part.kind = ChartSeriesPlan::StackedArea;
        part.fill = bandColour;
        value = [=](const StatPoint &p) { return p.max * f - p.min * f; };
        break;
    case 2:
        part.stroke = minimumColour;
        value = [=](const StatPoint &p) { return p.min * f + s; };
        break;
    case 4:
        part.stroke = group.colour;
        part.labelled = true;
        value = [=](const StatPoint &p) { return p.mean * f + s; };
        break;
    default:
        part.stroke = maximumColour;
        value = [=](const StatPoint &p) { return p.max * f + s; };
        break;
    }
    return part;
}

// The values the group's series span, with the interval extremes when they are drawn.
Range valueRange(const Group &group, bool totals)
{
    Range range;
    for (const StatPoint &p : group.stats->data) {
        range.include((totals ? p.total : p.mean) * group.factor + group.shift);
        if (group.minMax) {
            range.include(p.min * group.factor + group.shift);
            range.include(p.max * group.factor + group.shift);
        }
    }
    return range;
}

// The range an automatic axis must show for a series: the values (a flat line at 0 without
// them), the configured bounds when they are a range, at least 2 high, and a twentieth of
// its height beyond each end.
Range preferredRange(Range r, double boundMin, double boundMax)
{
    if (!r.any)
        r.min = r.max = 0;
    // The bounds only widen the range: values from 12 to 18 with bounds 0 to 20 give 0 to 20, and
    // -1 to 21 with the margin.
    if (boundMax > boundMin) {
        r.min = qMin(r.min, boundMin);
        r.max = qMax(r.max, boundMax);
    }
    // Keeps the height above zero: a lone value 7 becomes 6 to 8, then 5.9 to 8.1.
    if (r.max == r.min) {
        r.min -= 1;
        r.max += 1;
    }
    const double margin = (r.max - r.min) / 20;
    return {r.min - margin, r.max + margin, true};
}

// Fixed bounds that are no range (no "ymax" given) leave the axis automatic: it would show
// nothing.
void applyToAxis(ChartAxisPlan &axis, const Range &preferred, bool forced, double boundMin,
                 double boundMax)
{
    // Fixed bounds replace whatever the axis had, and automatic ranges no longer change it.
    // Otherwise the first series must replace the initial 0 to 0, which used tells, and later ones
    // widen: 10 to 20 and 15 to 30 give 10 to 30.
    if (forced && boundMax > boundMin) {
        axis.min = boundMin;
        axis.max = boundMax;
        axis.forced = true;
    } else if (!axis.forced) {
        axis.min = axis.used ? qMin(axis.min, preferred.min) : preferred.min;
        axis.max = axis.used ? qMax(axis.max, preferred.max) : preferred.max;
    }
    axis.used = true;
}

} // namespace

void readChartOptions(const QString &text, ChartOptions &o)
{
    for (const auto &[key, value] : OptionItems(text)) {
        // Only the exact text "no" switches a flag off; any other value, even an empty one,
        // switches it on.
        const bool yes = value != QLatin1String("no");
        if (key == QLatin1String("factor") || key == QLatin1String("shift")) {
            double &field = key == QLatin1String("factor") ? o.factor : o.shift;
            // The field is its own fallback here, unlike Y2factor and Y2shift, which fall back to
            // 1 and 0.
            readDecimal(value, field, field);
        } else if (key == QLatin1String("theme")) {
            o.themeDark = value == QLatin1String("dark");
        } else if (key == QLatin1String("yname")) {
            o.yName = HexToText(value);
        } else if (key == QLatin1String("xasType")) {
            o.xasType = StrToIntSafe(value, 1);
        } else if (key == QLatin1String("forceYas")) {
            o.forceYas = yes;
        } else if (key == QLatin1String("bgstyle")) {
            o.bgStyle = StrToIntSafe(value, 0);
        } else if (key == QLatin1String("bar")) {
            o.bar = yes;
        } else if (key == QLatin1String("ymax")) {
            // The fallback -1 lies below the default y1min of 0, which the axis code takes as no
            // bounds.
            readDecimal(value, o.y1max, -1);
        } else if (key == QLatin1String("ymin")) {
            readDecimal(value, o.y1min, 0);
        } else if (key == QLatin1String("showMinMax")) {
            o.showMinMax = yes;
        } else if (key == QLatin1String("use2ndYAxes")) {
            o.use2ndYAxes = yes;
        } else if (key == QLatin1String("2ndSID")) {
            o.Y2sid = StrToIntSafe(value, -1);
        } else if (key == QLatin1String("Y2yname")) {
            o.Y2yName = HexToText(value);
        } else if (key == QLatin1String("Y2ymax")) {
            readDecimal(value, o.Y2ymax, -1);
        } else if (key == QLatin1String("Y2ymin")) {
            readDecimal(value, o.Y2ymin, 0);
        } else if (key == QLatin1String("Y2showMinMax")) {
            o.Y2showMinMax = yes;
        } else if (key == QLatin1String("Y2factor")) {
            readDecimal(value, o.Y2factor, 1);
        } else if (key == QLatin1String("Y2shift")) {
            readDecimal(value, o.Y2shift, 0);
        } else if (key == QLatin1String("Y2forceYas")) {
            o.Y2forceYas = yes;
        } else {
            readPeriod(key, value, o);
        }
    }
}

int chartTimeType(int seriesType, int xasType)
{
    return seriesType == 0 ? xasType : seriesType / 10;
}

double chartXUnitDays(int timetype, int slots)
{
    // The wider the chart, the closer the labels; each ladder tests its largest count first. A day
    // scale of 16 slots passes 12 but not 24 and gets 0.25, a label every six hours.
    switch (timetype) {
    case 1:
        return slots > 24 ? 0.125 : slots > 12 ? 0.25 : slots > 6 ? 0.5 : 1;
    case 2:
        return slots > 60   ? 1.0 / 60
               : slots > 30 ? 1.0 / 30
               : slots > 15 ? 1.0 / 15
               : slots > 7  ? 2.0 / 15
                            : 0.25;
    case 3:
        return slots > 14 ? 1 : slots > 7 ? 2 : 3;
    case 5:
        return slots > 60 ? 1 : slots > 30 ? 2 : slots > 15 ? 4 : slots > 7 ? 8 : 15;
    case 8:
        return slots > 36   ? 30
               : slots > 18 ? 60
               : slots > 12 ? 90
               : slots > 9  ? 120
               : slots > 6  ? 182
                            : 365;
    default:
        return 0.5;
    }
}

QString chartXLabelFormat(int timetype, double unitDays)
{
    switch (timetype) {
    case 1:
        return unitDays >= 1 ? QStringLiteral("ddd") : QStringLiteral("ddd H:mm");
    case 2:
        return QStringLiteral("H:mm");
    case 3:
    case 5:
        return QStringLiteral("d MMM");
    case 8:
        return QStringLiteral("MM yyyy");
    default:
        return QStringLiteral("d MMM H:mm");
    }
}

ChartPlan buildChartPlan(const ChartOptions &o, const TChartStatistics &main,
                         const TChartStatistics *second, const ChartColours &colours,
                         qint64 nowSeconds)
{
    ChartPlan plan;
    plan.timetype = chartTimeType(main.stattype, o.xasType);
    const int kind = main.stattype % 10;
    // The units digit picks the kind: a type of 12 has time scale 1 and digit 2, hence 5, a total.
    // Digits above 2 give 0, drawn as a plain mean.
    plan.stattype = kind == 0 ? 3 : kind == 1 ? 4 : kind == 2 ? 5 : 0;
    const bool totals = plan.stattype == 4 || plan.stattype == 5;
    // The main series decides for both groups: with fewer than three points, each part gets the
    // flat line and no extremes are drawn.
    const bool enough = main.data.size() >= 3;
    const bool extremes = enough && plan.stattype == 3;

    const Group first{&main, false, o.factor, o.shift, extremes && o.showMinMax, colours.series};
    const int nrOfSg1 = first.minMax ? (o.bar ? 3 : 5) : 1;
    Group other{
        second, true, o.Y2factor, o.Y2shift, extremes && o.Y2showMinMax, colours.secondSeries};
    // The second group has three parts with its extremes in either style: three bars, or three
    // lines.
    const int total = nrOfSg1 + (second ? (other.minMax ? 3 : 1) : 0);

    for (int n = 0; n < total; ++n) {
        const bool inSecond = n >= nrOfSg1;
        const Group &group = inSecond ? other : first;
        // With five main parts, n = 5 is the second group's first part: role 2 as a line, role 0
        // as a bar.
        const int role = inSecond ? n - nrOfSg1 + (o.bar ? 0 : 2) : n;
        std::function<double(const StatPoint &)> value;
        ChartSeriesPlan part = partOf(group, role, o.bar, totals, value);
        // Bars all share stack 1. Otherwise only the base and its band do, so that the band starts
        // at the minimum; each further line gets an index of its own, n or, for the second group,
        // n + 10, so that it is not stacked on another.
        if (o.bar)
            part.stackIndex = 1;
        else if (inSecond)
            part.stackIndex = role > 1 ? n + 10 : 11;
        else
            part.stackIndex = role > 1 ? n : 1;
        part.secondAxis = inSecond && o.use2ndYAxes;

        if (enough) {
            for (const StatPoint &p : group.stats->data)
                part.points.append(QPointF(double(p.time), value(p)));
        } else {
            part.points = {QPointF(double(nowSeconds - secondsPerDay), 0),
                           QPointF(double(nowSeconds), 0)};
        }

        // The bounds follow the axis, not the group: a second series drawn against the left axis
        // uses y1min and y1max.
        const double boundMin = part.secondAxis ? o.Y2ymin : o.y1min;
        const double boundMax = part.secondAxis ? o.Y2ymax : o.y1max;
        const bool forced = part.secondAxis ? o.Y2forceYas : o.forceYas;
        ChartAxisPlan &axis = part.secondAxis ? plan.right : plan.left;
        const Range values = enough ? valueRange(group, totals) : Range{};
        applyToAxis(axis, preferredRange(values, boundMin, boundMax), forced, boundMin, boundMax);
        plan.series.append(part);
    }
    plan.left.title = o.yName;
    plan.right.title = o.Y2yName;
    return plan;
}
