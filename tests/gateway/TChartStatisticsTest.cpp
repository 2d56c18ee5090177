/*
 * Checks how a chart series is requested, parsed, shared between views and asked again after
 * failures. The throttle functions are tested alone with plain numbers. The series tests then use
 * a fake kanzo that lists the requests made, feed replies straight into parseXMLString and move a
 * test clock by hand. The dispatch tests go one level higher: they complete recorded requests
 * through the kanzo and check that the outcome reaches the series that asked. Because a series
 * keeps its request state between calls, the order of replies, clock steps and resets within a
 * test matters.
 */
#include "gateway/TChartStatistics.h"
#include "core/OrvixConfig.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/RequestKind.h"
#include "gateway/TChartStatisticsController.h"
#include "support/TestClock.h"
#include "support/TestFolders.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/FakeKanzo.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

constexpr qint64 second = 1000;
constexpr qint64 start = 1700000000000;

TEST(StatisticsThrottleTest, AsksOnlyWhenTheDataIsDue)
{
    struct Case
    {
        const char *what;
        StatisticsRequestState state;
        qint64 now;
        bool due;
    };
    const qint64 t = start;
    // The state lists the last request, the last success, the failures in a row and the earliest
    // time for a retry. An unanswered request blocks a new one at 10 s but no longer at 31 s. Data
    // counts as fresh up to and including 54000 s, which is 15 h. Times in the future, left by a
    // clock set back, must not block requests until the clock catches up.
    const Case cases[] = {
        {"never asked", {}, t, true},
        {"asked 10 s ago, no reply", {t - 10 * second, 0, 0, 0}, t, false},
        {"asked 31 s ago, no reply", {t - 31 * second, 0, 0, 0}, t, true},
        {"reply 15 h ago", {t - 54000 * second, t - 54000 * second, 0, 0}, t, false},
        {"reply 15 h 1 s ago", {t - 54001 * second, t - 54001 * second, 0, 0}, t, true},
        {"old reply, asked 10 s ago", {t - 10 * second, t - 60000 * second, 0, 0}, t, false},
        {"clock set back a day", {t + 86400 * second, t + 86400 * second, 0, 0}, t, true},
        {"failed, pause not over", {0, 0, 2, t + second}, t, false},
        {"failed, pause over", {0, 0, 2, t}, t, true},
        {"failed beyond the limit", {0, 0, 7, t - 1000 * second}, t, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The limit is 6, so the case with 7 failures stays blocked although its pause ended long
        // ago, while 2 failures are due at the exact millisecond the pause ends.
        EXPECT_EQ(statisticsRequestDue(c.state, c.now, 6), c.due);
    }
}

TEST(StatisticsThrottleTest, PauseDoublesUpToItsLongest)
{
    EXPECT_EQ(statisticsRetryDelayMs(1, 2000, 300000), 2000);
    EXPECT_EQ(statisticsRetryDelayMs(2, 2000, 300000), 4000);
    EXPECT_EQ(statisticsRetryDelayMs(4, 2000, 300000), 16000);
    // Doubling from 2000 gives 2000 * 2^8 = 512000 for the ninth failure, which is cut to 300000.
    EXPECT_EQ(statisticsRetryDelayMs(9, 2000, 300000), 300000);
    // A hundred doublings would not fit in 64 bits, so the result must reach the maximum without
    // overflowing on the way.
    EXPECT_EQ(statisticsRetryDelayMs(100, 2000, 300000), 300000);
}

// A chart view as the series sees it.
class CountingView : public QObject, public IStatisticsView
{
public:
    void newData() override { ++updates; }
    int updates = 0;
};

// Builds a whole reply around the given points. The head goes before the data because points are
// read only once the value type is known; passing another head changes or drops that type.
QString reply(const QString &points, const QString &head = QStringLiteral("<vtype>2</vtype>"))
{
    return QStringLiteral("<statgroup><id>7</id><vid>566</vid>%1<type>10</type><data>%2</data>"
                          "</statgroup>")
        .arg(head, points);
}

QString point(qint64 time, const QString &mean, const QString &min, const QString &max,
              const QString &total = {})
{
    // The first arg call fills %1 with the time, and the call with three arguments then fills the
    // lowest markers left, %2 to %4.
    QString text =
        QStringLiteral("<dpoint><time>%1</time><mean>%2</mean><min>%3</min><max>%4</max>")
            .arg(time)
            .arg(mean, min, max);
    // An empty total leaves the element out altogether instead of writing an empty one.
    if (!total.isEmpty())
        text += QStringLiteral("<total>%1</total>").arg(total);
    return text + QStringLiteral("</dpoint>");
}

class TChartStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override { OrvixConfig::load(folder.file(QStringLiteral("absent.ini"))); }
    // The configuration is shared by the whole process, so values loaded by one test must not
    // carry over into the next.
    void TearDown() override { OrvixConfig::load(folder.file(QStringLiteral("absent.ini"))); }

    // Members are built in this order and destroyed in reverse, so the clock and the kanzo exist
    // for the controller's whole life.
    TestClock clock{QDateTime::fromMSecsSinceEpoch(start)};
    ScratchFolder folder;
    FakeKanzo kanzo;
    TChartStatisticsController controller;
};

