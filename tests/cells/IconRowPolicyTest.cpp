/*
 * Checks the parsing and number rules behind an icon row: status rules that select an icon, option
 * keys, picture texts, action values and pulse times. The functions work on plain text and
 * numbers, so no cell or gateway is needed. Malformed text yields an empty optional, while odd
 * numbers inside a well-formed rule still give an answer.
 */
#include "cells/IconRowPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(IconRowPolicyTest, StatusRulesCompare)
{
    struct Row
    {
        const char *rule;
        const char *value;
        int expected; // 1 selected, 0 deselected, -1 no answer
    };
    // A rule reads key, comparison, number, type. A decimal comma counts as a point, text that is
    // no number counts as 0, and an unknown comparison such as "xx" selects. Type "s" gives no
    // answer.
    const Row rows[] = {
        {"78-gt-20.5-f", "21", 1},      {"78-gt-20.5-f", "20.5", 0}, {"78-gt-20.5-f", "20,6", 1},
        {"78-lt-3-i", "2", 1},          {"78-lt-3-i", "3", 0},       {"78-eq-3-i", "3", 1},
        {"78-ne-3-i", "4", 1},          {"78-ne-3-i", "3", 0},       {"78-xx-3-i", "-7", 1},
        {"78-eq-0-i", "nonsense", 1},   {"78-eq-1-s", "1", -1},      {"78-eq-x-i", "0", 1},
        {"78-eq-1-i", "99999999999", 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.rule) + " " + r.value);
        const auto rule = parseRowStatusRule(QLatin1String(r.rule));
        ASSERT_TRUE(rule);
        const std::optional<bool> selected = rule->selects(QLatin1String(r.value));
        EXPECT_EQ(selected ? int(*selected) : -1, r.expected);
    }
    EXPECT_FALSE(parseRowStatusRule(QStringLiteral("78-eq-1")));
}

TEST(IconRowPolicyTest, KeysPicturesActionValuesAndPulseTimes)
{
    const auto key = parseRowIconKey(QStringLiteral("icon2slgr"));
    ASSERT_TRUE(key);
    // The key must begin with a lower-case "icon" and an ASCII digit; the rest is the sub key.
    EXPECT_EQ(key->index, 2);
    EXPECT_EQ(key->subKey, QStringLiteral("slgr"));
    EXPECT_FALSE(parseRowIconKey(QStringLiteral("iconAslgr")));
    EXPECT_FALSE(parseRowIconKey(QStringLiteral("Icon2slgr")));
    EXPECT_FALSE(parseRowIconKey(QStringLiteral("nroficons")));
    EXPECT_FALSE(parseRowIconKey(QString::fromUtf8("icon\u0663slgr"))); // an Arabic-Indic 3

    const auto picture = parseRowIconPicture(QStringLiteral("475-x-1"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->icon, 475);
    // A picture id that is no number becomes -1 and does not spoil the rest.
    EXPECT_EQ(picture->imageId, -1);
    EXPECT_TRUE(picture->inverted);
    EXPECT_FALSE(parseRowIconPicture(QStringLiteral("475-0")));

    EXPECT_EQ(rowActionNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(rowActionNumber(QStringLiteral(" -3 ")), -3);
    EXPECT_FALSE(rowActionNumber(QStringLiteral("$1F")));
    EXPECT_FALSE(rowActionNumber(QStringLiteral("7a")));
    EXPECT_FALSE(rowActionNumber(QStringLiteral("99999999999")));

    // Seconds become milliseconds. Anything below one second counts as one, and the largest int is
    // held at one day.
    EXPECT_EQ(rowPulseMs(2), 2000);
    EXPECT_EQ(rowPulseMs(-1), 1000);
    EXPECT_EQ(rowPulseMs(0), 1000);
    EXPECT_EQ(rowPulseMs(2147483647), 86400000);
}

} // namespace
