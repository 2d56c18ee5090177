// The energy manager's requests against the gateway test peer on loopback: the element list,
// one element, commands, the chart page and the energy values reach their targets.
#include "core/DialogHooks.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/model/RecordingTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace orvixtest;

namespace {

// Keeps the list and chart replies it gets; a failure shows as "failed".
class RecordingEnergyDialog : public QObject
{
public:
    // Lists and charts are recorded apart, so an answer delivered to the wrong callback shows up
    // in the wrong list.
    IKanzo::TextReply list() { return recordIn(lists); }
    IKanzo::TextReply chart() { return recordIn(charts); }
    QStringList lists;
    QStringList charts;

private:
    IKanzo::TextReply recordIn(QStringList &texts)
    {
        // The lambda refers to a list that is a member of the same object passed as the reply's
        // context, so the two share one lifetime.
        return {this, [&texts](std::optional<QString> text) {
                    texts << text.value_or(QStringLiteral("failed"));
                }};
    }
};

class EnergyGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(peerAccount());
        showLayout(*kanzo, layout);
        // Makes this client the global one as well; TearDown clears that pointer before the client
        // is destroyed, so it never dangles.
        setKanzo(kanzo.get());
        dialogHooks().messagePopup = [](const QString &, const QString &) {};
        kanzo->Reconnect();
        // A fatal failure here keeps the test body from running, so each test may assume a working
        // connection.
        ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
    }
    void TearDown() override
    {
        setKanzo(nullptr);
        kanzo.reset();
        dialogHooks() = DialogHooks();
        GatewayPeerTest::TearDown();
    }

    // The layout is declared ahead of the client and therefore outlives it, as members are
    // destroyed in reverse order.
    RecordingLayout layout;
    std::unique_ptr<TKanzo> kanzo;
    RecordingEnergyDialog dialog;
    RecordingValueTarget row;
};

TEST_F(EnergyGatewayTest, TheListAndOneElementReachTheirTargets)
{
    kanzo->getSEMelements(dialog.list());
    ASSERT_TRUE(waitUntil([&] { return !dialog.lists.isEmpty(); }));
    // Parsing a text that is not a JSON array gives an empty array, which the size check then
    // reports.
    const QJsonArray list = QJsonDocument::fromJson(dialog.lists.first().toUtf8()).array();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(1).toObject().value("name").toString(), "Dishwasher");

    kanzo->getSEMjson(row.reply(), 844424930131974);
    ASSERT_TRUE(waitUntil([&] { return !row.received.isEmpty(); }));
    // The recorder writes an answer as key, equals sign and value, so this checks that the element
    // comes back under the id it was asked for.
    EXPECT_TRUE(row.received.first().startsWith("844424930131974={\"id\": 844424930131974"))
        << row.received.first().toStdString();
    EXPECT_EQ(dialog.lists.size(), 1) << "an element is no list";
}

TEST_F(EnergyGatewayTest, ACommandIsSentAsOneLineAndItsAnswerIsTheElement)
{
    // The command is a JSON object, but the peer logs it as plain words: the id, the field and its
    // new value.
    kanzo->execOnSEM(row.reply(), 844424930131974,
                     QStringLiteral("{\"id\":844424930131974,\"enable\":false}"));
    ASSERT_TRUE(gateway.waitForLine("SEM ", 8000));
    EXPECT_EQ(gateway.foundLine(), "SEM 844424930131974 enable false");
    ASSERT_TRUE(waitUntil([&] { return !row.received.isEmpty(); }));
    // The answer carries the element's state as "enabled", whereas the command used "enable", so a
    // mere echo of the command would not pass.
    const QString answer = row.received.first();
    EXPECT_TRUE(answer.contains("\"enabled\": false")) << answer.toStdString();
}

TEST_F(EnergyGatewayTest, TheChartPageAndTheEnergyValuesArrive)
{
    kanzo->getSEMhtml(dialog.chart(), false, 0, 0);
    ASSERT_TRUE(gateway.waitForLine("REQUEST /semcharts", 8000));
    const QString asked = gateway.foundLine();
    // The language between the two parts is left out, so the test does not depend on the user's
    // setting.
    EXPECT_TRUE(asked.contains("|sum=0,lang=") && asked.contains(",phase=0,chart=0|"))
        << asked.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !dialog.charts.isEmpty(); }));
    // The markers must arrive untouched and next to each other in the page text.
    EXPECT_TRUE(dialog.charts.first().contains("<!-- GRID3 --><!-- SPLIT -->"))
        << dialog.charts.first().left(200).toStdString();

    kanzo->getValueForGroup(QStringLiteral("cid844424930131972"), row.reply(), 0);
    ASSERT_TRUE(waitUntil([&] { return !row.received.isEmpty(); }));
    // Base64 of a text that begins with a brace, a quote and a letter starts with eyJ, so this
    // recognises a JSON document without decoding it.
    EXPECT_TRUE(row.received.first().startsWith("cid844424930131972=eyJ"))
        << row.received.first().toStdString();
}

TEST_F(EnergyGatewayTest, FailedRequestsTellTheDialog)
{
    // Refused by path: a poll on the persistent connection cannot take the error instead.
    command(QStringLiteral("refuse /semjson 500"));
    // The dialog must still get exactly one reply, here without a text, or it would wait for ever.
    kanzo->getSEMelements(dialog.list());
    ASSERT_TRUE(waitUntil([&] { return !dialog.lists.isEmpty(); }));
    EXPECT_EQ(dialog.lists, QStringList{"failed"});
    // Each path is refused separately, so the second request fails for its own reason and not
    // because of the first refusal.
    command(QStringLiteral("refuse /semcharts 500"));
    kanzo->getSEMhtml(dialog.chart(), true, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !dialog.charts.isEmpty(); }));
    EXPECT_EQ(dialog.charts, QStringList{"failed"});
}

} // namespace
