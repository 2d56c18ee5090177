/*
 * Checks the text helpers for URL encoding, marker search, XML unescaping, decimal commas, hex and
 * random letters with fixed inputs, including missing markers and malformed digits.
 */
#include "core/TextRoutines.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(TextRoutinesTest, UrlEncode)
{
    // The escapes stand for UTF-8 bytes, so one ü becomes two of them.
    EXPECT_EQ(UrlEncode(QString::fromUtf8("a b&\xC3\xBC")), "a+b%26%C3%BC");
    EXPECT_EQ(UrlEncode("A-z_0.9~!'()*"), "A-z_0.9~!'()*");
    EXPECT_EQ(UrlEncode("=/?"), "%3D%2F%3F");
}

TEST(TextRoutinesTest, MarkersCutTheRightPiece)
{
    EXPECT_EQ(TextBetween("<id>12</id>", "<id>", "</id>"), "12");
    // The end marker counts only after the start marker; the earlier one is passed over.
    EXPECT_EQ(TextBetween("</id><id>5</id>", "<id>", "</id>"), "5");
    EXPECT_EQ(TextBetween("<id>12", "<id>", "</id>"), "");
    EXPECT_EQ(TextBetween("12</id>", "<id>", "</id>"), "");
    EXPECT_EQ(TextAfter("a</id>bc", "</id>"), "bc");
    EXPECT_EQ(TextAfter("abc", "</id>"), "");
}

TEST(TextRoutinesTest, XmlUnescapeReplacesTheAmpersandLast)
{
    // Replacing &amp; first would give &lt; and then <, unescaping the text twice.
    EXPECT_EQ(XmlUnescape("&amp;lt;"), "&lt;");
    EXPECT_EQ(XmlUnescape("&LT;b&Gt; &quot;x&apos;"), "<b> \"x'");
}

TEST(TextRoutinesTest, FValueDotToCommaChangesTheFirstDotAfterEachMarker)
{
    EXPECT_EQ(FValueDotToComma("<a>1.5</a><fvalue>2.5</fvalue><fvalue>3.25</fvalue>"),
              "<a>1.5</a><fvalue>2,5</fvalue><fvalue>3,25</fvalue>");
    // A value without a dot lets the search run on, so the next dot changes even outside the
    // element.
    EXPECT_EQ(FValueDotToComma("<fvalue>2</fvalue><x>1.5</x>"), "<fvalue>2</fvalue><x>1,5</x>");
}

TEST(TextRoutinesTest, HexConversions)
{
    EXPECT_EQ(HexToText("48656c6C6F"), "Hello");
    EXPECT_EQ(HexToText("C3BC"), QString::fromUtf8("\xC3\xBC"));
    EXPECT_EQ(HexToText("414"), "A");    // odd last digit ignored
    EXPECT_EQ(HexToText("41zz42"), "A"); // stops at the first pair that is not hex
    EXPECT_EQ(ByteToHexPair(0x0A), "0A");
    EXPECT_EQ(ByteToHexPair(0xFF), "FF");
    EXPECT_EQ(HexPairToByte(QLatin1Char('7'), QLatin1Char('F')), 0x7F);
}

TEST(TextRoutinesTest, RandomLettersAreLettersAndVary)
{
    const QRegularExpression onlyLetters("^[a-zA-Z]{16}$");
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString letters = RandomLetters(16);
        EXPECT_TRUE(onlyLetters.match(letters).hasMatch()) << letters.toStdString();
        seen.insert(letters);
    }
    // With 52 letters and 16 places, a repeat within 20 draws is practically impossible.
    EXPECT_EQ(seen.size(), 20);
}

} // namespace
