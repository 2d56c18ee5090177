#include "views/ChartAxes.h"

#include "core/NumberText.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace {

constexpr int mostValueLabels = 50;
constexpr int mostTimeLabels = 60;
constexpr double secondsPerDay = 86400;

// What keeps two texts, or a text and the curves, apart: more than the axes' tick marks are
// long.
qreal gapOf(const QFontMetricsF &metrics)
{
    return qMax<qreal>(7, std::ceil(metrics.height() / 4));
}

// The round steps (1, 2 and 5 times a power of ten) from a ten-thousandth of span up.
QList<double> roundSteps(double span)
{
    const int top = int(std::floor(std::log10(span))) + 1;
    QList<double> steps;
    for (int power = top - 4; power <= top; ++power) {
        for (const double mantissa : {1.0, 2.0, 5.0})
            steps << mantissa * std::pow(10.0, power);
    }
    return steps;
}

// The decimals a step needs: 1 for 0.5, 2 for 0.05, none for 5.
int stepDecimals(double step)
{
    return qBound(0, -int(std::floor(std::log10(step) + 1e-9)), 15);
}

qreal widest(const QStringList &texts, const QFontMetricsF &metrics)
{
    qreal width = 0;
    for (const QString &text : texts)
        width = qMax(width, metrics.horizontalAdvance(text));
    return width;
}

// Which of the chart's texts are shown.
struct Parts
{
    bool title = true;
    bool axisTitles = true;
    bool valueLabels = true;
    bool timeLabels = true;
};

// One value axis as laid out beside the curves.
struct ValueSide
{
    ChartValueScale scale;
    QStringList texts; // empty: no labels
    bool titled = false;
    qreal width = 0; // its labels and title beside the curves
};

ValueSide valueSide(const ChartAxisPlan &axis, const Parts &parts, qreal length, qreal room,
                    const ChartFonts &fonts)
{
    ValueSide side;
    if (!axis.used)
        return side;
    const QFontMetricsF label(fonts.label);
    const qreal gap = gapOf(label);
    // A label's height apart at least: a calm grid, not one line of text under another.
    side.scale = chartValueScale(axis.min, axis.max, axis.forced, length, 2 * label.height());
    if (!parts.valueLabels || side.scale.values.isEmpty())
        return side;
    side.texts = chartValueTexts(side.scale, fonts.label, room);
    side.titled = parts.axisTitles && !axis.title.isEmpty();
    side.width = widest(side.texts, label) + gap;
    if (side.titled)
        side.width += QFontMetricsF(fonts.axisTitle).height() + gap;
    return side;
}

// The labels of one value axis beside the curves (left of them, or right), and its title
// turned along its outer edge.
void placeValueSide(const ValueSide &side, const ChartAxisPlan &axis, bool onLeft, QSizeF size,
                    const ChartFonts &fonts, QList<ChartText> &labels, ChartText &title,
                    const QRectF &plot)
{
    const QFontMetricsF label(fonts.label);
    const qreal gap = gapOf(label);
    const ChartValueScale &scale = side.scale;
    for (qsizetype n = 0; n < side.texts.size(); ++n) {
        const double value = scale.values[n];
        const qreal y =
            plot.bottom() - (value - scale.min) / (scale.max - scale.min) * plot.height();
        const qreal width = label.horizontalAdvance(side.texts[n]);
        const qreal x = onLeft ? plot.left() - gap - width : plot.right() + gap;
        labels << ChartText{side.texts[n], QRectF(x, y - label.height() / 2, width, label.height()),
                            value};
    }
    if (!side.titled)
        return;
    const QFontMetricsF metrics(fonts.axisTitle);
    const QString text = metrics.elidedText(axis.title, Qt::ElideRight, plot.height());
    const qreal length = metrics.horizontalAdvance(text);
    const qreal x = onLeft ? 0 : size.width() - metrics.height();
    title = {text, QRectF(x, plot.center().y() - length / 2, metrics.height(), length), 0,
             onLeft ? -90.0 : 90.0};
}

// The text of a time label at t, in the form form of the labels spaced unitDays apart: the
// scale's format, or a shorter one (a day's hours without the weekday, but for midnight's).
QString timeText(double t, int timetype, double unitDays, int form)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC);
    const QLocale locale;
    if (form == 0)
        return locale.toString(at, chartXLabelFormat(timetype, unitDays));
    return locale.toString(at, at.time() == QTime(0, 0) ? QStringLiteral("ddd")
                                                        : QStringLiteral("H:mm"));
}

