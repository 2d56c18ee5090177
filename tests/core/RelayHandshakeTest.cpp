/*
 * Checks the relay handshake without a network: the layout of the block the client sends, and how
 * runRelayHandshake turns the relay's answers into a result. A scripted channel hands out a fixed
 * string of answers piece by piece and counts the blocks written, which shows whether a wait made
 * the client send again. In the results, 0 covers an OK as well as an end without a code, a
 * positive number is the relay's error code, and -2 is a refusal or a broken answer.
 */
#include "core/RelayHandshake.h"

#include <gtest/gtest.h>

namespace {

// 64 hex digits for the bytes 00 to 1F in rising order, so each byte found in the block tells its
// place in the hash.
const QString hash = QStringLiteral("000102030405060708090A0B0C0D0E0F"
                                    "101112131415161718191A1B1C1D1E1F");

// Plays the relay's answers; counts what the client sent.
class ScriptedRelay : public RelayChannel
{
public:
    explicit ScriptedRelay(QByteArray answers)
        : m_answers(std::move(answers))
    {}
    bool write(const QByteArray &bytes) override
    {
        ++blocksSent;
        return bytes.size() == RelayBlockSize;
    }
    // All or nothing: when fewer than count bytes are left, none are taken and nullopt plays the
    // ended connection. With only "O" left, a read of two fails.
    std::optional<QByteArray> readExactly(int count) override
    {
        if (m_answers.size() < count)
            return std::nullopt;
        const QByteArray taken = m_answers.left(count);
        m_answers.remove(0, count);
        return taken;
    }
    bool stopped() const override { return stop; }
    // Returns at once, so that thirty waits cost the test no time.
    void pause(int) override {}

    int blocksSent = 0;
    bool stop = false;

private:
    QByteArray m_answers;
};

} // namespace

TEST(RelayHandshakeTest, BlockLayout)
{
    const std::optional<QByteArray> block = relayHandshakeBlock(
        hash, 0x01020304, 0x1122334455667788ll, QString::fromLatin1(RelayGatewayTarget));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 244);
    // The hash is split in two halves of 16 bytes with the 32-bit number between them; both
    // numbers are stored with their lowest byte first.
    EXPECT_EQ(block->left(16), QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(block->mid(16, 4), QByteArray::fromHex("04030201"));
    EXPECT_EQ(block->mid(20, 16), QByteArray::fromHex("101112131415161718191a1b1c1d1e1f"));
    EXPECT_EQ(block->mid(36, 8), QByteArray::fromHex("8877665544332211"));
    // The target is written as two hex digits per character: 14 characters fill 28 bytes, and the
    // digit 0 fills the other 172 up to 244.
    EXPECT_EQ(block->mid(44, 28), "3132372E302E302E312032313939");
    EXPECT_EQ(block->mid(72), QByteArray(172, '0'));
}

TEST(RelayHandshakeTest, BadInputGivesNoBlock)
{
    EXPECT_FALSE(relayHandshakeBlock(hash.left(62), 1, 1, "t"));
    EXPECT_FALSE(relayHandshakeBlock(hash.left(63) + "G", 1, 1, "t"));
    // The target has 244 - 44 = 200 bytes at two per character, so 100 characters fit and 101 do
    // not.
    EXPECT_FALSE(relayHandshakeBlock(hash, 1, 1, QString(101, QLatin1Char('x'))));
    EXPECT_TRUE(relayHandshakeBlock(hash, 1, 1, QString(100, QLatin1Char('x'))));
    // The character 0x20AC is above 0xFF and cannot be written as two hex digits.
    EXPECT_FALSE(relayHandshakeBlock(hash, 1, 1, QString(QChar(0x20AC))));
}

TEST(RelayHandshakeTest, Replies)
{
    struct Case
    {
        const char *name;
        QByteArray answers;
        int result;
        int blocks;
        bool message;
    };
    // A wait is "WA" plus two more characters, and the block is sent again after it, so two waits
    // take three blocks. The thirtieth wait ends the handshake before the OK behind it is read. A
    // message is set for an unreadable code or a lost connection, but not for a plain refusal.
    const Case cases[] = {
        {"OK", "OK", 0, 1, false},
        {"two waits then OK", "WA00WA00OK", 0, 3, false},
        {"thirty waits end without a code", QByteArray("WA00").repeated(30) + "OK", 0, 30, false},
        {"error code", "EC042", 42, 1, false},
        {"error code 000 is a refusal", "EC000", -2, 1, false},
        {"error code garbage", "ECx1z", -2, 1, true},
        {"other letters", "NO", -2, 1, false},
        {"connection ends", "O", -2, 1, true},
        {"connection ends in a wait", "WA0", -2, 1, true},
    };
    const QByteArray block(RelayBlockSize, '0');
    for (const Case &c : cases) {
        ScriptedRelay relay(c.answers);
        QString message;
        EXPECT_EQ(runRelayHandshake(relay, block, &message), c.result) << c.name;
        EXPECT_EQ(relay.blocksSent, c.blocks) << c.name;
        EXPECT_EQ(!message.isEmpty(), c.message) << c.name;
    }
}

// The HTTP and camera clients read "#" alone as a refusal, else two characters.
TEST(RelayHandshakeTest, RepliesReadAsHashOrTwo)
{
    // The token after "WA" is read by the same rule: in "WA#OK" the hash belongs to the wait, and
    // the OK answers the second block.
    struct Case
    {
        const char *name;
        QByteArray answers;
        int result;
        int blocks;
    } cases[] = {
        {"OK", "OK", 0, 1},
        {"hash refusal", "#", RelayHashRefusal, 1},
        {"wait then hash", "WA00#", RelayHashRefusal, 2},
        {"wait token may be a hash", "WA#OK", 0, 2},
        // Never joined: a plain request must not go to the relay.
        {"thirty waits refuse", QByteArray("WA00").repeated(30) + "OK", -2, 30},
        {"error code", "EC042", 42, 1},
        {"hash is a refusal only there", "NO", -2, 1},
        {"connection ends", "O", -2, 1},
    };
    const QByteArray block(RelayBlockSize, '0');
    for (const Case &c : cases) {
        ScriptedRelay relay(c.answers);
        EXPECT_EQ(runRelayHandshake(relay, block, nullptr, RelayTokens::HashOrTwo), c.result)
            << c.name;
        EXPECT_EQ(relay.blocksSent, c.blocks) << c.name;
    }
    // The gateway socket's two-character tokens know no hash refusal.
    ScriptedRelay relay("#!");
    // Read as a pair, "#!" is just an unknown answer, hence the general -2.
    EXPECT_EQ(runRelayHandshake(relay, block, nullptr), -2);
}

TEST(RelayHandshakeTest, StoppedCallerEndsWithoutCode)
{
    ScriptedRelay relay("NO");
    relay.stop = true;
    // The answer "NO" would give -2 if it were judged; a stopped caller gets 0 instead.
    EXPECT_EQ(runRelayHandshake(relay, QByteArray(RelayBlockSize, '0'), nullptr), 0);
}
