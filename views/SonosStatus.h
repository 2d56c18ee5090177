#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The vocabulary the gateway speaks about the Sonos players it bridges: the two status
// documents of a player ("sonosbas-" and "sonosext-" + udn, Base64 text of a UTF-8 JSON
// object), their keys, the seven-character state string and the command writes whose group
// text names the player and the command. Plain data and functions; no widgets.

// The status keys of a player.
QString sonosBasicKey(const QString &udn);
QString sonosExtendedKey(const QString &udn);

// The text of a status value: Base64 (standard alphabet, "=" padding) of UTF-8. Empty for an
// empty value and for anything that is not Base64 of valid UTF-8.
QString decodeSonosValue(const QString &value);
// An extended document holds the key "ext" (in double quotes, followed by a colon).
bool isExtendedSonosDocument(const QString &text);
// A text line as shown: every "&quot;" becomes a double quote.
QString unquoteSonosText(const QString &text);

// A favourite or playlist of the extended document ("plinfo").
struct SonosFavourite
{
    enum Icon { NoIcon = 0, Favourite = 1, Playlist = 2 };
    QString name;
    int icon = NoIcon;
    QString com;
    QString iid;
};

// A room that can play with the player ("grinfo").
struct SonosRoom
{
    QString name;
    QString deviceId;
    bool inGroup = false;
    bool muted = false;
    int volume = 0;
};

// One list of the extended document: absent (a basic document), or present and read up to
// its end or up to the first element that lacks a key (complete false).
template <class Item> struct SonosList
{
    bool present = false;
    bool complete = true;
    QList<Item> items;
};

// One status document. Keys are read by dotted path ("meta.tx1"); a key that is missing or
// of another type reads as none, and the readers stop there.
class SonosDocument
{
public:
    // None when the text does not parse as a JSON object.
    static std::optional<SonosDocument> parse(const QString &text);

    std::optional<QString> text(const QString &path) const;
    // A JSON number that is a whole signed 32-bit value.
    std::optional<int> integer(const QString &path) const;
    std::optional<bool> boolean(const QString &path) const;
    // "base.online" read so that it cannot fail: absent or not a boolean counts as online.
    bool online() const;
    // "plinfo" and "grinfo" of "ext".
    SonosList<SonosFavourite> favourites() const;
    SonosList<SonosRoom> rooms() const;

private:
    QJsonValue value(const QString &path) const;

    QJsonObject m_root;
};

// The first text line of the cell and the compact control: "meta.tx1", when empty
// "meta.tx2", when that is empty "meta.tx3" (quotes restored). None when a key that had to be
// read is missing.
std::optional<QString> sonosTrackText(const SonosDocument &doc);

// The two text lines of the full-screen player: all three of "meta.tx1", "meta.tx3" and
// "meta.tx2" are read (none when one is missing); the first line is the first non-empty of
// them in that order, the second the next non-empty one after it.
struct SonosTextLines
{
    QString first;
    QString second;
};
std::optional<SonosTextLines> sonosTextLines(const SonosDocument &doc);

// The seven-character state string ("base.status"); none for a shorter text.
struct SonosStateString
{
    enum class Shuffle { Unavailable, Off, On };
    enum class Repeat { Unavailable, Off, All, One };
    bool playing = false;
    bool canPrev = false;
    bool canNext = false;
    Shuffle shuffle = Shuffle::Unavailable;
    Repeat repeat = Repeat::Unavailable;
    bool canSeek = false;
};
std::optional<SonosStateString> readSonosStateString(const QString &text);

// The command words; each starts with the section sign.
namespace SonosWord {
extern const QString Play, Pause, Previous, Next, Mute, Unmute, Volume, Shuffle, Repeat, Seek,
    AddToGroup, RemoveFromGroup, DeviceMute, DeviceUnmute, DeviceVolume;
}

// One value write to the gateway (sent with an empty datapoint type).
struct SonosCommand
{
    QString group;
    QString value;
    bool operator==(const SonosCommand &) const = default;
};

// "execcommandSONOS" + udn + word, value "x" unless given.
SonosCommand sonosCommand(const QString &udn, const QString &word,
                          const QString &value = QStringLiteral("x"));
// Plays a favourite or playlist: the word is "§" + com + iid + "X".
SonosCommand sonosFavouriteCommand(const QString &udn, const QString &com, const QString &iid);
// Adds a room to the player's group or removes it: the room's id follows the word.
SonosCommand sonosGroupCommand(const QString &udn, bool add, const QString &deviceId);

// "m:ss", or "h:mm:ss" from one hour on; negative times read as 0.
QString sonosTimeText(qint64 ms);
// The elapsed part of the seek bar, 0 to 1; 0 for an item without length.
double sonosSeekFraction(qint64 position, qint64 length);
// The position a release at x of a bar width wide asks for (rounded, halves to even).
qint64 sonosSeekTarget(double x, double width, qint64 length);
