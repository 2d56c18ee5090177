#include "core/LocalisedNames.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using orvixtest::LanguageScope;

namespace {

struct NameCase
{
    int value;
    const char *expected;
};

void expectNames(QString (*name)(int), std::initializer_list<NameCase> cases)
{
    for (const NameCase &c : cases)
        EXPECT_EQ(name(c.value), QString::fromUtf8(c.expected)) << c.value;
}

} // namespace

TEST(LocalisedNamesTest, ComponentKinds)
{
    LanguageScope english(QStringLiteral("en"));
    expectNames(ComponentTypeName, {{0, "Switch"},
                                    {1, "Dimmer"},
                                    {2, "Send value"},
                                    {3, "Send value"},
                                    {4, "Send value"},
                                    {5, "Color control"},
                                    {-1, "Scenario"},
                                    {-5, "Script"},
                                    {-6, "Start script"},
                                    {-7, "Restart script"},
                                    {-8, "Stop script"},
                                    {31, "HVAC mode"},
                                    {32, "Temperature"},
                                    {36, "Shutter"},
                                    {6, ""},
                                    {-2, ""},
                                    {-3, ""}});
}

TEST(LocalisedNamesTest, HvacModesMonthsAndDays)
{
    LanguageScope english(QStringLiteral("en"));
    expectNames(HvacModeName,
                {{0, "Auto"}, {1, "Comfort"}, {4, "Building protection"}, {5, ""}, {-1, ""}});
    expectNames(ShortMonthName, {{1, "Jan"}, {5, "May"}, {12, "Dec"}, {0, "*"}, {13, "*"}});
    expectNames(ShortDayName, {{1, "Sun"}, {2, "Mon"}, {7, "Sat"}, {0, "*"}, {8, "*"}});
}

TEST(LocalisedNamesTest, SunTimeOffsets)
{
    LanguageScope english(QStringLiteral("en"));
    expectNames(TimeOffsetText, {{128, " +/- 0 mins"},
                                 {8, " -2 hours"},
                                 {68, " -1 hour"},
                                 {188, " +1 hour"},
                                 {248, " +2 hours"},
                                 {98, " -30 mins"},
                                 {158, " +30 mins"},
                                 {0, " -128 mins"},
                                 {129, " +1 mins"}});
}

TEST(LocalisedNamesTest, NamesFollowTheLoadedLanguage)
{
    LanguageScope german(QStringLiteral("de"));
    EXPECT_EQ(ShortMonthName(3), QString::fromUtf8("Mär"));
    EXPECT_EQ(ShortDayName(1), "So");
    EXPECT_EQ(HvacModeName(1), "Komfort");
    EXPECT_EQ(TimeOffsetText(158), " +30 min");
    EXPECT_EQ(TimeOffsetText(248), " +2 h");
}
