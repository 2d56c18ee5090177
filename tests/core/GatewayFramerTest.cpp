/*
 * Checks how a byte stream from the gateway is cut into blocks and readiness events. A block ends
 * at a marker, and the word NEXTCOMMAND counts as readiness only when it follows one. The framer
 * keeps unfinished bytes between calls to feed, so the tests cut the same stream at awkward places
 * and expect the same events. Other tests pin the size held back and the cap on an unfinished
 * block.
 */
#include "core/GatewayFramer.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QString>

namespace {

// The literal is split because a hex escape takes in every hex digit that follows: "\xA7E" would
// run on into the E of ENDRESULT. The section sign is two bytes in UTF-8, which makes the marker
// 13 bytes long.
const QByteArray marker = QByteArrayLiteral("\xC2\xA7"
                                            "ENDRESULT\xC2\xA7");

// Feeds the chunks and writes the events as text: "[block]" or "READY".
QStringList frame(const QList<QByteArray> &chunks)
{
    // A new framer for each call, so bytes left over from one case cannot reach the next.
    GatewayFramer framer;
    QStringList seen;
    for (const QByteArray &chunk : chunks) {
        for (const GatewayFramer::Event &e : framer.feed(chunk))
            seen << (e.kind == GatewayFramer::Event::Ready
                         ? QStringLiteral("READY")
                         : QLatin1Char('[') + QString::fromUtf8(e.block) + QLatin1Char(']'));
    }
    return seen;
}

} // namespace

TEST(GatewayFramerTest, BlocksAndReadiness)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> chunks;
        QStringList events;
    };
    const QByteArray all = "#S a I 1\n" + marker + "NEXTCOMMAND";
    // The cuts fall inside the two-byte section signs. The data before the marker is 9 bytes, so
    // left(10) ends after the first byte of the opening sign; ENDRESULT is 9 bytes, so indexOf +
    // 10 ends after the first byte of the closing one. In the last case the ready word is taken
    // off first, and "HTTP" begins the next block.
    const Case cases[] = {
        {"start of a persistent connection", {marker + "NEXTCOMMAND"}, {"[]", "READY"}},
        {"one read", {all}, {"[#S a I 1\n]", "READY"}},
        {"section sign split inside its bytes",
         {all.left(10), all.mid(10)},
         {"[#S a I 1\n]", "READY"}},
        {"split in the closing section sign",
         {all.left(all.indexOf("ENDRESULT") + 10), all.mid(all.indexOf("ENDRESULT") + 10)},
         {"[#S a I 1\n]", "READY"}},
        {"ready word in a later read", {"x" + marker, "NEXT", "COMMAND"}, {"[x]", "READY"}},
        {"extra section sign dropped",
         {"x" + marker + "\xC2", "\xA7NEXTCOMMAND"},
         {"[x]", "READY"}},
        {"ready without a marker is data", {"NEXTCOMMAND"}, {}},
        {"two blocks in one read", {"a" + marker + "b" + marker}, {"[a]", "[b]"}},
        {"next block right after the marker", {"a" + marker + "#b" + marker}, {"[a]", "[#b]"}},
        {"ready word then more data",
         {"a" + marker + "NEXTCOMMANDHTTP" + marker},
         {"[a]", "READY", "[HTTP]"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frame(c.chunks), c.events) << c.name;

    // The hardest split: one byte per read, so the marker and the ready word must both be
    // recognised from held bytes.
    QList<QByteArray> bytes;
    for (char b : all)
        bytes << QByteArray(1, b);
    EXPECT_EQ(frame(bytes), (QStringList{"[#S a I 1\n]", "READY"}));
}

TEST(GatewayFramerTest, HoldsAnIncompleteBlock)
{
    GatewayFramer framer;
    EXPECT_TRUE(framer.feed("HTTP/1.1 200 OK\r\n\r\nhalf").isEmpty());
    // 15 bytes of status line, 4 of line ends and 4 of "half" make 23. The marker alone then
    // releases the block, without waiting for a ready word.
    EXPECT_EQ(framer.pendingSize(), 23);
    EXPECT_EQ(framer.feed(marker).size(), 1);
    EXPECT_EQ(framer.pendingSize(), 0);
}

// A block that never ends is refused once it passes the cap; the blocks before it come out.
TEST(GatewayFramerTest, ABlockPastTheCapOverflows)
{
    GatewayFramer framer(64);
    // The cap applies to the unfinished block, not to the read: this one is 74 bytes, but "a" and
    // its marker are taken out and 60 remain. Four more reach 64, which is allowed, and the next
    // byte overflows.
    EXPECT_EQ(framer.feed("a" + marker + QByteArray(60, 'x')).size(), 1);
    EXPECT_FALSE(framer.overflowed());
    EXPECT_TRUE(framer.feed(QByteArray(4, 'x')).isEmpty());
    EXPECT_FALSE(framer.overflowed()) << "64 bytes are allowed";
    EXPECT_TRUE(framer.feed("x").isEmpty());
    EXPECT_TRUE(framer.overflowed());
    EXPECT_TRUE(framer.feed(marker).isEmpty()) << "nothing is framed after an overflow";
}

// A long block in small reads, its marker split over the last two: every block whole, and
// what was taken is not held.
TEST(GatewayFramerTest, LongBlocksInSmallReads)
{
    GatewayFramer framer;
    const QByteArray body(100000, 'v');
    const QByteArray stream = body + marker + "NEXTCOMMAND" + body + marker;
    QList<GatewayFramer::Event> events;
    // Reads of 7 bytes do not line up with the blocks. The first marker starts at offset 100000,
    // inside the read that began at 99995, and its 13 bytes are spread over three reads. mid
    // shortens the last read to what is left.
    for (qsizetype at = 0; at < stream.size(); at += 7)
        events += framer.feed(stream.mid(at, 7));
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].block, body);
    EXPECT_EQ(events[1].kind, GatewayFramer::Event::Ready);
    EXPECT_EQ(events[2].block, body);
    EXPECT_EQ(framer.pendingSize(), 0);
}
