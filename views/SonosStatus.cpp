/*
 * Translates between the gateway's texts and the types the Sonos views use, keeping no state of
 * its own. Inwards, a decoded text is parsed into a SonosDocument, whose typed getters feed the
 * readers for track lines, favourites and rooms; the state string has its own reader. Outwards,
 * the command builders join a prefix, an id and a word into the name a command is sent under. A
 * value that is missing or of the wrong type generally comes back as none, so callers can tell it
 * from an empty one.
 */
#include "views/SonosStatus.h"

#include "core/TextRoutines.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringConverter>
#include <cmath>
#include <limits>

namespace {

const QString commandPrefix = QStringLiteral("execcommandSONOS");
const QChar section(0x00A7);

QString word(const char *name)
{
    return section + QLatin1String(name);
}

// A missing key and a value that is not a string both give none; an empty string is a valid value.
std::optional<QString> member(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before the cast, since converting a double outside int's range is
    // undefined. 25.0 gives 25, while 25.5 and the string "25" give none.
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// The named list of "ext": absent, or its elements read with read until one fails.
template <class Item, class Read>
SonosList<Item> readList(const QJsonObject &root, const char *name, Read read)
{
    SonosList<Item> list;
    const QJsonValue ext = root.value(QLatin1String("ext"));
    // Returning before present is set lets the caller tell an absent list from an empty one.
    if (!ext.isObject() || !ext.toObject().contains(QLatin1String(name)))
        return list;
    list.present = true;
    const QJsonValue items = ext.toObject().value(QLatin1String(name));
    if (!items.isArray()) {
        list.complete = false;
        return list;
    }
    for (const QJsonValue &element : items.toArray()) {
        // The first element that fails ends the reading, and those before it are kept: with the
        // second of three bad, the list holds one item and complete is false.
        std::optional<Item> item = element.isObject() ? read(element.toObject()) : std::nullopt;
        if (!item) {
            list.complete = false;
            return list;
        }
        list.items.append(*item);
    }
    return list;
}

std::optional<SonosFavourite> readFavourite(const QJsonObject &object)
{
    SonosFavourite item;
    const auto icon = member(object, "icon");
    const auto name = member(object, "name");
    const auto iid = member(object, "iid");
    const auto com = member(object, "com");
    if (!icon || !name || !iid || !com)
        return std::nullopt;
    // An unknown icon does not reject the item; it just leaves the field at its initial value.
    if (*icon == QLatin1String("fav"))
        item.icon = SonosFavourite::Favourite;
    else if (*icon == QLatin1String("pl"))
        item.icon = SonosFavourite::Playlist;
    item.name = *name;
    item.iid = *iid;
    item.com = *com;
    return item;
}

std::optional<SonosRoom> readRoom(const QJsonObject &object)
{
    const auto name = member(object, "device_name");
    const auto id = member(object, "device_id");
    const QJsonValue inc = object.value(QLatin1String("inc"));
    const QJsonValue mute = object.value(QLatin1String("device_mute"));
    const auto volume = wholeNumber(object.value(QLatin1String("device_volume")));
    if (!name || !id || !inc.isBool() || !mute.isBool() || !volume)
        return std::nullopt;
    // The values are matched by position, so the order has to follow SonosRoom's declaration;
    // swapping the two texts or the two flags would still compile.
    return SonosRoom{*name, *id, inc.toBool(), mute.toBool(), *volume};
}

} // namespace

namespace SonosWord {
// These are built at program start, in the order they stand. Static initialisers in other files
// must not use them, as the order between files is not fixed.
const QString Play = word("PLAY");
const QString Pause = word("PAUSE");
const QString Previous = word("PREVIOUS");
const QString Next = word("NEXT");
const QString Mute = word("MUTE");
const QString Unmute = word("UNMUTE");
const QString Volume = word("SVOLUME");
const QString Shuffle = word("SHUFFLE");
const QString Repeat = word("REPEAT");
const QString Seek = word("SEEK");
const QString AddToGroup = word("ADDDEVICETOMYGROUP");
const QString RemoveFromGroup = word("REMOVEDEVICEFROMMYGROUP");
const QString DeviceMute = word("DEVICEMUTE");
const QString DeviceUnmute = word("DEVICEUNMUTE");
const QString DeviceVolume = word("DEVICESVOLUME");
} // namespace SonosWord

QString sonosBasicKey(const QString &udn)
{
    return QStringLiteral("sonosbas-") + udn;
}

QString sonosExtendedKey(const QString &udn)
{
    return QStringLiteral("sonosext-") + udn;
}

QString decodeSonosValue(const QString &value)
{
    return Base64Utf8Text(value);
}

bool isExtendedSonosDocument(const QString &text)
{
    // Tested on the raw text without parsing, so the colon must follow the quoted name directly,
    // and the name counts at any depth.
    return text.contains(QLatin1String("\"ext\":"));
}

QString unquoteSonosText(const QString &text)
{
    // Works on a copy because replace changes the string in place. Other entities stay as they
    // are.
    QString shown = text;
    return shown.replace(QLatin1String("&quot;"), QLatin1String("\""));
}

std::optional<SonosDocument> SonosDocument::parse(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON whose root is an array is refused too, since every path starts from an object.
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    SonosDocument doc;
    doc.m_root = json.object();
    return doc;
}

QJsonValue SonosDocument::value(const QString &path) const
{
    QJsonValue at = m_root;
    // Goes one object deeper for each part: "base.volume" looks up base, then volume in it. A
    // missing key gives Undefined, which is no object, so a longer path ends at the next step.
    for (const QString &part : path.split(QLatin1Char('.'))) {
        if (!at.isObject())
            return QJsonValue::Undefined;
        at = at.toObject().value(part);
    }
    return at;
}

std::optional<QString> SonosDocument::text(const QString &path) const
{
    const QJsonValue found = value(path);
    if (!found.isString())
        return std::nullopt;
    return found.toString();
}

std::optional<int> SonosDocument::integer(const QString &path) const
{
    return wholeNumber(value(path));
}

std::optional<bool> SonosDocument::boolean(const QString &path) const
{
    const QJsonValue found = value(path);
    if (!found.isBool())
        return std::nullopt;
    return found.toBool();
}

bool SonosDocument::online() const
{
    // A missing key and a value that is not a boolean both count as online.
    return boolean(QStringLiteral("base.online")).value_or(true);
}

SonosList<SonosFavourite> SonosDocument::favourites() const
{
    return readList<SonosFavourite>(m_root, "plinfo", readFavourite);
}

SonosList<SonosRoom> SonosDocument::rooms() const
{
    return readList<SonosRoom>(m_root, "grinfo", readRoom);
}

std::optional<QString> sonosTrackText(const SonosDocument &doc)
{
    // Stops at the first line with text, so later keys may be missing. An empty result means all
    // three were there but empty; none means a key was missing before any text was found.
    for (const char *key : {"meta.tx1", "meta.tx2", "meta.tx3"}) {
        const auto line = doc.text(QLatin1String(key));
        if (!line)
            return std::nullopt;
        if (!line->isEmpty())
            return unquoteSonosText(*line);
    }
    return QString();
}

std::optional<SonosTextLines> sonosTextLines(const SonosDocument &doc)
{
    QStringList shown;
    // Unlike sonosTrackText this needs all three keys, and tx3 comes before tx2. With "A", "B" and
    // "C" in tx1, tx2 and tx3 the lines are A and C; with tx3 empty they are A and B.
    for (const char *key : {"meta.tx1", "meta.tx3", "meta.tx2"}) {
        const auto line = doc.text(QLatin1String(key));
        if (!line)
            return std::nullopt;
        if (!line->isEmpty())
            shown << unquoteSonosText(*line);
    }
    // Two empty entries make at(0) and at(1) valid even when no line had text.
    shown << QString() << QString();
    return SonosTextLines{shown.at(0), shown.at(1)};
}

std::optional<SonosStateString> readSonosStateString(const QString &text)
{
    // The highest position read is 6, so seven characters are needed; position 5 is not looked at.
    if (text.size() < 7)
        return std::nullopt;
    SonosStateString state;
    state.playing = text.at(0) == QLatin1Char('X');
    state.canPrev = text.at(1) == QLatin1Char('x');
    state.canNext = text.at(2) == QLatin1Char('x');
    // Case carries the meaning: a capital X is on, a small x is available but off. Any other
    // character leaves the initial value.
    const QChar shuffle = text.at(3);
    if (shuffle == QLatin1Char('X'))
        state.shuffle = SonosStateString::Shuffle::On;
    else if (shuffle == QLatin1Char('x'))
        state.shuffle = SonosStateString::Shuffle::Off;
    // Here a capital X repeats all, 1 repeats one and a small x is off.
    const QChar repeat = text.at(4);
    if (repeat == QLatin1Char('X'))
        state.repeat = SonosStateString::Repeat::All;
    else if (repeat == QLatin1Char('1'))
        state.repeat = SonosStateString::Repeat::One;
    else if (repeat == QLatin1Char('x'))
        state.repeat = SonosStateString::Repeat::Off;
    state.canSeek = text.at(6) == QLatin1Char('x');
    return state;
}

SonosCommand sonosCommand(const QString &udn, const QString &word, const QString &value)
{
    // For udn "U1", the word Volume and the value "25", the name is "execcommandSONOSU1§SVOLUME"
    // and the value travels apart from it.
    return {commandPrefix + udn + word, value};
}

SonosCommand sonosFavouriteCommand(const QString &udn, const QString &com, const QString &iid)
{
    // The favourite is named in the command itself, closed by a capital X: com "C" and iid "7" end
    // it in "§C7X". The value is only a filler.
    return {commandPrefix + udn + section + com + iid + QLatin1Char('X'), QStringLiteral("x")};
}

SonosCommand sonosGroupCommand(const QString &udn, bool add, const QString &deviceId)
{
    const QString &word = add ? SonosWord::AddToGroup : SonosWord::RemoveFromGroup;
    // The udn names the player whose group changes; the room's id follows the word.
    return {commandPrefix + udn + word + deviceId, QStringLiteral("x")};
}

QString sonosTimeText(qint64 ms)
{
    // A negative time shows as 0:00. Parts of a second are cut off, so 65999 gives 1:05.
    const qint64 t = qMax<qint64>(0, ms);
    const qint64 h = t / 3600000;
    const qint64 m = (t / 60000) % 60;
    const qint64 s = (t / 1000) % 60;
    // Minutes get a leading zero only after an hour: 3725000 gives 1:02:05.
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

double sonosSeekFraction(qint64 position, qint64 length)
{
    // Avoids dividing by zero when no length is known. Otherwise 90000 of 240000 gives 0.375, and
    // a position past the end gives 1.
    if (length <= 0)
        return 0;
    return std::clamp(double(float(position) / float(length)), 0.0, 1.0);
}

qint64 sonosSeekTarget(double x, double width, qint64 length)
{
    if (width <= 0)
        return 0;
    const float part = float(x / width);
    // The inverse of sonosSeekFraction: x 50 of width 200 in a length of 240000 gives 60000. The
    // result is not limited to the length, so x has to lie within the width.
    return qint64(std::nearbyint(double(part) * double(length)));
}
