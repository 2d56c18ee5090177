/*
 * Simulates music players whose state lives in one map keyed by udn. Reading a status document
 * makes the player on first use with default settings; commands change only players that already
 * exist, so a player has to be read once before it follows them. Each document is built anew from
 * the player's state and the fixed track table, so a command shows in the next reading.
 */
#include "gateway/DemoSonos.h"

#include "core/Localisation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Track
{
    const char *title, *album, *artist;
    int lengthMs;
};

constexpr Track tracks[] = {
    {"Blue in Green", "Kind of Blue", "Miles Davis", 337000},
    {"Take Five", "Time Out", "The Dave Brubeck Quartet", 324000},
    {"Naima", "Giant Steps", "John Coltrane", 261000},
};
constexpr int trackCount = int(std::size(tracks));

// Seven characters whose positions carry the meaning: playing at index 0, shuffle at 3, repeat at
// 4, the rest constant. Playing with shuffle off and repeat all gives "XxxxX-x".
QString statusString(bool playing, bool shuffle, int repeat)
{
    const char repeats[] = {'x', 'X', '1'};
    return QString(QLatin1Char(playing ? 'X' : '-')) + QStringLiteral("xx") +
           QLatin1Char(shuffle ? 'X' : 'x') + QLatin1Char(repeats[qBound(0, repeat, 2)]) +
           QStringLiteral("-x");
}

} // namespace

std::optional<QString> DemoSonos::status(const QString &key)
{
    // "sonosext-" or "sonosbas-" and the player (read by hand: the demo's first page asks at
    // start).
    const QString udn = key.mid(9);
    // Both prefixes are nine characters long, which the cut above relies on. A bare prefix is
    // refused here, before the map would make a player with an empty udn.
    if ((!key.startsWith(QLatin1String("sonosext-")) &&
         !key.startsWith(QLatin1String("sonosbas-"))) ||
        udn.isEmpty())
        return std::nullopt;
    // The lookup inserts a missing player; this is what lets command act on it later.
    const Player &p = m_players[udn];
    const Track &t = tracks[p.track % trackCount];
    // The position does not advance: it is a third of the length at every reading, 112333 of
    // 337000 ms for the first track.
    const QJsonObject meta{{"tx1", QLatin1String(t.title)},
                           {"tx2", QLatin1String(t.album)},
                           {"tx3", QLatin1String(t.artist)},
                           {"img", QString()},
                           {"curpos", t.lengthMs / 3},
                           {"duration", t.lengthMs},
                           {"group_name", Translate(QStringLiteral("DM Sonos living room"))}};
    const QJsonObject base{{"status", statusString(p.playing, p.shuffle, p.repeat)},
                           {"online", true},
                           {"muted", p.muted},
                           {"volume", p.volume}};
    QJsonObject doc{{"meta", meta}, {"base", base}};
    if (key.startsWith(QLatin1String("sonosext-"))) {
        const QJsonArray favourites{
            QJsonObject{{"icon", "fav"},
                        {"name", Translate(QStringLiteral("DM Jazz classics"))},
                        {"iid", "1"},
                        {"com", "FAV"}},
            QJsonObject{{"icon", "fav"},
                        {"name", "Radio &quot;Swiss Jazz&quot;"},
                        {"iid", "2"},
                        {"com", "FAV"}},
            QJsonObject{{"icon", "pl"},
                        {"name", Translate(QStringLiteral("DM Sunday morning"))},
                        {"iid", "3"},
                        {"com", "PL"}}};
        // The first room is the player asked for, so it mirrors that player's volume and mute; of
        // the other two, only the kitchen's membership can change.
        const QJsonArray rooms{
            QJsonObject{{"device_name", Translate(QStringLiteral("DM Sonos living room"))},
                        {"device_id", udn},
                        {"inc", true},
                        {"device_mute", p.muted},
                        {"device_volume", p.volume}},
            QJsonObject{{"device_name", Translate(QStringLiteral("DM Sonos kitchen"))},
                        {"device_id", "RINCON_DEMO_KITCHEN"},
                        {"inc", p.kitchenInGroup},
                        {"device_mute", false},
                        {"device_volume", 25}},
            QJsonObject{{"device_name", Translate(QStringLiteral("DM Sonos terrace"))},
                        {"device_id", "RINCON_DEMO_TERRACE"},
                        {"inc", false},
                        {"device_mute", false},
                        {"device_volume", 40}}};
        doc.insert(QStringLiteral("ext"), QJsonObject{{"plinfo", favourites}, {"grinfo", rooms}});
    }
    return QString::fromLatin1(QJsonDocument(doc).toJson(QJsonDocument::Compact).toBase64());
}

bool DemoSonos::command(const QString &group, const QString &value)
{
    static const QString prefix = QStringLiteral("execcommandSONOS");
    const int section = group.indexOf(QChar(0x00A7));
    if (!group.startsWith(prefix) || section < 0)
        return false;
    // The prefix has 16 characters, so with a udn of three the section sign is at 19 and mid(16,
    // 3) cuts out the udn.
    const QString udn = group.mid(prefix.size(), section - prefix.size());
    const QString word = group.mid(section + 1);
    // count does not insert, unlike the lookup below, so commands to unknown udns leave no players
    // behind.
    if (!m_players.count(udn))
        return true; // a room's own command: nothing shows it
    Player &p = m_players[udn];
    // PLAY, MUTE and their opposites set a state instead of toggling it, so a repeat does no harm.
    // The volume is held within 0 to 100, and the track wraps: NEXT from 2 gives 0, PREVIOUS from
    // 0 gives (0 + 3 - 1) % 3 = 2.
    if (word == QLatin1String("PLAY") || word == QLatin1String("PAUSE"))
        p.playing = word == QLatin1String("PLAY");
    else if (word == QLatin1String("MUTE") || word == QLatin1String("UNMUTE"))
        p.muted = word == QLatin1String("MUTE");
    else if (word == QLatin1String("SVOLUME"))
        p.volume = qBound(0, value.toInt(), 100);
    else if (word == QLatin1String("SHUFFLE"))
        p.shuffle = value == QLatin1String("Shuffle");
    else if (word == QLatin1String("REPEAT"))
        p.repeat = value == QLatin1String("Repeat all")   ? 1
                   : value == QLatin1String("Repeat one") ? 2
                                                          : 0;
    else if (word == QLatin1String("NEXT"))
        p.track = (p.track + 1) % trackCount;
    else if (word == QLatin1String("PREVIOUS"))
        p.track = (p.track + trackCount - 1) % trackCount;
    else if (word.startsWith(QLatin1String("ADDDEVICETOMYGROUP")) ||
             word.startsWith(QLatin1String("REMOVEDEVICEFROMMYGROUP")))
        p.kitchenInGroup =
            word.startsWith(QLatin1String("ADD")) && word.endsWith(QLatin1String("KITCHEN"));
    return true;
}
