// LAN discovery run by the main window's first showing, on 127.0.0.1 only: the
// configuration points the request at the discovery test peer.
#include "core/GatewaySearcher.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/PeerProcess.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace orvixtest;

class LanDiscoveryTest : public ::testing::Test
{
protected:
    // The body runs while the folder member still exists. The settings are shared by the whole
    // program, so loading a file that was never written keeps this test's from staying in force.
    ~LanDiscoveryTest() override { OrvixConfig::load(folder.file(QStringLiteral("absent.ini"))); }

    // Writes the peer's port into the file, so the peer must have been started before.
    void configure(const QString &address, int localPort)
    {
        QFile file(folder.file(QStringLiteral("orvix.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[discovery]\naddress=%1\nport=%2\nlocalPort=%3\n")
                       .arg(address)
                       .arg(peer.port())
                       .arg(localPort)
                       .toUtf8());
        file.close();
        ASSERT_TRUE(OrvixConfig::load(file.fileName()).isEmpty());
    }

    HomeScope home;
    ScratchFolder folder;
    PeerProcess peer;
};

TEST_F(LanDiscoveryTest, TheFirstShowingRemembersTheFirstGatewayThatAnswers)
{
    ASSERT_TRUE(peer.start(
        QStringLiteral("discovery_peer.py"),
        {"--reply", "Here I am # 2250-Attic gateway", "--reply", "Here I am - Cellar gateway"}))
        << peer.errorText().toStdString();
    configure(QStringLiteral("127.0.0.1"), 0);
    // Set before the form is built, so that its absence afterwards shows that construction cleared
    // it.
    baseState().foundGateway = FoundGateway{"stale", "10.0.0.9", 1};
    TMainForm form({{}, true});
    EXPECT_FALSE(baseState().foundGateway) << "each run starts without a gateway";
    form.show();
    ASSERT_TRUE(waitUntil([] { return baseState().foundGateway.has_value(); }));
    // The number in the first reply becomes the port and the rest the name, while the address is
    // the sender's. The second reply changes nothing.
    EXPECT_EQ(*baseState().foundGateway, (FoundGateway{"Attic gateway", "127.0.0.1", 2250}));
    EXPECT_TRUE(peer.waitForLine(QStringLiteral("REQUEST 127.0.0.1:")));
    // Showing the window again asks no more.
    form.hide();
    form.show();
    // Lets a request caused by the second showing go out before the count is taken.
    runPendingEvents();
    EXPECT_FALSE(form.searcher()->isListening());
    EXPECT_EQ(peer.linesWith(QStringLiteral("REQUEST ")).size(), 1);
}

TEST_F(LanDiscoveryTest, WithoutAnAddressOrWithItsPortTakenNothingIsAsked)
{
    ASSERT_TRUE(peer.start(QStringLiteral("discovery_peer.py"), {"--reply", "Here I am - Any"}))
        << peer.errorText().toStdString();
    // With an empty address no searcher is created at all.
    configure(QString(), 0);
    {
        TMainForm form({{}, true});
        form.show();
        EXPECT_EQ(form.searcher(), nullptr);
    }
    // The peer already holds this port, so the searcher exists but cannot listen on it, and no
    // request is sent.
    configure(QStringLiteral("127.0.0.1"), peer.port());
    TMainForm form({{}, true});
    form.show();
    ASSERT_NE(form.searcher(), nullptr);
    EXPECT_FALSE(form.searcher()->isListening());
    runPendingEvents();
    EXPECT_FALSE(peer.sawLine(QStringLiteral("REQUEST ")));
    EXPECT_FALSE(baseState().foundGateway);
}

} // namespace
