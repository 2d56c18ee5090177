#include "core/NumberText.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(NumberTextTest, NumberTextsInDotAndCommaLocales)
{
    struct Row
    {
        double value;
        int decimals;
        const char *dot;
    };
    const Row rows[] = {
        {21.5, 2, "21.50"},
        {21.6, 0, "22"},
        {0, 2, "0.00"},
        {0.125, 2, "0.13"}, // halves away from zero
        {-0.125, 2, "-0.13"},
        {2.675, 2, "2.68"},  // the binary 2.67499999... is 2.6750000 to 8 digits
        {-0.001, 2, "0.00"}, // no minus sign on a zero
        {0.006, 2, "0.01"},
        {9.995, 2, "10.00"},
        {99999.995, 2, "100000.00"},
        {1234.56789, 1, "1234.6"},
        {1.23456789, 10, "1.2345679000"}, // 8 significant digits, then zeros
        {12345678.5, 0, "12345679"},
        {12345678, 3, "12345678.000"},
        {123456789, 2, "1.2345679E+8"},
        {99999999.5, 0, "1E+8"},
        {-123456789, 2, "-1.2345679E+8"},
        {21.299999237060547, 2, "21.30"}, // a 32-bit 21.3
        {5, -3, "5"},
        {5, 99, "5.000000000000000"},
        {999.99999, 2, "1000.00"}, // the carry moves the first digit
        {0.005, 2, "0.01"},        // rounds up from beyond the last decimal
        {5e-324, 15, "0.000000000000000"},
        {1.7976931348623157e308, 0, "1.7976931E+308"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.dot);
        EXPECT_EQ(formatValueNumber(r.value, r.decimals, QStringLiteral(".")),
                  QLatin1String(r.dot));
        EXPECT_EQ(formatValueNumber(r.value, r.decimals, QStringLiteral(",")),
                  QString::fromLatin1(r.dot).replace('.', ','));
    }
    EXPECT_TRUE(formatValueNumber(std::numeric_limits<double>::infinity(), 2, ".").isEmpty());
    EXPECT_TRUE(formatValueNumber(std::numeric_limits<double>::quiet_NaN(), 2, ".").isEmpty());
}

// Where its room is short a number gets shorter forms, each shorter than the one before and
// each read as the same number: fewer decimals, then powers of ten with fewer digits.
TEST(NumberTextTest, ShorterFormsReadAsTheSameNumber)
{
    struct Row
    {
        double value;
        int decimals;
        QStringList forms;
    };
    const Row rows[] = {
        {21.5, 1, {"21.5", "22"}},
        {7, 0, {"7"}},
        {0.25, 2, {"0.25", "0.3", "0"}},
        {123456.78, 2, {"123456.78", "123456.8", "123457", "1E+5"}},
        {-98765.4, 1, {"-98765.4", "-98765", "-1E+5"}},
        // The value 1E+308 a free value icon is fed, with factor 0.1 and shift 2.
        {1e308 * 0.1 + 2, 0, {"1E+307"}},
        {1.7976931348623157e308,
         0,
         {"1.7976931E+308", "1.797693E+308", "1.79769E+308", "1.7977E+308", "1.798E+308",
          "1.8E+308", "2E+308"}},
        {99999999.5, 2, {"1E+8"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(numberForms(r.value, r.decimals, QStringLiteral(".")), r.forms);
    }
    EXPECT_EQ(numberForms(21.5, 1, QStringLiteral(",")), (QStringList{"21,5", "22"}));
    EXPECT_TRUE(numberForms(std::numeric_limits<double>::infinity(), 1, ".").isEmpty());
}

} // namespace