// How many forms the time labels spaced unitDays apart have.
int timeForms(int timetype, double unitDays)
{
    return timetype == 1 && unitDays < 1 ? 2 : 1;
}

// The time labels under the curves: every unitDays (or a multiple of that where they would
// stand closer than their width; a shorter round time where fewer than two lie under a short
// series) at round times of the wall clock, each whole in the chart from top down, in the full
// form of their texts or a shorter one; none where fewer than two fit.
QList<ChartText> timeLabels(const ChartPlan &plan, double unitDays, const ChartAxesLayout &layout,
                            bool bars, const QFont &font, qreal top, qreal chartWidth)
{
    const QList<QPointF> &points = plan.series.first().points;
    const double first = points.first().x();
    const double last = points.last().x();
    if (!(last > first) || layout.plot.width() <= 0)
        return {};
    const QFontMetricsF metrics(font);
    const qreal gap = gapOf(metrics);
    const QRectF &plot = layout.plot;
    // Bars stand at indices: a time maps to the index it falls on.
    const auto position = [&](double time) {
        return bars ? (time - first) / (last - first) * double(points.size() - 1) : time;
    };
    const auto xOf = [&](double time) {
        return plot.left() + (position(time) - layout.timeFrom) /
                                 (layout.timeTo - layout.timeFrom) * plot.width();
    };
    // The spacing asked for and wider ones, then (a short series) narrower round ones.
    const double asked = qMax(unitDays * secondsPerDay, 60.0);
    QList<double> units;
    for (double unit = asked; unit <= last - first; unit *= 2)
        units << unit;
    static const double finer[] = {43200, 21600, 10800, 7200, 3600, 1800, 900, 600, 300, 120, 60};
    for (const double unit : finer) {
        if (unit < asked)
            units << unit;
    }
    for (const double unit : std::as_const(units)) {
        if ((last - first) / unit > mostTimeLabels)
            continue;
        for (int form = 0; form < timeForms(plan.timetype, unit / secondsPerDay); ++form) {
            QList<ChartText> labels;
            bool apart = true;
            for (double t = std::ceil(first / unit) * unit; t <= last && apart; t += unit) {
                const QString text = timeText(t, plan.timetype, unit / secondsPerDay, form);
                const qreal width = metrics.horizontalAdvance(text);
                const QRectF box(xOf(t) - width / 2, top, width, metrics.height());
                // Only a label whose text lies whole in the chart.
                if (box.left() < 0 || box.right() > chartWidth)
                    continue;
                apart = labels.isEmpty() || box.left() >= labels.last().box.right() + gap;
                labels << ChartText{text, box, position(t)};
            }
            if (apart && labels.size() >= 2)
                return labels;
        }
    }
    return {};
}

ChartAxesLayout layoutWith(const ChartPlan &plan, const QString &title, double unitDays,
                           QSizeF size, const ChartFonts &fonts, bool bars, const Parts &parts)
{
    ChartAxesLayout layout;
    const QFontMetricsF label(fonts.label);
    const qreal gap = gapOf(label);
    qreal top = 0;
    if (parts.title && !title.isEmpty()) {
        const QFontMetricsF metrics(fonts.title);
        const QString text = metrics.elidedText(title, Qt::ElideRight, size.width());
        layout.title = {text, QRectF(0, 0, metrics.horizontalAdvance(text), metrics.height())};
        top = metrics.height() + gap;
    }
    // The value labels at the ends stand half a line beyond the curves; the time labels below
    // them, so that they may reach under the value axes.
    const qreal half = parts.valueLabels ? label.height() / 2 : 0;
    const qreal plotTop = top + half;
    const qreal plotBottom = size.height() - half - (parts.timeLabels ? gap + label.height() : 0);
    const qreal length = qMax<qreal>(0, plotBottom - plotTop);
    // Each axis' labels may take a quarter of the chart's width.
    const qreal room = size.width() / 4;
    const ValueSide left = valueSide(plan.left, parts, length, room, fonts);
    const ValueSide right = valueSide(plan.right, parts, length, room, fonts);
    const qreal plotRight = qMax(left.width, size.width() - right.width);
    layout.plot = QRectF(QPointF(left.width, plotTop), QPointF(plotRight, plotTop + length));
    layout.left = left.scale;
    layout.right = right.scale;
    placeValueSide(left, plan.left, true, size, fonts, layout.leftLabels, layout.leftTitle,
                   layout.plot);
    placeValueSide(right, plan.right, false, size, fonts, layout.rightLabels, layout.rightTitle,
                   layout.plot);

    if (plan.series.isEmpty() || plan.series.first().points.isEmpty())
        return layout;
    const QList<QPointF> &points = plan.series.first().points;
    layout.timeFrom = bars ? -0.5 : points.first().x();
    layout.timeTo = bars ? double(points.size()) - 0.5 : points.last().x();
    if (layout.timeTo <= layout.timeFrom)
        layout.timeTo = layout.timeFrom + 1;
    if (parts.timeLabels)
        layout.timeLabels = timeLabels(plan, unitDays, layout, bars, fonts.label,
                                       plotBottom + half + gap, size.width());
    return layout;
}

} // namespace

