/*
 * Checks the path of a status from the gateway's Base64 value to decoded text, parsed document,
 * and the lines, lists and times shown, and the way back as command texts. Most tests start from
 * the full sample document, take out or change one member and compare the result with that of the
 * whole. A missing or malformed part is reported as no result or as an incomplete list, which the
 * tests keep apart from a value that is present but empty.
 */
#include "views/SonosStatus.h"
#include "views/SonosDocs.h"

#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

TEST(SonosStatus, ValuesDecodeOnlyFromBase64OfUtf8)
{
    struct Case
    {
        // The value as received; text is what it decodes to, with the empty string standing for
        // every failure as well as for empty input.
        QByteArray value;
        QString text;
    };
    const Case cases[] = {
        {QByteArray("{\"a\":\"\xc3\xa9\"}").toBase64(), QString::fromUtf8("{\"a\":\"\xc3\xa9\"}")},
        {"", ""},
        {"not base64!", ""},
        {QByteArray("\xff\xfe{}").toBase64(), ""}, // not UTF-8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(decodeSonosValue(QString::fromLatin1(c.value)), c.text);
    }
}

TEST(SonosStatus, StateStringPositions)
{
    using S = SonosStateString;
    struct Case
    {
        const char *text;
        bool playing, prev, next;
        S::Shuffle shuffle;
        S::Repeat repeat;
        bool seek;
    };
    const Case cases[] = {
        {"Xxxxx-x", true, true, true, S::Shuffle::Off, S::Repeat::Off, true},
        {"-x-XX--", false, true, false, S::Shuffle::On, S::Repeat::All, false},
        {"x--11-x", false, false, false, S::Shuffle::Unavailable, S::Repeat::One, true},
        {"X--x-ZxMORE", true, false, false, S::Shuffle::Off, S::Repeat::Unavailable, true},
    };
    // Positions 0 to 4 are playing, previous, next, shuffle and repeat, and 6 is seek. Playing
    // needs a capital X, while a small x already allows previous, next or seek. For shuffle and
    // repeat x means off and X on or all; only repeat knows 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto state = readSonosStateString(QLatin1String(c.text));
        ASSERT_TRUE(state);
        EXPECT_EQ(state->playing, c.playing);
        EXPECT_EQ(state->canPrev, c.prev);
        EXPECT_EQ(state->canNext, c.next);
        EXPECT_EQ(state->shuffle, c.shuffle);
        EXPECT_EQ(state->repeat, c.repeat);
        EXPECT_EQ(state->canSeek, c.seek);
    }
    // Six characters give no state at all, whereas the longer "X--x-ZxMORE" above is read and its
    // tail ignored.
    EXPECT_FALSE(readSonosStateString(QStringLiteral("Xxxxx-")));
}