TEST_F(TChartStatisticsTest, ViewsOfOneIdShareTheSeriesAndItsReplies)
{
    CountingView first, second;
    TChartStatistics *a = controller.getStatisticsData(7, &first);
    TChartStatistics *b = controller.getStatisticsData(7, &second);
    // Registering the same view twice counts once, which is why the sender count below is 2 and
    // not 3.
    controller.getStatisticsData(7, &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->senderCount(), 2);
    ASSERT_EQ(kanzo.statistics.size(), 1); // the second view found the request under way
    EXPECT_EQ(kanzo.statistics[0].sid, 7);
    EXPECT_EQ(kanzo.statistics[0].samples.asker(), a);

    a->parseXMLString(reply(point(100, "1.5", "1", "2")));
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);

    controller.removeSender(7, &first);
    // The same points again still notify the view that is left; a reply need not differ from the
    // one before.
    a->parseXMLString(reply(point(100, "1.5", "1", "2")));
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 2);
    EXPECT_EQ(controller.find(7), a); // the series stays for a view that comes back
}

TEST_F(TChartStatisticsTest, RefreshesFollowTheThrottleAndAReconnectAsksAgain)
{
    CountingView view;
    TChartStatistics *series = controller.getStatisticsData(7, &view);
    // At 10 s the first request still counts as under way; the next step brings it to 31 s, when
    // it is given up and asked again.
    clock.advance(10 * second);
    series->updateIfRequired();
    EXPECT_EQ(kanzo.statistics.size(), 1);
    clock.advance(21 * second);
    series->updateIfRequired();
    EXPECT_EQ(kanzo.statistics.size(), 2);
    series->parseXMLString(reply(point(100, "1", "1", "1")));
    // An hour after a reply the data is still fresh, so only resetLoad makes the next update send
    // a request.
    clock.advance(3600 * second);
    series->updateIfRequired();
    EXPECT_EQ(kanzo.statistics.size(), 2);
    controller.resetLoad();
    series->updateIfRequired();
    EXPECT_EQ(kanzo.statistics.size(), 3);
}

TEST_F(TChartStatisticsTest, DecimalPointsAndTheirRange)
{
    TChartStatistics series(&controller, 7);
    // The first point has a decimal comma in its minimum, the second an empty total and the third
    // an unreadable mean. None of them stops the reading of a series of type 2.
    series.parseXMLString(reply(point(100, "2.5", "1,5", "3.25", "99") +
                                    point(200, "4", "-1.5", "5", "") + point(300, "x", "0", "1"),
                                QStringLiteral("<vtype>2</vtype><timedif>3600</timedif>")));
    ASSERT_EQ(series.data.size(), 3);
    // The shift is added to each point's time: 100 + 3600 = 3700.
    EXPECT_EQ(series.data[0].time, 3700);
    EXPECT_EQ(series.data[1].time, 3800);
    EXPECT_DOUBLE_EQ(series.data[0].min, 1.5);
    EXPECT_DOUBLE_EQ(series.data[0].total, 99);
    EXPECT_DOUBLE_EQ(series.data[2].mean, 0); // unreadable decimals become 0
    EXPECT_DOUBLE_EQ(series.min, -1.5);
    EXPECT_DOUBLE_EQ(series.max, 5); // the total does not widen the range
    EXPECT_EQ(series.statid, 7);
    EXPECT_EQ(series.valueid, 566);
    EXPECT_EQ(series.stattype, 10);
}

TEST_F(TChartStatisticsTest, RangeStartsAtZeroAnd999)
{
    TChartStatistics series(&controller, 7);
    series.parseXMLString(reply(point(1, "1500", "1000", "2000")));
    // The minimum starts at 999 and is only ever lowered, so points whose smallest value is 1000
    // leave it there.
    EXPECT_DOUBLE_EQ(series.min, 999);
    EXPECT_DOUBLE_EQ(series.max, 2000);
}

TEST_F(TChartStatisticsTest, TimesBeyond32BitsAreKept)
{
    TChartStatistics series(&controller, 7);
    // This time is above 2147483647, the largest signed 32-bit number, so narrowing it anywhere on
    // the way would change it.
    series.parseXMLString(reply(point(4102444800, "1", "1", "1"),
                                QStringLiteral("<vtype>2</vtype><timedif>86400</timedif>")));
    ASSERT_EQ(series.data.size(), 1);
    EXPECT_EQ(series.data[0].time, 4102444800 + 86400);
}

