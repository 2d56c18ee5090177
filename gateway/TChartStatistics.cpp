/*
 * Loads one statistics series from the gateway and hands it to the charts that show it.
 * updateIfRequired asks when statisticsRequestDue allows it. The reply goes to parseXMLString,
 * which replaces the points, works out their range and calls the views; a failure goes to
 * failedCon, which starts a growing pause whose timer leads back to updateIfRequired. These steps
 * share the requests record, so what one of them writes there decides whether the next request
 * goes out.
 */
#include "gateway/TChartStatistics.h"

#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "gateway/GatewayXml.h"
#include "gateway/TChartStatisticsController.h"
#include "model/IKanzo.h"

#include <QDomElement>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr qint64 underWaySeconds = 31;
constexpr qint64 freshSeconds = 54001;

qint64 wholeSecondsBetween(qint64 aMs, qint64 bMs)
{
    // The distance is absolute, so after the clock is set back far enough a request becomes due as
    // well, instead of waiting until the clock has caught up.
    return std::llabs(aMs - bMs) / 1000;
}

// Seconds since 1970 of the first and the last second a date-time can show (years 1 to 9999).
constexpr qint64 earliestPointTime = -62135596800;
constexpr qint64 latestPointTime = 253402300799;

// A point's moment, the gateway's time plus the series' shift, kept within the years a
// date-time can show: a gateway's value past them must not overflow the sum.
qint64 pointTime(qint64 time, qint64 timedif)
{
    const auto clamp = [](qint64 seconds) {
        return std::clamp(seconds, earliestPointTime, latestPointTime);
    };
    // Each term is limited before the sum, which therefore stays far inside 64 bits; the outer
    // limit brings 253402300799 + 3600 back to 253402300799.
    return clamp(clamp(time) + clamp(timedif));
}

// A whole-number sample value; false when the text is none.
bool readWhole(const QDomElement &point, const QString &name, double &value)
{
    // A missing child keeps the caller's value, 0 for a new point, and counts as readable; text
    // such as "1.5" does not.
    if (!hasChild(point, name))
        return true;
    bool ok = false;
    const int whole = childText(point, name).trimmed().toInt(&ok);
    value = whole;
    return ok;
}

} // namespace

bool statisticsRequestDue(const StatisticsRequestState &state, qint64 nowMs, int retryLimit)
{
    // Failures outrank the checks below: with a limit of 3, failures 1 to 3 wait for retryAt, and
    // from the fourth on the answer stays false until the count is reset.
    if (state.failures > 0)
        return state.failures <= retryLimit && nowMs >= state.retryAt;
    if (state.lastRequestDone <= 0)
        return true;
    const qint64 sinceRequest = wholeSecondsBetween(nowMs, state.lastRequestDone);
    if (state.lastSuccessRequest == 0)
        return sinceRequest >= underWaySeconds;
    if (wholeSecondsBetween(nowMs, state.lastSuccessRequest) < freshSeconds)
        return false;
    // Old data alone is not enough: a request sent 10 s ago may still be answered, so the next one
    // waits until 31 s have passed.
    return sinceRequest >= underWaySeconds;
}

qint64 statisticsRetryDelayMs(int failures, int minMs, int maxMs)
{
    // With minMs 1000 and maxMs 5000, failures 1 to 4 give 1000, 2000, 4000 and 5000. The loop
    // ends once maxMs is reached, so a long row of failures cannot overflow the doubling.
    qint64 delay = minMs;
    for (int n = 1; n < failures && delay < maxMs; ++n)
        delay *= 2;
    return qMin<qint64>(delay, maxMs);
}

TChartStatistics::TChartStatistics(TChartStatisticsController *owner, int sid)
    : QObject(owner)
    , sid(sid)
{
    retryTimer.setSingleShot(true);
    // The pause is over when the timer says so, even when it fires a little early.
    connect(&retryTimer, &ClockTimer::timeout, this, [this] {
        requests.retryAt = 0;
        updateIfRequired();
    });
}

qint64 TChartStatistics::now() const
{
    return programClock().now().toMSecsSinceEpoch();
}

void TChartStatistics::addSender(QObject *view)
{
    // A view is kept once however often it asks, so a single removeSender ends its subscription.
    if (view && !senders.contains(view))
        senders.append(view);
}

void TChartStatistics::removeSender(QObject *view)
{
    senders.removeOne(view);
}

int TChartStatistics::senderCount() const
{
    return int(senders.size());
}

