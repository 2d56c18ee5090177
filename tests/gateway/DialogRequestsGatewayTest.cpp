/*
 * Runs a real TKanzo against the test peer and checks what the firmware and snapshot requests hand
 * back. DialogTarget supplies the callbacks and turns each answer into a short string, so a test
 * waits for the number of strings to grow and then compares them. Requests go out only once the
 * connection is up, and the peer's own log lines confirm what reached it.
 */
#include "core/DialogHooks.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/model/RecordingTargets.h"

#include <QImage>

using namespace orvixtest;

namespace {

// What the firmware update dialog and the alert log are told.
class DialogTarget : public QObject
{
public:
    // The text is simplified, so line breaks and repeated spaces in the gateway's answer become
    // single spaces in the expected strings.
    FeatureRequests::FirmwareAnswer firmware()
    {
        return {
            this, [this](int error, int status, const QString &text) {
                results << QStringLiteral("%1 %2 %3").arg(error).arg(status).arg(text.simplified());
            }};
    }
    IKanzo::PictureReply snapshot(int snapid)
    {
        return {this, [this, snapid](std::optional<QByteArray> data) {
                    // Data that is no image decodes to an empty one and is reported as "other", as
                    // is a picture of a different size; "failed" means that no data came at all.
                    const bool expected = data && QImage::fromData(*data).size() == QSize(320, 240);
                    pictures << QStringLiteral("%1 %2").arg(snapid).arg(!data      ? "failed"
                                                                        : expected ? "picture"
                                                                                   : "other");
                }};
    }

    QStringList results;
    QStringList pictures;
};

// The requests of the firmware update dialog and the alert log's snapshots, against the
// gateway test peer on loopback.
class DialogRequestsGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        // The peer gets its profile folder before the client connects, and the snapshots are
        // served from there.
        command(QStringLiteral("profiles ") + sourcePath(QStringLiteral("tools/profiles/sample")));
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(peerAccount());
        showLayout(*kanzo, layout);
        // Replaces the popup with one that does nothing, so a message cannot hold up the test.
        dialogHooks().messagePopup = [](const QString &, const QString &) {};
        kanzo->Reconnect();
    }
    void TearDown() override
    {
        // The client goes first, while the peer, the layout and the target it may still call
        // exist. The hooks are global and are put back for the next test.
        kanzo.reset();
        dialogHooks() = DialogHooks();
        GatewayPeerTest::TearDown();
    }

    RecordingLayout layout;
    std::unique_ptr<TKanzo> kanzo;
    DialogTarget target;
};

TEST_F(DialogRequestsGatewayTest, FirmwareInformationUpdateProgressAndReboot)
{
    ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
    kanzo->features().getFirmwareInfo(target.firmware());
    ASSERT_TRUE(waitUntil([&] { return target.results.size() == 1; }));
    EXPECT_EQ(target.results[0], "1 200 SN: ORX0001234 CFWV: 2010005");

    kanzo->features().getFirmwareUpdate(target.firmware(), false);
    EXPECT_TRUE(gateway.waitForLine("FIRMWARE start 0"));
    for (int step = 1; step <= 5; ++step) {
        // One result is already there from the information request, so step 1 waits for two. Each
        // poll is sent only after the previous answer, which gives 0 at index 1, 25 at index 2 and
        // 100 at index 5.
        ASSERT_TRUE(waitUntil([&] { return target.results.size() == step + 1; }));
        kanzo->features().getFirmwareUpdate(target.firmware(), true);
    }
    ASSERT_TRUE(waitUntil([&] { return target.results.size() == 7; }));
    EXPECT_EQ(target.results[1], "3 200 update started fw status 0");
    EXPECT_EQ(target.results[2], "3 200 update fw status 25");
    EXPECT_EQ(target.results[5], "3 200 update fw status 100");
    // The poll after 100 percent is answered with the error -5, and the peer logs the reboot.
    EXPECT_TRUE(target.results[6].startsWith("-5 ")) << target.results[6].toStdString();
    EXPECT_TRUE(gateway.waitForLine("FIRMWARE reboot 100"));
}

TEST_F(DialogRequestsGatewayTest, SnapshotsComeFromTheProfileFolderOrFail)
{
    ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
    kanzo->getSnapShot(7, 2, QString(), target.snapshot(7));
    kanzo->getSnapShot(5, 1, QString(), target.snapshot(5));
    // Both requests are under way together, so the pictures are checked by content and not by
    // position.
    ASSERT_TRUE(waitUntil([&] { return target.pictures.size() == 2; }));
    EXPECT_TRUE(target.pictures.contains("7 picture"));
    EXPECT_TRUE(target.pictures.contains("5 failed"));
}

} // namespace