// A gateway's times past what a date-time can show (years 1 to 9999) are held at its ends,
// whatever the shift: the sum must not overflow.
TEST_F(TChartStatisticsTest, TimesPastTheDateRangeAreHeldAtItsEnds)
{
    constexpr qint64 latest = 253402300799;
    constexpr qint64 earliest = -62135596800;
    const struct
    {
        const char *time;
        const char *timedif;
        // Time and shift are each held to the range before they are added, and the sum is held
        // again. The smallest 64-bit shift thus becomes earliest, and a time of 100 gives earliest
        // + 100. With 253402300000 + 3600 both parts are in range, but the sum passes latest and
        // is cut to it.
        qint64 expected;
    } cases[] = {
        {"9223372036854775807", "3600", latest},
        {"9223372036854775807", "9223372036854775807", latest},
        {"-9223372036854775808", "-3600", earliest},
        {"100", "-9223372036854775808", earliest + 100},
        {"253402300000", "3600", latest},
        {"100", "3600", 3700},
    };
    for (const auto &c : cases) {
        TChartStatistics series(&controller, 7);
        series.parseXMLString(
            reply(QStringLiteral("<dpoint><time>%1</time><mean>1</mean></dpoint>").arg(c.time),
                  QStringLiteral("<vtype>1</vtype><timedif>%1</timedif>").arg(c.timedif)));
        ASSERT_EQ(series.data.size(), 1) << c.time;
        EXPECT_EQ(series.data[0].time, c.expected) << c.time << " + " << c.timedif;
    }
}

TEST_F(TChartStatisticsTest, PointsNeedTheValueTypeBeforeThem)
{
    TChartStatistics series(&controller, 7);
    series.parseXMLString(reply(point(1, "1", "1", "1"), QString())); // no vtype at all
    EXPECT_TRUE(series.data.isEmpty());
    TChartStatistics late(&controller, 8);
    // Here the type comes after the points, so they are dropped, yet the type itself is
    // remembered.
    late.parseXMLString(QStringLiteral("<statgroup><data>%1</data><vtype>1</vtype></statgroup>")
                            .arg(point(1, "1", "1", "1")));
    EXPECT_TRUE(late.data.isEmpty());
    EXPECT_EQ(late.valuetype, 1); // kept for the next reply
    // This reply names no type and has no data element; the type kept from the last reply is
    // enough for its point to be read.
    late.parseXMLString(QStringLiteral("<statgroup>%1</statgroup>").arg(point(1, "3", "2", "4")));
    ASSERT_EQ(late.data.size(), 1);
    EXPECT_DOUBLE_EQ(late.data[0].mean, 3);
}

TEST_F(TChartStatisticsTest, BadRepliesKeepTheViewsAsTheyAre)
{
    CountingView view;
    TChartStatistics *series = controller.getStatisticsData(7, &view);
    series->parseXMLString(QStringLiteral("<statgroup><vtype>2</vtype><data>"));
    EXPECT_EQ(view.updates, 0);
    // A reply cut short still counts as an answer for the throttle, so it does not start the
    // retries of a failed request.
    EXPECT_GT(series->requests.lastSuccessRequest, 0);
    // A whole-number series with a point that is none stops there.
    series->parseXMLString(
        reply(point(1, "5", "4", "6") + point(2, "five", "4", "6") + point(3, "5", "4", "6"),
              QStringLiteral("<vtype>1</vtype>")));
    EXPECT_EQ(view.updates, 0);
    // The two entries are the first point and the one at which reading stopped; the third point is
    // never reached. In a series of type 2 the same text would become 0 and reading would go on.
    EXPECT_EQ(series->data.size(), 2);
}

