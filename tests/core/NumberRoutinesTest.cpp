#include "core/NumberRoutines.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Number routines must not depend on the user's locale: run them under one
// with a decimal comma.
class NumberRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

struct FloatCase
{
    const char *text;
    double expected;
};

TEST_F(NumberRoutinesTest, FloatSafeReadsEitherSeparatorAndFallsBackToDefault)
{
    const FloatCase cases[] = {
        {" 3,25 ", 3.25}, {"3.25", 3.25}, {"-0.5", -0.5},    {"1e3", 1000.0}, {"\t7\r\n", 7.0},
        {"abc", 99.0},    {"", 99.0},     {"1.000,5", 99.0}, {"12abc", 99.0}, {"nan", 99.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatSafe(QString::fromUtf8(c.text), 99.0), c.expected) << c.text;
}

TEST_F(NumberRoutinesTest, FloatAnySepThrowsOnBadText)
{
    EXPECT_DOUBLE_EQ(StrToFloatAnySep(" 2,5"), 2.5);
    EXPECT_THROW(StrToFloatAnySep("2,5x"), ConversionError);
}

// Plain decimals take a shorter way than other texts; both must read every text to the very
// same double as the C locale's reader, or refuse it as it does.
TEST_F(NumberRoutinesTest, FloatAnySepReadsPlainDecimalsBitForBitAsTheLocaleReader)
{
    const char *const texts[] = {
        "0",         "7",          "21",         "-21",        "0.1",       "21.3",
        "2,675",     "-0.125",     "0.30000000000000004",      "999999999999999",
        "9999999999999999",        "123456789012345.6",        "0.000000000000001",
        "1.00000000000001",        "-0",         "-0.0",       "007",       "00.5",
        "5.",        ".5",         "-.5",        "1..2",       "1.2.3",     "1,2.3",
        "+5",        "--5",        "-",          ".",          "1e2",       "0x10",
        "١",    "4 2",        "4 2",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        QString normalised = QString::fromUtf8(text);
        normalised.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double expected = QLocale::c().toDouble(normalised.trimmed(), &ok);
        if (!ok) {
            EXPECT_THROW(StrToFloatAnySep(QString::fromUtf8(text)), ConversionError);
            continue;
        }
        const double read = StrToFloatAnySep(QString::fromUtf8(text));
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " " << expected;
    }
}

struct IntCase
{
    const char *text;
    qint64 expected;
};

TEST_F(NumberRoutinesTest, IntSafeReadsDecimalAndHexAndRejectsTheRest)
{
    const IntCase cases[] = {
        {"", -1},
        {" 42 ", 42},
        {"-17", -17},
        {"+8", 8},
        {"$1F", 31},
        {"0x1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"4.5", -1},
        {"12 3", -1},
        {"x", -1},
        {"$", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"$1FFFFFFFF", -1},
        {"--3", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToIntSafe(QString::fromUtf8(c.text), -1), c.expected) << c.text;
}

TEST_F(NumberRoutinesTest, Int64SafeCoversTheWiderRange)
{
    EXPECT_EQ(StrToInt64Safe("9007199254740993", 0), 9007199254740993LL);
    EXPECT_EQ(StrToInt64Safe("99999999999999999999", 5), 5);
}

// Component ids go up to 2^64 - 1 and keep every digit; what is not such a number is none,
// never a neighbouring id or 0.
TEST_F(NumberRoutinesTest, ComponentIdsAreReadInFullOrNotAtAll)
{
    const struct
    {
        const char *text;
        std::optional<quint64> id;
    } cases[] = {
        {"0", 0},
        {"844424930131973", 844424930131973ULL},
        {"9007199254740993", 9007199254740993ULL},         // 2^53 + 1: a double would lose the 1
        {"9223372036854775808", 9223372036854775808ULL},   // 2^63
        {"18446744073709551615", 18446744073709551615ULL}, // 2^64 - 1
        {" 42\t", 42},
        {"007", 7},
        {"18446744073709551616", std::nullopt}, // 2^64
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {"+5", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"\u0661", std::nullopt}, // an Arabic-Indic one
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComponentIdOf(QString::fromUtf8(c.text)), c.id) << c.text;
}

TEST_F(NumberRoutinesTest, FloatToStrDotAlwaysUsesAPoint)
{
    EXPECT_EQ(FloatToStrDot(0.1), "0.1");
    EXPECT_EQ(FloatToStrDot(100), "100");
    EXPECT_EQ(FloatToStrDot(21.5), "21.5");
    EXPECT_EQ(FloatToStrDot(-3.125), "-3.125");
    // Whole numbers as the general conversion writes them.
    for (const double whole : {0.0, -0.0, 7.0, -42.0, 999999999999999.0, 1e15, -1e15, 1e300})
        EXPECT_EQ(FloatToStrDot(whole), QString::number(whole, 'g', 15)) << whole;
}

} // namespace
