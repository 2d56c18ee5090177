/*
 * Checks how the settings PIN is turned into a salted PBKDF2 text, recognised and compared.
 * HashSettingsPin makes the stored form, SettingsPinForStorage does so only for a PIN still in
 * clear, and SettingsPinMatches checks an entered PIN against it. Hashing and matching need the
 * orvix_tls module, which one test switches off and on again.
 */
#include "core/SettingsPin.h"
#include "core/ProgramModules.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(SettingsPinTest, StoredFormChecksThePinWithoutHoldingIt)
{
    const QString stored = HashSettingsPin(QStringLiteral("4711"));
    EXPECT_TRUE(IsHashedSettingsPin(stored));
    // Searched with the separator behind it, because the hexadecimal salt and hash may hold the
    // digits 4711 by chance.
    EXPECT_FALSE(stored.contains(QStringLiteral("4711$")));
    EXPECT_TRUE(SettingsPinMatches(stored, QStringLiteral("4711")));
    for (const char *wrong : {"4712", "", "47110", " 4711"})
        EXPECT_FALSE(SettingsPinMatches(stored, wrong)) << wrong;
    // Salted: the same PIN never gives the same stored form twice.
    EXPECT_NE(HashSettingsPin(QStringLiteral("4711")), stored);
}

TEST(SettingsPinTest, ClearPinsAreHashedForStorageAndStoredFormsKept)
{
    // An empty PIN stays empty and gets no hash, so the stored text still shows that none is set.
    EXPECT_EQ(HashSettingsPin(QString()), QString());
    EXPECT_EQ(SettingsPinForStorage(QString()), QString());
    const QString hashed = SettingsPinForStorage(QStringLiteral("1234"));
    EXPECT_TRUE(SettingsPinMatches(hashed, QStringLiteral("1234")));
    // Hashing a stored form again would make the hash itself the PIN, and the right PIN would no
    // longer match.
    EXPECT_EQ(SettingsPinForStorage(hashed), hashed);
}

TEST(SettingsPinTest, MalformedOrHostileStoredFormsNeverMatch)
{
    // 32 digits are a 16-byte salt and 64 a 32-byte hash. The pbkdf2 rows each break one part of
    // the form: the count, the salt's length, the letter case or the digest.
    const QString salt(32, QLatin1Char('a'));
    const QString hash(64, QLatin1Char('b'));
    const QString cases[] = {
        QString(),
        QStringLiteral("4711"),
        "pbkdf2-sha256$0$" + salt + "$" + hash,
        "pbkdf2-sha256$9999999$" + salt + "$" + hash, // would stall the check
        "pbkdf2-sha256$1000$" + salt.left(30) + "$" + hash,
        "pbkdf2-sha256$1000$" + salt + "$" + hash.toUpper(),
        "pbkdf2-sha1$1000$" + salt + "$" + hash,
    };
    for (const QString &stored : cases) {
        EXPECT_FALSE(IsHashedSettingsPin(stored)) << stored.toStdString();
        EXPECT_FALSE(SettingsPinMatches(stored, QStringLiteral("4711"))) << stored.toStdString();
    }
}

TEST(SettingsPinTest, AFormStoredEarlierStillMatches)
{
    // Made apart from the program: openssl kdf -keylen 32 -kdfopt digest:SHA256
    // -kdfopt pass:4711 -kdfopt hexsalt:00112233445566778899aabbccddeeff -kdfopt iter:1000 PBKDF2
    const QString stored =
        QStringLiteral("pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$"
                       "4b0d6c5e9f2c4e45fc391901b8bb146ad2a31b25ecfc2da156c87c03c0ceadfc");
    EXPECT_TRUE(SettingsPinMatches(stored, QStringLiteral("4711")));
    EXPECT_FALSE(SettingsPinMatches(stored, QStringLiteral("4710")));
}

TEST(SettingsPinTest, WithoutTheTlsModuleNoPinIsStoredOrAccepted)
{
    // Made while the module is still there, so that the later failure comes from the check and not
    // from a bad stored form.
    const QString stored = HashSettingsPin(QStringLiteral("4711"));
    setProgramModuleMissing(QStringLiteral("orvix_tls"), true);
    EXPECT_THROW(HashSettingsPin(QStringLiteral("4711")), std::runtime_error);
    EXPECT_FALSE(SettingsPinMatches(stored, QStringLiteral("4711")));
    // Comparing two clear texts needs no hashing and goes on working.
    EXPECT_TRUE(SamePinText(QStringLiteral("4711"), QStringLiteral("4711")));
    setProgramModuleMissing(QStringLiteral("orvix_tls"), false);
    EXPECT_TRUE(SettingsPinMatches(stored, QStringLiteral("4711")));
}

} // namespace