TEST_F(TChartStatisticsTest, FailuresAreAskedAgainAfterAGrowingPauseUpToALimit)
{
    QFile file(folder.file(QStringLiteral("orvix.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The pauses are 100 ms, then 200 ms, then 200 ms again, because the doubled 400 is cut to the
    // maximum. Three retries after the first request make four requests in all.
    file.write("[statistics]\nretryMinMs=100\nretryMaxMs=200\nretryLimit=3\n");
    file.close();
    OrvixConfig::load(file.fileName());
    CountingView view;
    TChartStatistics *series = controller.getStatisticsData(7, &view);
    ASSERT_EQ(kanzo.statistics.size(), 1);

    series->failedCon();
    series->updateIfRequired(); // a view refresh right away waits for the pause
    EXPECT_EQ(kanzo.statistics.size(), 1);
    clock.advance(99);
    EXPECT_EQ(kanzo.statistics.size(), 1);
    // Moving the clock is enough to send the retry at exactly 100 ms; no view has to call
    // updateIfRequired for it.
    clock.advance(1);
    EXPECT_EQ(kanzo.statistics.size(), 2);
    series->failedCon();
    clock.advance(200);
    EXPECT_EQ(kanzo.statistics.size(), 3);
    series->failedCon();
    clock.advance(200);
    EXPECT_EQ(kanzo.statistics.size(), 4);
    series->failedCon(); // the fourth failure in a row: no more until a reconnect
    clock.advance(10000);
    series->updateIfRequired();
    EXPECT_EQ(kanzo.statistics.size(), 4);
    // The reset clears the failures too, so a series that had given up can ask again.
    controller.resetLoad();
    series->updateIfRequired();
    EXPECT_EQ(kanzo.statistics.size(), 5);
}

// The controller hands statistics replies and failures to the series that asked.
class StatisticsDispatchTest : public ::testing::Test
{
protected:
    // The account needs its MD5 before any series asks, since that value goes into the request
    // body checked below.
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        setKanzo(&kanzo);
    }
    void TearDown() override { setKanzo(nullptr); }
    // Fills in the newest request as if the gateway had replied and returns it, ready for
    // RequestSucces or RequestFailed. At least one request must have been sent, as last() needs a
    // list that is not empty.
    TorvixRequest *answer(int status, const QString &text)
    {
        TorvixRequest *request = kanzo.sent.last();
        request->statusCode = status;
        request->requestResultString = text;
        return request;
    }

    RecordingKanzo kanzo;
    CountingView view;
};

TEST_F(StatisticsDispatchTest, RepliesReachTheSeriesAndFailuresItsRetry)
{
    TChartStatisticsController *controller = ChartStatistics();
    ASSERT_NE(controller, nullptr);
    TChartStatistics *series = controller->getStatisticsData(42, &view);
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(kanzo.sent[0]->postcom, "/iphone/gstatistic");
    EXPECT_EQ(kanzo.sent[0]->toDo, RequestKind::Statistics);
    // The body ends with an empty line after its last field.
    EXPECT_EQ(kanzo.sent[0]->postbody.join(QString()), "md5=cafe\r\nsid=42\r\n\r\n");

    kanzo.RequestSucces(answer(200, reply(point(1, "1", "1", "1"))));
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(series->data.size(), 1);

    // The reply just received would keep the series fresh for hours, so the reset is needed to get
    // a second request to fail.
    controller->resetLoad();
    series->updateIfRequired();
    ASSERT_EQ(kanzo.sent.size(), 2);
    kanzo.RequestFailed(answer(500, QString()));
    EXPECT_EQ(series->requests.failures, 1);
    // A failure does not notify the view; its count stays at the one update from the good reply.
    EXPECT_EQ(view.updates, 1);
    controller->removeSender(42, &view);
}

// A chart on the next account, or in a demo, with the same series number shows none of the
// points of the one left; the next account's gateway is asked at once.
TEST_F(StatisticsDispatchTest, TheSeriesOfAnAccountLeftAreNotShownOnTheNext)
{
    kanzo.addAccount(std::make_unique<TorvixSettings>());
    TChartStatistics *series = ChartStatistics()->getStatisticsData(44, &view);
    kanzo.RequestSucces(answer(200, reply(point(1, "1", "1", "1"))));
    ASSERT_EQ(series->data.size(), 1);
    kanzo.startDemo(1);
    EXPECT_TRUE(series->data.isEmpty()) << "in the demo";
    kanzo.endDemo();

    // The demo emptied the series, so it is filled again; otherwise the check after the account
    // switch would pass without proving anything.
    series->updateIfRequired();
    kanzo.RequestSucces(answer(200, reply(point(1, "1", "1", "1"))));
    ASSERT_EQ(series->data.size(), 1);
    // Counted before the switch, so that the switch and the new view together must account for
    // exactly one request.
    const qsizetype asked = kanzo.sent.size();
    kanzo.switchAccount(1);
    EXPECT_TRUE(series->data.isEmpty()) << "on the next account";
    CountingView next;
    EXPECT_EQ(ChartStatistics()->getStatisticsData(44, &next), series);
    EXPECT_EQ(kanzo.sent.size(), asked + 1) << "asked anew";
    // The local view is destroyed when the test body ends, before the kanzo, so it is taken off
    // the series while it still exists.
    ChartStatistics()->removeSender(44, &next);
    ChartStatistics()->removeSender(44, &view);
}

TEST_F(StatisticsDispatchTest, AReconnectMakesEverySeriesAskAgain)
{
    TChartStatistics *series = ChartStatistics()->getStatisticsData(43, &view);
    series->parseXMLString(reply(point(1, "1", "1", "1")));
    kanzo.Reconnect();
    // Asking for the series had set this time; back at 0, the series counts as never asked and is
    // due at its next update.
    EXPECT_EQ(series->requests.lastRequestDone, 0);
    ChartStatistics()->removeSender(43, &view);
}

} // namespace
