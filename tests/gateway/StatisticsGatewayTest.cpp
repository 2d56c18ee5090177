/*
 * Runs the statistics path end to end, from a TKanzo through a test peer standing in for the
 * gateway to the points held in a series. The fixture sets the configuration and the peer's
 * profile first, then builds a kanzo with the peer's account and installs it globally. The tests
 * reconnect, wait for the login to succeed, ask the shared controller for a series and poll that
 * series until its state changes.
 */
#include "core/DialogHooks.h"
#include "core/OrvixConfig.h"
#include "gateway/TChartStatistics.h"
#include "gateway/TChartStatisticsController.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/model/RecordingTargets.h"

using namespace orvixtest;

namespace {

// Statistics series asked of the gateway test peer on loopback.
class StatisticsGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        // With a limit of 2, one first request and two retries make three failures before the
        // series gives up.
        configure({QStringLiteral("[statistics]"), QStringLiteral("retryMinMs=100"),
                   QStringLiteral("retryLimit=2")});
        command(QStringLiteral("profiles ") + sourcePath(QStringLiteral("tools/profiles/sample")));
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(peerAccount());
        showLayout(*kanzo, layout);
        setKanzo(kanzo.get());
        dialogHooks().messagePopup = [](const QString &, const QString &) {};
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object goes, so nothing can reach a destroyed
        // kanzo through it.
        setKanzo(nullptr);
        kanzo.reset();
        dialogHooks() = DialogHooks();
        GatewayPeerTest::TearDown();
    }

    RecordingLayout layout;
    std::unique_ptr<TKanzo> kanzo;
    QObject view;
};

TEST_F(StatisticsGatewayTest, ASeriesComesFromTheGateway)
{
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
    TChartStatistics *series = ChartStatistics()->getStatisticsData(88, &view);
    ASSERT_TRUE(waitUntil([&] { return series->data.size() == 24; }));
    EXPECT_EQ(series->stattype, 10);
    EXPECT_EQ(series->data.first().time, 1797292800);
    EXPECT_LT(series->min, series->max);
}

TEST_F(StatisticsGatewayTest, AMissingSeriesIsAskedAgainAFewTimesOnly)
{
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
    TestClock clock;
    TChartStatistics *series = ChartStatistics()->getStatisticsData(77, &view);
    // The first request and two retries fail; the series then waits for a reconnect.
    for (int failures = 1; failures <= 3; ++failures) {
        ASSERT_TRUE(waitUntil([&] { return series->requests.failures == failures; }));
        // No pause is longer than the configured maximum, so this step ends whichever one is
        // running.
        clock.advance(OrvixConfig::get().statisticsRetryMaxMs);
    }
    // A fourth request would have stamped lastRequestDone with the clock's time, so 0 shows that
    // none went out.
    EXPECT_EQ(series->requests.lastRequestDone, 0) << "not asked a fourth time";
    EXPECT_EQ(series->requests.failures, 3);
    EXPECT_TRUE(series->data.isEmpty());
}

} // namespace
