/*
 * Checks which numbered warnings may be shown again and which text each one yields. The first test
 * plays a sequence of claims against one flags object, so each result depends on the claims before
 * it. The others look up texts by number and password length and compare them with the English
 * table in the resources.
 */
#include "core/Localisation.h"
#include "gateway/KanzoWarnings.h"
#include "support/LanguageScope.h"

#include <QFile>
#include <gtest/gtest.h>

using orvixtest::LanguageScope;

namespace {

QHash<QString, QString> stringsFileOf(const QString &code)
{
    // A resource that cannot be opened gives an empty table, so the lookups in the last test fail
    // instead of passing unnoticed.
    QFile file(QStringLiteral(":/languages/LS") + code);
    return file.open(QIODevice::ReadOnly) ? parseStringsFile(file.readAll())
                                          : QHash<QString, QString>{};
}

TEST(KanzoWarningsTest, SharedFlagsShowOnceUnlessForced)
{
    struct Step
    {
        int nr;
        bool force;
        bool shown;
    };
    // Order matters here: 2 uses up the flag it shares with 6, so 6 passes only when forced, and
    // 11 does the same to 12. Number 10 has no such limit, and for 22 even force gives no second
    // showing.
    const Step steps[] = {
        {2, false, true},   {2, false, false}, {2, true, true},    {6, false, false},
        {6, true, true},    {11, false, true}, {12, false, false}, {10, false, true},
        {10, false, true},  {10, false, true}, {22, false, true},  {22, true, false},
        {23, false, false}, {1, false, true},  {3, false, true},   {24, false, true},
    };
    KanzoWarningFlags flags;
    for (const Step &step : steps)
        EXPECT_EQ(flags.claim(step.nr, step.force), step.shown) << step.nr;

    flags.clearOtherWarnings();
    EXPECT_TRUE(flags.claim(2, false));
    EXPECT_TRUE(flags.claim(12, false));
    EXPECT_FALSE(flags.claim(1, false)); // the credentials flag is not cleared by a profile
    flags.reset();
    EXPECT_TRUE(flags.claim(1, false));
    EXPECT_TRUE(flags.claim(22, false));
}

TEST(KanzoWarningsTest, TextsFollowTheNumberAndPasswordLength)
{
    EXPECT_EQ(warningText(1, 5).text, "Password too short.");
    EXPECT_EQ(warningText(1, 6).text, "Username, password or shared key are not valid.");
    EXPECT_EQ(warningText(2, 0).text, "Password too short.");
    EXPECT_EQ(warningText(2, 8).text, "Could not succesfully connect to the device.");
    EXPECT_EQ(warningText(11, 8).text, "orvix Connect Service: Could not find your orvix.");
    EXPECT_TRUE(warningText(21, 8).text.endsWith("(subscription set for other devices)."));
    EXPECT_EQ(warningText(3, 8).kind, WarningKind::LoadProfileQuestion);
    EXPECT_EQ(warningText(24, 8).kind, WarningKind::SimulationChoice);
    EXPECT_EQ(warningText(23, 8).kind, WarningKind::None);
    EXPECT_EQ(warningText(22, 8).text, "BruteForceProtection");
}

TEST(KanzoWarningsTest, EveryWarningTextIsAKeyOfTheEnglishTable)
{
    LanguageScope scope(QStringLiteral("en"));
    const QHash<QString, QString> english = stringsFileOf(QStringLiteral("en"));
    for (int nr = 1; nr <= 30; ++nr) {
        // 0 and 12 lie on either side of the limit between 5 and 6 characters, so both texts of a
        // length-dependent number are checked.
        for (int passwordLength : {0, 12}) {
            const QString text = warningText(nr, passwordLength).text;
            if (!text.isEmpty()) {
                EXPECT_TRUE(english.contains(text.toLower())) << nr << " " << text.toStdString();
            }
        }
    }
    EXPECT_NE(Translate("BruteForceProtection"), "BruteForceProtection");
}

} // namespace
