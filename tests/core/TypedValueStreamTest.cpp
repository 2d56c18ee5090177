/*
 * Pins the bytes of the typed value stream: a code byte, then for numbers and texts a
 * little-endian value or a length and the characters. The writer is compared with fixed bytes, and
 * texts and lists are read back in the order written. The later tests feed the reader wrong codes,
 * cut streams and random damage, where TypedValueError is the one failure allowed and skipText has
 * to agree with readText.
 */
#include "core/TypedValueStream.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits, so a mistyped digit changes the expected bytes
// instead of raising an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

TEST(TypedValueStreamTest, IntegersTakeTheSmallestCode)
{
    // The limits are signed: 200 would fit an unsigned byte but is above 127, so it takes code 03
    // and two bytes, c8 00; 40000 is above 32767 and takes code 04.
    const std::pair<qint64, const char *> cases[] = {
        {-128, "0280"},         {127, "027f"},         {-129, "037fff"},
        {128, "038000"},        {-32768, "030080"},    {32767, "03ff7f"},
        {-32769, "04ff7fffff"}, {32768, "0400800000"}, {200, "03c800"},
        {-1, "02ff"},           {40000, "04409c0000"}, {0x100000000LL, "130000000001000000"},
    };
    for (const auto &[value, bytes] : cases) {
        TypedValueWriter writer;
        writer.writeInteger(value);
        EXPECT_EQ(writer.bytes(), hex(bytes)) << value;
    }
}

