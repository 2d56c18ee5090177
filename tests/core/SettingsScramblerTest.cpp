/*
 * Checks that text scrambled with a 16-bit key into upper-case hex comes back unchanged with the
 * same key, and that damaged hex gives an empty text.
 */
#include "core/SettingsScrambler.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(SettingsScramblerTest, RoundTripsEveryTextUnderEveryKey)
{
    // Covers the empty text, separators, characters of two and three UTF-8 bytes, and a long run
    // of one letter.
    const QString texts[] = {"", "admin", "p@ss word;,=", "Zürich ☃ 東京", QString(300, 'x')};
    const quint16 keys[] = {0, 1, 0x51C3, 0xFFFF};
    const QRegularExpression upperHex("^[0-9A-F]*$");
    for (const QString &text : texts) {
        for (const quint16 key : keys) {
            const QString scrambled = ScrambleText(text, key);
            // Two digits per UTF-8 byte, not per character: "Zürich" has six letters but seven
            // bytes, so fourteen digits.
            EXPECT_EQ(scrambled.size(), 2 * text.toUtf8().size()) << text.toStdString();
            EXPECT_TRUE(upperHex.match(scrambled).hasMatch()) << scrambled.toStdString();
            EXPECT_EQ(UnscrambleText(scrambled, key), text);
            EXPECT_EQ(UnscrambleText(scrambled.toLower(), key), text);
        }
    }
}

TEST(SettingsScramblerTest, KnownValuesAndKeysMatter)
{
    // Stored settings files depend on these staying put.
    EXPECT_EQ(ScrambleText("admin", 0x51C3), "308E11DDDF");
    EXPECT_EQ(ScrambleText("Zürich", 0x2E87), "74BE01772DCC89");
    EXPECT_NE(ScrambleText("admin", 0x51C3), ScrambleText("admin", 0x51C4));
    EXPECT_NE(UnscrambleText("308E11DDDF", 0x2E87), "admin");
}

// One digit that is not hexadecimal, even a blank, voids the whole text instead of only its own
// byte.
TEST(SettingsScramblerTest, UnscrambleOfBrokenHex)
{
    struct Case
    {
        const char *hex;
        const char *expected;
    } cases[] = {
        {"", ""},           {"308E11DDDF7", "admin"}, // an odd last digit is ignored
        {"308E11DDDG", ""}, {"zz", ""},
        {"30 8E", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnscrambleText(c.hex, 0x51C3), c.expected) << c.hex;
}
