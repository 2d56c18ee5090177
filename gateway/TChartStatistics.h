#pragma once

#include "core/ProgramClock.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TChartStatisticsController;

// One sample of a series: the interval's mean, extremes and total. Times are Unix seconds
// (the gateway's "time" plus the series' "timedif"), as wall-clock time without a zone.
struct StatPoint
{
    qint64 time = 0;
    double mean = 0;
    double max = 0;
    double min = 0;
    double total = 0;
};

// What the request throttle of a series knows; times in ms since 1970, 0 = none.
struct StatisticsRequestState
{
    qint64 lastRequestDone = 0;
    qint64 lastSuccessRequest = 0;
    int failures = 0;   // failed requests in a row
    qint64 retryAt = 0; // after a failure: no request before this time
};

// Whether a series asks the gateway now. Fresh data (a reply less than 15 hours old) is not
// asked again; a request without reply is taken as under way for 31 s. After a failure the
// series waits until retryAt, and after more than retryLimit failures in a row it waits for
// the next reconnect (resetLoad) rather than asking a failing gateway forever.
bool statisticsRequestDue(const StatisticsRequestState &state, qint64 nowMs, int retryLimit);
// The pause after the n-th failure in a row: minMs, doubled with each further one, up to maxMs.
qint64 statisticsRetryDelayMs(int failures, int minMs, int maxMs);

// A chart view subscribed to a series: told when a reply replaced the samples.
class IStatisticsView
{
public:
    virtual ~IStatisticsView() = default;
    virtual void newData() = 0;
};

// One statistics series of the gateway, shared by every view that shows its id, owned by the
// statistics controller. Main thread only.
class TChartStatistics : public QObject
{
    Q_OBJECT
public:
    TChartStatistics(TChartStatisticsController *owner, int sid);

    void addSender(QObject *view);
    void removeSender(QObject *view);
    int senderCount() const;
    // Asks the gateway for the series when the throttle says so.
    void updateIfRequired();
    // A statistics reply: the samples and the range of their min, mean and max values.
    void parseXMLString(const QString &S);
    // Asks again after a pause that grows with every failure in a row (see the throttle).
    void failedCon();
    // The next refresh asks again (the controller reconnected).
    void resetLoad();
    // The points and what the replies said of them go, and the next refresh asks again: they
    // were another gateway's (or demo's).
    void forgetSamples();

    const int sid;
    int statid = 0;
    int valueid = 0;
    int stattype = 0;  // tens digit: time scale; units digit: value kind
    int valuetype = 0; // 1 whole numbers, 2 decimals; other values: points are skipped
    qint64 timedif = 0;
    double max = 0;
    double min = 0;
    QList<StatPoint> data;
    StatisticsRequestState requests;

private:
    qint64 now() const;
    void notifyViews();

    QList<QPointer<QObject>> senders;
    ClockTimer retryTimer;
};