TEST(TypedValueStreamTest, TextsTakeTheirCodeAndReadBack)
{
    const QString umlaut = QStringLiteral("M\u00fchle");
    const QString japanese = QStringLiteral("\u65e5\u672c");
    // One length byte ends at 255, so 256 characters move to code 0c with a four-byte length. Code
    // 14 counts bytes and code 12 counts UTF-16 units: the umlaut text has 5 characters but length
    // 6, the Japanese one length 2 for 4 bytes, where UTF-8 would need 6.
    const std::pair<QString, QByteArray> cases[] = {
        {"v1", hex("06027631")},
        {"", hex("1200000000")},
        {QString(255, 'a'), hex("06ff") + QByteArray(255, 'a')},
        {QString(256, 'a'), hex("1200010000").replace(0, 1, "\x0c") + QByteArray(256, 'a')},
        {umlaut, hex("1406000000") + umlaut.toUtf8()},
        {japanese, hex("1202000000") + QByteArray("\xe5\x65\x2c\x67", 4)},
    };
    for (const auto &[text, bytes] : cases) {
        TypedValueWriter writer;
        writer.writeText(text);
        EXPECT_EQ(writer.bytes(), bytes) << text.toStdString();
        TypedValueReader reader(writer.bytes());
        EXPECT_EQ(reader.readText(), text);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(TypedValueStreamTest, ListsAndBooleansRoundTrip)
{
    TypedValueWriter writer;
    writer.writeListStart();
    writer.writeBoolean(true);
    writer.writeBoolean(false);
    writer.writeInteger(-5);
    writer.writeListEnd();

    TypedValueReader reader(writer.bytes());
    reader.readListStart();
    // endOfList and nextValue only look ahead: the value they saw must still be there for the next
    // read.
    EXPECT_FALSE(reader.endOfList());
    EXPECT_TRUE(reader.readBoolean());
    EXPECT_FALSE(reader.readBoolean());
    EXPECT_EQ(reader.nextValue(), TypedValueCode::Int8);
    EXPECT_EQ(reader.readInteger(), -5);
    EXPECT_TRUE(reader.endOfList());
    reader.readListEnd();
    EXPECT_TRUE(reader.atEnd());
}

TEST(TypedValueStreamTest, WrongCodesAreReadErrors)
{
    TypedValueWriter writer;
    writer.writeText("x");
    writer.writeInteger(0x100000000LL);
    writer.writeInteger(1);
    TypedValueReader reader(writer.bytes());
    EXPECT_THROW(reader.readInteger(), TypedValueError); // a text where an integer is expected
    // The text takes 3 bytes (code, length, character), so mid(3) starts at the 64-bit value;
    // right(2) is the last integer, 02 01. A new reader each time keeps a check independent of
    // where a failed read stopped.
    reader = TypedValueReader(writer.bytes().mid(3));
    EXPECT_THROW(reader.readInteger(), TypedValueError); // 64-bit values are not integers here
    reader = TypedValueReader(writer.bytes().right(2));
    EXPECT_THROW(reader.readText(), TypedValueError);
    reader = TypedValueReader(writer.bytes().right(2));
    EXPECT_THROW(reader.readBoolean(), TypedValueError);
    reader = TypedValueReader(writer.bytes().right(2));
    EXPECT_THROW(reader.readListStart(), TypedValueError);
    EXPECT_THROW(TypedValueReader(QByteArray()).nextValue(), TypedValueError);
}

// Passing over a text must end where reading it ends and fail where reading it fails, for
// every form a text may take in a file and every place the stream may be cut.
TEST(TypedValueStreamTest, SkippingATextChecksItAsReadingDoes)
{
    const QByteArray forms[] = {
        hex("06027631"),                          // short
        hex("0600"),                              // short and empty
        hex("1200000000"),                        // empty
        hex("06ff") + QByteArray(255, 'a'),       // short at its longest
        hex("0c00010000") + QByteArray(256, 'a'), // long
        hex("0c03000000616263"),                  // long but short
        hex("1406000000") + "M\xc3\xbchle",       // UTF-8
        hex("1202000000e5652c67"),                // UTF-16
        hex("12ffffffff"),
        hex("0cffffffff"), // negative lengths
        hex("0201"),
        hex("08"),
        QByteArray(), // no text
    };
    const auto outcome = [](const QByteArray &bytes, auto pass) {
        TypedValueReader reader(bytes);
        try {
            pass(reader);
            return reader.position();
        } catch (const TypedValueError &) {
            return qsizetype(-1);
        }
    };
    for (const QByteArray &form : forms) {
        const QByteArray stream = form + hex("0205"); // a value after it
        // For 06027631 the stream has 6 bytes: lengths 0 to 3 cut the text, 4 ends right behind
        // it, 5 and 6 add part or all of the next value.
        for (qsizetype length = 0; length <= stream.size(); ++length) {
            const QByteArray bytes = stream.left(length);
            const qsizetype read = outcome(bytes, [](TypedValueReader &r) { r.readText(); });
            EXPECT_EQ(outcome(bytes, [](TypedValueReader &r) { r.skipText(); }), read)
                << form.toHex().toStdString() << " cut at " << length;
            if (length == stream.size() && read >= 0)
                EXPECT_EQ(TypedValueReader(bytes, read).readInteger(), 5);
        }
    }
}

// The calls mirror the writes in the test below and must change with them. Without readListEnd a
// stream lacking just its last byte would be read without an error.
void readRecord(TypedValueReader &reader)
{
    reader.readListStart();
    for (int i = 0; i < 3; ++i)
        reader.readText();
    reader.readInteger();
    reader.readBoolean();
    reader.readListEnd();
}

// Every prefix of a valid stream, and streams with random bytes flipped, must end
// in a clean read error or a value: never a crash or a huge allocation.
TEST(TypedValueStreamTest, TruncatedAndDamagedStreamsFailCleanly)
{
    TypedValueWriter writer;
    writer.writeListStart();
    writer.writeText(QStringLiteral("Living room \u00e9"));
    writer.writeText(QString(300, 'b'));
    writer.writeText(QStringLiteral("\u65e5"));
    writer.writeInteger(70000);
    writer.writeBoolean(true);
    writer.writeListEnd();
    const QByteArray valid = writer.bytes();

    for (qsizetype length = 0; length < valid.size(); ++length) {
        TypedValueReader reader(valid.left(length));
        EXPECT_THROW(readRecord(reader), TypedValueError) << length;
    }
    QRandomGenerator random(42);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = valid;
        for (int flips = 0; flips < 3; ++flips)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        TypedValueReader reader(damaged);
        // No throw is demanded, since a changed letter inside a text still gives a valid record.
        // Another kind of exception, such as a failed allocation, is not caught here and fails the
        // test.
        try {
            readRecord(reader);
        } catch (const TypedValueError &) {
        }
    }
}

} // namespace
