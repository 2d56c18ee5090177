#include "core/GatewayDiscovery.h"
#include "core/GatewaySearcher.h"
#include "support/PeerProcess.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

// gtest finds this printer by argument-dependent lookup, so it stays in the global namespace
// beside DiscoveryReply and not in the unnamed one below. With it, a failed comparison shows the
// name and port in readable form.
void PrintTo(const DiscoveryReply &reply, std::ostream *out)
{
    *out << '"' << reply.name.toStdString() << "\" port " << reply.port;
}

namespace {

using orvixtest::PeerProcess;

TEST(GatewayDiscoveryTest, RequestIsTheSearchLine)
{
    EXPECT_EQ(discoveryRequest(), QByteArray("Searching orvixs\n"));
}

TEST(GatewayDiscoveryTest, RepliesGiveNameAndPort)
{
    struct Case
    {
        const char *datagram;
        std::optional<DiscoveryReply> reply;
    };
    const QString longest(64, QLatin1Char('n'));
    // A reply without "#" gets port 2199. After "#", the digits up to the first hyphen are the
    // port and the rest is the name, so "# 2250-Gateway-Two" gives 2250 and "Gateway-Two" with its
    // own hyphen kept. The accepted ports run from 1 to 65535; 0, 65536, a sign, a letter or a
    // missing number refuses the whole reply instead of falling back to 2199.
    const Case cases[] = {
        {"Here I am - Living room gateway", DiscoveryReply{"Living room gateway", 2199}},
        {"Here I am - House\nsecond line ignored", DiscoveryReply{"House", 2199}},
        {"Here I am # 2250-Gateway-Two", DiscoveryReply{"Gateway-Two", 2250}},
        {"Here I am # 2250", DiscoveryReply{"", 2250}},
        {"Here I am # 2250-", DiscoveryReply{"", 2250}},
        {"Here I am", DiscoveryReply{"", 2199}},
        {"Here I am, says someone", DiscoveryReply{"", 2199}},
        {"Here I am - ", DiscoveryReply{"", 2199}},
        // A carriage return before the line feed belongs to the line end, not the name.
        {"Here I am - House\r\n", DiscoveryReply{"House", 2199}},
        {"Here I am # 1-a", DiscoveryReply{"a", 1}},
        {"Here I am # 65535-a", DiscoveryReply{"a", 65535}},
        {"Here I am # 2250 -spaced", DiscoveryReply{"spaced", 2250}},
        // Not replies, or replies that are not taken.
        {"Searching orvixs\n", std::nullopt},
        {"here I am - lower case", std::nullopt},
        {"Here I am - Quilet speaker", std::nullopt},
        {"Here I am # 22a0-Letters", std::nullopt},
        {"Here I am # -NoPort", std::nullopt},
        {"Here I am # 0-Zero", std::nullopt},
        {"Here I am # 65536-TooHigh", std::nullopt},
        {"Here I am # 99999999999-Huge", std::nullopt},
        {"Here I am # +2250-Signed", std::nullopt},
        {"Here I am - Tab\there", std::nullopt},
        {"Here I am - Bell\a", std::nullopt},
        {"Here I am - Caf\xc3\xa9", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.datagram);
        EXPECT_EQ(parseDiscoveryReply(QByteArray(c.datagram)), c.reply);
    }
    // The name limit is 64 characters, and the next check adds one more "n" to reach 65. A name
    // that is too long refuses the reply; it is not cut.
    EXPECT_EQ(parseDiscoveryReply("Here I am - " + longest.toLatin1()),
              (DiscoveryReply{longest, 2199}));
    EXPECT_EQ(parseDiscoveryReply("Here I am - " + longest.toLatin1() + "n"), std::nullopt);
    // A NUL inside the name is no printable character either.
    EXPECT_EQ(parseDiscoveryReply(QByteArray("Here I am - a\0b", 15)), std::nullopt);
}

TEST(GatewayDiscoveryTest, SendersOutsideTheLocalNetworksAreRefused)
{
    const QList<Ipv4Network> networks{{*parseIpv4("192.168.1.17"), *parseIpv4("255.255.255.0")},
                                      {*parseIpv4("10.4.0.2"), *parseIpv4("255.255.0.0")},
                                      {*parseIpv4("172.16.5.5"), 0}};
    struct Case
    {
        const char *sender;
        bool local;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.8.9.10", true},
        {"192.168.1.1", true},
        {"192.168.1.254", true},
        {"192.168.2.1", false},
        {"10.4.200.9", true},
        {"10.5.0.1", false},
        {"8.8.8.8", false},
        // An interface without a netmask covers nothing.
        {"172.16.5.6", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sender);
        EXPECT_EQ(isLocalSender(*parseIpv4(c.sender), networks), c.local);
    }
    EXPECT_TRUE(isLocalSender(*parseIpv4("127.0.0.1"), {}));
    EXPECT_FALSE(isLocalSender(*parseIpv4("192.168.1.1"), {}));
}

TEST(GatewayDiscoveryTest, Ipv4TextsAreReadStrictly)
{
    struct Case
    {
        const char *text;
        std::optional<quint32> address;
    };
    const Case cases[] = {
        {"255.255.255.255", 0xFFFFFFFFu}, {"127.0.0.1", 0x7F000001u},  {"0.0.0.0", 0u},
        {"192.168.001.020", 0xC0A80114u}, {"256.1.1.1", std::nullopt}, {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},      {"1..3.4", std::nullopt},    {"a.b.c.d", std::nullopt},
        {" 1.2.3.4", std::nullopt},       {"-1.2.3.4", std::nullopt},  {"", std::nullopt},
        {"1.2.3.1000", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseIpv4(QString::fromLatin1(c.text)), c.address);
    }
    EXPECT_EQ(ipv4Text(0xC0A80114u), "192.168.1.20");
    EXPECT_EQ(discoveryBindAddress({0x7F000001u, 1, 0}), 0x7F000001u);
    EXPECT_EQ(discoveryBindAddress({0xFFFFFFFFu, 1, 0}), 0u);
}

// The searcher against the discovery peer, all on 127.0.0.1.
class GatewaySearcherTest : public ::testing::Test
{
protected:
    // Turns each reply into its own "--reply" argument pair, so the peer receives the replies in
    // list order.
    bool startPeer(const QStringList &replies)
    {
        QStringList arguments;
        for (const QString &reply : replies)
            arguments << QStringLiteral("--reply") << reply;
        return peer.start(QStringLiteral("discovery_peer.py"), arguments);
    }
    // The settings are the target address, the target port and the local port. Local port 0 leaves
    // the choice to the system, so the searcher does not collide with the peer on the same host.
    // Call this after startPeer, since peer.port() is read here.
    bool search() { return searcher.start({0x7F000001u, peer.port(), 0}); }

