/*
 * Tables of input and expected output pin down how a delimited text is cut into items and how a
 * key's value is looked up in such a text.
 */
#include "core/OptionStrings.h"

#include <gtest/gtest.h>

namespace {

// Empty text gives no items, yet a delimiter at either end adds an empty one. A closing quote ends
// its item, so "ab"cd gives two.
TEST(SplitDelimitedTest, CutsAtEveryDelimiterAndReadsQuotedItems)
{
    struct Case
    {
        QString text;
        QStringList items;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a b, c", {"a b", " c"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"\"ab\",", {"ab", ""}},
        {"\"open", {"open"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitDelimited(QLatin1Char(','), c.text), c.items) << c.text.toStdString();
}

// Blanks belong to the key, so " a=1" holds no "a". A second equals sign ends the value: a=x=y
// gives x.
TEST(GetOptionValueTest, LastMatchingKeyWinsAndKeysIgnoreCase)
{
    struct Case
    {
        QString options, key, value;
        bool found;
    };
    const Case cases[] = {
        {"a=1,b=2,a=3", "A", "3", true},
        {"a=1,b=2,a=3", "c", "", false},
        {"a=x=y", "a", "x", true},
        {" a=1", "a", "", false},
        {"a=", "a", "", true},
        {"", "a", "", false},
        {"min=0,max=100", "max", "100", true},
        {"\"Unit=a,b\",x=1", "unit", "a,b", true},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected answer, so a lookup that leaves it unwritten
        // fails.
        bool found = !c.found;
        EXPECT_EQ(GetOptionValue(c.options, c.key, &found), c.value) << c.options.toStdString();
        EXPECT_EQ(found, c.found) << c.options.toStdString();
    }
}

TEST(GetOptionValueTest, OtherSeparators)
{
    bool found = false;
    EXPECT_EQ(GetOptionValueEx("a:1;b:2", "b", &found, QLatin1Char(';'), QLatin1Char(':')), "2");
    EXPECT_TRUE(found);
}

} // namespace
