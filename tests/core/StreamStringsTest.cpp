/*
 * Checks the byte layout that WriteStringToStream produces and ReadStringFromStream takes back: a
 * four-byte little-endian count of UTF-16 units, then the units. Damaged input has to end in
 * StreamReadError.
 */
#include "core/StreamStrings.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

TEST(StreamStringsTest, RoundTripInTheSettingsForm)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Two characters give a count of 2 and four bytes of text; the empty string adds just its zero
    // count, 12 bytes in all.
    WriteStringToStream("A\u00e9", buffer);
    WriteStringToStream("", buffer);
    buffer.close();
    EXPECT_EQ(bytes, QByteArray("\x02\x00\x00\x00"
                                "A\x00\xe9\x00"
                                "\x00\x00\x00\x00",
                                12));

    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadStringFromStream(buffer), "A\u00e9");
    EXPECT_EQ(ReadStringFromStream(buffer), "");
    // At the end of the data a missing count throws; it does not pass for an empty string.
    EXPECT_THROW(ReadStringFromStream(buffer), StreamReadError);
}

TEST(StreamStringsTest, TruncatedOrHostileCountsThrow)
{
    const QByteArray cases[] = {
        QByteArray("\x02\x00", 2), // count cut short
        QByteArray("\x02\x00\x00\x00"
                   "A\x00",
                   6),                     // text cut short
        QByteArray("\xff\xff\xff\x7f", 4), // huge count
        QByteArray("\xff\xff\xff\xff", 4), // negative count
    };
    for (const QByteArray &bytes : cases) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadStringFromStream(buffer), StreamReadError) << bytes.toHex().constData();
    }
}

} // namespace