ChartValueScale chartValueScale(double min, double max, bool fixed, qreal length, qreal pitch)
{
    ChartValueScale scale{min, max, 0, {}};
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min) || length <= 0)
        return scale;
    const QList<double> steps = roundSteps(max - min);
    // The steps from the first to the last multiple of step; a range that grows takes them as
    // its ends.
    const auto labelled = [&](double step, double from, double to, bool grown) {
        const double count = to - from + 1;
        const double low = grown ? from * step : min;
        const double high = grown ? to * step : max;
        if (count < 2 || count > mostValueLabels || length * step / (high - low) < pitch)
            return false;
        scale = {low, high, step, {}};
        for (double n = from; n <= to; ++n)
            scale.values << n * step;
        return true;
    };
    for (const double step : steps) {
        if (labelled(step, std::ceil(min / step - 1e-9), std::floor(max / step + 1e-9), false))
            return scale;
    }
    if (fixed) {
        if (length >= pitch)
            scale = {min, max, max - min, {min, max}};
        return scale;
    }
    for (const double step : steps) {
        if (labelled(step, std::floor(min / step + 1e-9), std::ceil(max / step - 1e-9), true))
            return scale;
    }
    return scale;
}

QStringList chartValueTexts(const ChartValueScale &scale, const QFont &font, qreal room)
{
    if (scale.values.isEmpty())
        return {};
    int decimals = stepDecimals(scale.step);
    if (scale.step < 10)
        decimals = qMax(decimals, 1);
    const QString point = QLocale().decimalPoint();
    QList<QStringList> forms;
    qsizetype most = 0;
    for (const double value : scale.values) {
        forms << numberForms(value, decimals, point);
        most = qMax(most, forms.last().size());
    }
    const QFontMetricsF metrics(font);
    const auto textsIn = [&forms](qsizetype form) {
        QStringList texts;
        for (const QStringList &valueForms : forms)
            texts << valueForms.value(qMin(form, valueForms.size() - 1));
        return texts;
    };
    for (qsizetype form = 0; form < most; ++form) {
        const QStringList texts = textsIn(form);
        if (widest(texts, metrics) <= room &&
            QSet<QString>(texts.begin(), texts.end()).size() == texts.size())
            return texts;
    }
    return textsIn(0);
}

ChartAxesLayout layoutChartAxes(const ChartPlan &plan, const QString &title, double unitDays,
                                QSizeF size, const ChartFonts &fonts, bool bars)
{
    // Parts are left out, in this order, while the curves would get less than half the chart.
    const Parts steps[] = {{true, true, true, true},
                           {false, true, true, true},
                           {false, false, true, true},
                           {false, false, false, true},
                           {false, false, false, false}};
    ChartAxesLayout layout;
    for (const Parts &parts : steps) {
        layout = layoutWith(plan, title, unitDays, size, fonts, bars, parts);
        const bool labelled = (!parts.valueLabels || !layout.leftLabels.isEmpty()) &&
                              (!parts.timeLabels || !layout.timeLabels.isEmpty());
        if (labelled && layout.plot.width() >= size.width() / 2 &&
            layout.plot.height() >= size.height() / 2)
            break;
    }
    return layout;
}
