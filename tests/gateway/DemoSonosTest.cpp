/*
 * Sends player commands to a DemoSonos and reads the effect back from its status documents, which
 * are JSON in base64. The key's prefix selects the short or the extended document and its ending
 * names the player.
 */
#include "gateway/DemoSonos.h"

#include "support/LanguageScope.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A refused key gives an empty object, so lookups in it yield empty values instead of failing.
QJsonObject document(DemoSonos &sonos, const QString &key)
{
    const auto value = sonos.status(key);
    if (!value)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(value->toLatin1())).object();
}

TEST(DemoSonos, PlayersAnswerTheirDocumentsAndFollowCommands)
{
    DemoSonos sonos;
    const QJsonObject ext = document(sonos, QStringLiteral("sonosext-U1"));
    EXPECT_TRUE(ext.contains("ext"));
    EXPECT_FALSE(document(sonos, QStringLiteral("sonosbas-U1")).contains("ext"));
    EXPECT_EQ(ext["base"]["status"].toString(), QStringLiteral("Xxxxx-x"));
    // Refused are keys with no player, with an unknown prefix, or with text in front of a known
    // one.
    for (const char *other : {"rtc1", "sonosext-", "sonosext", "sonosfoo-U1", "xsonosext-U1"})
        EXPECT_FALSE(sonos.status(QLatin1String(other))) << other;

    // The section sign separates the player's address from the command word that follows it.
    const QString word = QStringLiteral("execcommandSONOSU1") + QChar(0x00A7);
    EXPECT_TRUE(sonos.command(word + "PAUSE", "x"));
    EXPECT_TRUE(sonos.command(word + "SVOLUME", "12"));
    EXPECT_TRUE(sonos.command(word + "REPEAT", "Repeat one"));
    const QJsonObject base = document(sonos, QStringLiteral("sonosbas-U1"))["base"].toObject();
    // PAUSE and REPEAT both show in this one string: together they change its first and fifth
    // characters and leave the rest alone.
    EXPECT_EQ(base["status"].toString(), QStringLiteral("-xxx1-x"));
    EXPECT_EQ(base["volume"].toInt(), 12);
    EXPECT_FALSE(sonos.command(QStringLiteral("1/2/3"), "1"));
}

TEST(DemoSonos, NamesItsRoomsAndFavouritesInTheUsersLanguage)
{
    // The language is set before the object is built, so the names are German whether they are
    // read then or on request.
    orvixtest::LanguageScope german(QStringLiteral("de"));
    DemoSonos sonos;
    const QJsonObject doc = document(sonos, QStringLiteral("sonosext-U1"));
    EXPECT_EQ(doc["meta"]["group_name"].toString(), QStringLiteral("Wohnzimmer"));
    const QJsonObject ext = doc["ext"].toObject();
    EXPECT_EQ(ext["grinfo"][1]["device_name"].toString(), QStringLiteral("Küche"));
    EXPECT_EQ(ext["plinfo"][2]["name"].toString(), QStringLiteral("Sonntagmorgen"));
}

} // namespace