void TChartStatistics::updateIfRequired()
{
    const qint64 at = now();
    if (!statisticsRequestDue(requests, at, OrvixConfig::get().statisticsRetryLimit))
        return;
    // Noted before the call, because a failure delivered within it sets the value back to 0, and
    // that must not be overwritten afterwards.
    requests.lastRequestDone = at;
    if (IKanzo *kanzo = Kanzo())
        kanzo->getStatistics(sid, {this, [this](std::optional<QString> samples) {
                                       if (samples)
                                           parseXMLString(*samples);
                                       else
                                           failedCon();
                                   }});
}

void TChartStatistics::failedCon()
{
    const OrvixConfig &config = OrvixConfig::get();
    requests.lastRequestDone = 0;
    ++requests.failures;
    if (requests.failures > config.statisticsRetryLimit) {
        Log(QStringLiteral("Statistics %1 failed %2 times; asked again after a reconnect")
                .arg(sid)
                .arg(requests.failures));
        return;
    }
    const qint64 delay = statisticsRetryDelayMs(requests.failures, config.statisticsRetryMinMs,
                                                config.statisticsRetryMaxMs);
    requests.retryAt = now() + delay;
    // The cast loses nothing, since delay is at most the int passed as maxMs.
    retryTimer.start(int(delay));
}

void TChartStatistics::resetLoad()
{
    // With 0 here and no failures, statisticsRequestDue says yes before it looks at the age of the
    // last reply, so even fresh data is asked for again.
    requests.lastRequestDone = 0;
    requests.failures = 0;
    requests.retryAt = 0;
    retryTimer.stop();
}

void TChartStatistics::forgetSamples()
{
    // Needed besides the new record below, because it also stops a retry timer that is still
    // running.
    resetLoad();
    requests = {};
    statid = valueid = stattype = valuetype = 0;
    timedif = 0;
    max = min = 0;
    data.clear();
}

void TChartStatistics::parseXMLString(const QString &S)
{
    requests.lastSuccessRequest = now();
    requests.failures = 0;
    requests.retryAt = 0;
    data.clear();
    bool pointsReadable = true;
    // A point is read with the valuetype and timedif known when the walk reaches it, so an element
    // that comes after a point does not change that point.
    const auto enter = [this, &pointsReadable](const QDomElement &element) {
        if (!pointsReadable)
            return;
        const QString name = element.tagName();
        if (name == QLatin1String("dpoint")) {
            if (valuetype != 1 && valuetype != 2)
                return;
            StatPoint point;
            point.time =
                pointTime(StrToInt64Safe(childText(element, QStringLiteral("time")), 0), timedif);
            if (valuetype == 1) {
                pointsReadable = readWhole(element, QStringLiteral("mean"), point.mean) &&
                                 readWhole(element, QStringLiteral("min"), point.min) &&
                                 readWhole(element, QStringLiteral("max"), point.max) &&
                                 readWhole(element, QStringLiteral("total"), point.total);
            } else {
                point.mean = childFloat(element, QStringLiteral("mean"), 0);
                point.min = childFloat(element, QStringLiteral("min"), 0);
                point.max = childFloat(element, QStringLiteral("max"), 0);
                point.total = childFloat(element, QStringLiteral("total"), 0);
            }
            data.append(point);
        } else if (name == QLatin1String("id")) {
            statid = StrToIntSafe(element.text(), statid);
        } else if (name == QLatin1String("vid")) {
            valueid = StrToIntSafe(element.text(), valueid);
        } else if (name == QLatin1String("vtype")) {
            valuetype = StrToIntSafe(element.text(), valuetype);
        } else if (name == QLatin1String("type")) {
            stattype = StrToIntSafe(element.text(), stattype);
        } else if (name == QLatin1String("timedif")) {
            timedif = StrToInt64Safe(element.text(), timedif);
        }
    };
    QString error;
    if (!walkGatewayXml(S, QStringLiteral("TChartStatistics.parseXMLString"), error, enter))
        return;
    if (!pointsReadable) {
        Log(QStringLiteral("Statistics %1: a point is not a whole number").arg(sid));
        return;
    }
    max = 0;
    min = 999;
    for (const StatPoint &p : std::as_const(data)) {
        for (const double v : {p.min, p.mean, p.max}) {
            max = qMax(max, v);
            min = qMin(min, v);
        }
    }
    notifyViews();
}

void TChartStatistics::notifyViews()
{
    // A view may unsubscribe while it redraws: walk a copy.
    const QList<QPointer<QObject>> views = senders;
    for (const QPointer<QObject> &view : views) {
        // IStatisticsView is no QObject, hence the cast across; it gives null for a view that is
        // gone or does not implement the interface, and that entry is passed over.
        if (auto *chart = dynamic_cast<IStatisticsView *>(view.data()))
            chart->newData();
    }
}