    PeerProcess peer;
    GatewaySearcher searcher;
    QList<std::pair<DiscoveryReply, QString>> found;
    QStringList notes;

    // The callbacks are in place before a test starts the search, so no reply can arrive without
    // being recorded.
    void SetUp() override
    {
        searcher.onFound = [this](const DiscoveryReply &reply, const QString &sender) {
            found.append({reply, sender});
        };
        searcher.onNote = [this](const QString &text) { notes.append(text); };
    }
};

TEST_F(GatewaySearcherTest, TheFirstReplyIsTakenAndTheSocketCloses)
{
    ASSERT_TRUE(startPeer({"Here I am # 2250-First-Gateway", "Here I am - Second"}))
        << peer.errorText().toStdString();
    ASSERT_TRUE(search()) << searcher.error().toStdString();
    EXPECT_TRUE(searcher.isListening());
    ASSERT_TRUE(orvixtest::waitUntil([&] { return !found.isEmpty(); }));
    EXPECT_EQ(found.first().first, (DiscoveryReply{"First-Gateway", 2250}));
    EXPECT_EQ(found.first().second, "127.0.0.1");
    EXPECT_TRUE(peer.waitForLine(QStringLiteral("REQUEST 127.0.0.1:")));
    EXPECT_FALSE(searcher.isListening());
    // Gives the second reply a chance to be delivered. Without this step the count of 1 could
    // merely mean that it had not been handled yet.
    orvixtest::runPendingEvents();
    EXPECT_EQ(found.size(), 1);
}

TEST_F(GatewaySearcherTest, MalformedRepliesAreNotedAndALaterOneIsTaken)
{
    // The first two replies are refused, one for its port and one for its name, and the search has
    // to go on listening until the third. The doubled backslashes pass the line end as text on the
    // command line; the name must come out as plain "Good".
    ASSERT_TRUE(
        startPeer({"Here I am # 22x0-Broken", "Here I am - Quilet box", "Here I am - Good\\r\\n"}))
        << peer.errorText().toStdString();
    ASSERT_TRUE(search()) << searcher.error().toStdString();
    ASSERT_TRUE(orvixtest::waitUntil([&] { return !found.isEmpty(); }));
    EXPECT_EQ(found.first().first, (DiscoveryReply{"Good", 2199}));
    // Exactly one note is expected, although two replies were refused before the good one.
    EXPECT_EQ(notes, QStringList{"a malformed reply from 127.0.0.1"});
}

TEST_F(GatewaySearcherTest, APortInUseLeavesDiscoveryOff)
{
    ASSERT_TRUE(startPeer({"Here I am - Anyone"})) << peer.errorText().toStdString();
    // Asks for the peer's own port as the local port. The peer already holds it, so start must
    // fail, name the port in the error and leave no socket behind: not listening, and a local port
    // of 0.
    EXPECT_FALSE(searcher.start({0x7F000001u, peer.port(), peer.port()}));
    EXPECT_TRUE(searcher.error().contains(QString::number(peer.port())));
    EXPECT_FALSE(searcher.isListening());
    EXPECT_EQ(searcher.localPort(), 0);
}

} // namespace