TEST(SonosStatus, DocumentKeysAndLists)
{
    const auto doc = SonosDocument::parse(sonosText(sonosDocument()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text(QStringLiteral("meta.group_name")), QStringLiteral("Living room"));
    EXPECT_EQ(doc->integer(QStringLiteral("meta.curpos")), 65000);
    // A text member gives no integer rather than 0, so a caller can tell it from a real zero.
    EXPECT_FALSE(doc->integer(QStringLiteral("meta.tx1")));
    EXPECT_FALSE(doc->text(QStringLiteral("meta.missing")));
    EXPECT_TRUE(doc->online()); // no "base.online"
    const SonosList<SonosFavourite> favourites = doc->favourites();
    ASSERT_TRUE(favourites.present && favourites.complete);
    ASSERT_EQ(favourites.items.size(), 2);
    EXPECT_EQ(favourites.items[0].icon, SonosFavourite::Favourite);
    EXPECT_EQ(favourites.items[1].icon, SonosFavourite::NoIcon);
    ASSERT_EQ(doc->rooms().items.size(), 2);
    EXPECT_EQ(doc->rooms().items[1].deviceId, QStringLiteral("RINCON_A"));

    const auto offline =
        SonosDocument::parse(sonosText(with(sonosDocument(), "base", "online", false)));
    EXPECT_FALSE(offline->online());
    const auto basic = SonosDocument::parse(sonosText(without(sonosDocument(), "ext")));
    EXPECT_FALSE(basic->favourites().present);
    EXPECT_FALSE(basic->rooms().present);
    // Qt's JSON types hand out copies, so the shortened entry has to be written back level by
    // level: entry into list, list into "ext", "ext" into the document.
    QJsonObject damaged = sonosDocument();
    QJsonObject ext = damaged["ext"].toObject();
    QJsonArray list = ext["plinfo"].toArray();
    QJsonObject second = list[1].toObject();
    second.remove("com");
    list[1] = second;
    ext["plinfo"] = list;
    damaged["ext"] = ext;
    const SonosList<SonosFavourite> cut = SonosDocument::parse(sonosText(damaged))->favourites();
    // One entry without "com" leaves the list present but marks it incomplete, unlike the document
    // without "ext", where the list is absent.
    EXPECT_TRUE(cut.present);
    EXPECT_FALSE(cut.complete);

    // Only a JSON object at the top level parses; an array, a bare string, broken text and empty
    // text do not.
    for (const char *text : {"", "[1,2]", "{not json", "\"text\""})
        EXPECT_FALSE(SonosDocument::parse(QLatin1String(text))) << text;
}

TEST(SonosStatus, TextLinesOfTheCellAndThePlayer)
{
    const QJsonObject full = sonosDocument();
    const auto lines = [](const QJsonObject &doc) {
        return sonosTextLines(*SonosDocument::parse(sonosText(doc)));
    };
    const auto track = [](const QJsonObject &doc) {
        return sonosTrackText(*SonosDocument::parse(sonosText(doc)));
    };
    // The sample holds &quot; entities, which must be turned into plain quotes for display.
    EXPECT_EQ(track(full), QStringLiteral("So \"What\""));
    EXPECT_EQ(track(with(full, "meta", "tx1", "")), QStringLiteral("Kind of Blue"));
    // The cell reads "meta.tx2" only after an empty first line.
    EXPECT_EQ(track(without(full, "meta.tx2")), QStringLiteral("So \"What\""));
    EXPECT_FALSE(track(without(with(full, "meta", "tx1", ""), "meta.tx2")));

    // The player prefers tx1, then tx3, then tx2, and needs all three.
    EXPECT_EQ(lines(full)->first, QStringLiteral("So \"What\""));
    EXPECT_EQ(lines(full)->second, QStringLiteral("Miles Davis"));
    const auto noThird = lines(with(full, "meta", "tx3", ""));
    EXPECT_EQ(noThird->second, QStringLiteral("Kind of Blue"));
    const auto onlySecond = lines(with(with(full, "meta", "tx1", ""), "meta", "tx3", ""));
    EXPECT_EQ(onlySecond->first, QStringLiteral("Kind of Blue"));
    // With tx2 moved up to the first line it is not repeated in the second.
    EXPECT_EQ(onlySecond->second, QString());
    // tx1 and tx3 would fill both lines, yet the missing tx2 key alone makes the player's lines
    // fail.
    EXPECT_FALSE(lines(without(full, "meta.tx2")));
}

TEST(SonosStatus, CommandTexts)
{
    const QString s(QChar(0x00A7));
    EXPECT_EQ(sonosCommand("U1", SonosWord::Play),
              (SonosCommand{"execcommandSONOSU1" + s + "PLAY", "x"}));
    EXPECT_EQ(sonosCommand("U1", SonosWord::Volume, "37"),
              (SonosCommand{"execcommandSONOSU1" + s + "SVOLUME", "37"}));
    // The favourite's word is joined from its type, its id and a closing X: "FV", "17", "X".
    EXPECT_EQ(sonosFavouriteCommand("U1", "FV", "17"),
              (SonosCommand{"execcommandSONOSU1" + s + "FV17X", "x"}));
    EXPECT_EQ(sonosGroupCommand("U1", true, "K2"),
              (SonosCommand{"execcommandSONOSU1" + s + "ADDDEVICETOMYGROUPK2", "x"}));
    EXPECT_EQ(sonosGroupCommand("U1", false, "K2").group,
              "execcommandSONOSU1" + s + "REMOVEDEVICEFROMMYGROUPK2");
}

TEST(SonosStatus, TimesAndTheSeekBar)
{
    // Times are in milliseconds and cut to whole seconds: 65000 is 65 s, and 59999 stays at 0:59.
    // Negative times count as zero.
    EXPECT_EQ(sonosTimeText(65000), QStringLiteral("1:05"));
    EXPECT_EQ(sonosTimeText(3723000), QStringLiteral("1:02:03"));
    EXPECT_EQ(sonosTimeText(59999), QStringLiteral("0:59"));
    EXPECT_EQ(sonosTimeText(-5), QStringLiteral("0:00"));
    EXPECT_DOUBLE_EQ(sonosSeekFraction(50, 200), 0.25);
    EXPECT_DOUBLE_EQ(sonosSeekFraction(250, 200), 1.0);
    // An item without length draws an empty bar.
    EXPECT_DOUBLE_EQ(sonosSeekFraction(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(sonosSeekFraction(10, 0), 0.0);
    // Position 50 of a bar 100 wide is half of 200000 ms.
    EXPECT_EQ(sonosSeekTarget(50, 100, 200000), 100000);
    EXPECT_EQ(sonosSeekTarget(1, 4, 2), 0); // 0.5 rounds to even
    EXPECT_EQ(sonosSeekTarget(3, 4, 2), 2); // 1.5 rounds to even
}

} // namespace
