/*
 * Stores and reads picture records, forms the names of their files and folders, and merges an
 * incoming list into an existing index. An id may occur more than once in an index, and the
 * look-ups by id settle on its last entry. The merge removes entries for another profile or a
 * changed version or type, then appends the incoming ids that are no longer present. Those start
 * as not loaded, which is what the search for the next picture to load looks for.
 */
#include "pages/ImageIndex.h"

#include "core/TypedValueStream.h"

#include <QHash>
#include <QSet>

namespace {

// Stands in the version's place of a record that carries version and URL after it.
constexpr int recordMarker = -2;

} // namespace

QString imageIndexFileName(int account)
{
    return QStringLiteral("ImageInfo.%1.dat").arg(account);
}

QString accountImageFolderName(int account)
{
    return QStringLiteral("LImages/a%1").arg(account);
}

QString imageFileName(const TImageInfo &entry)
{
    // The letters keep the two numbers apart: profile 1 with id 23 gives p1i23.dat, profile 12
    // with id 3 gives p12i3.dat.
    return QStringLiteral("p%1i%2.dat").arg(entry.profile).arg(entry.identifier);
}

void writeImageInfo(TypedValueWriter &writer, const TImageInfo &entry)
{
    // The values carry no field names, so their order is the format: any change here needs the
    // same change in readImageInfo.
    writer.writeInteger(entry.identifier);
    writer.writeText(entry.localName);
    writer.writeInteger(entry.profile);
    writer.writeInteger(recordMarker);
    writer.writeInteger(entry.version);
    writer.writeText(entry.LoadURL);
    writer.writeBoolean(entry.loaded);
    writer.writeInteger(entry.itype);
}

TImageInfo readImageInfo(TypedValueReader &reader)
{
    TImageInfo entry;
    entry.identifier = reader.readInteger();
    entry.localName = reader.readText();
    entry.profile = reader.readInteger();
    entry.version = reader.readInteger();
    // Without the marker, the value just read is the version itself and no URL follows; reading
    // one anyway would shift every later field.
    if (entry.version == recordMarker) {
        entry.version = reader.readInteger();
        entry.LoadURL = reader.readText();
    }
    entry.loaded = reader.readBoolean();
    entry.itype = reader.readInteger();
    return entry;
}

int findImageInfo(const QList<TImageInfo> &index, int id)
{
    // Searched from the end so that the last of several entries with one id is found, in agreement
    // with lastPositions.
    for (qsizetype i = index.size() - 1; i >= 0; --i) {
        if (index.at(i).identifier == id)
            return int(i);
    }
    return -1;
}

QHash<int, qsizetype> lastPositions(const QList<TImageInfo> &index)
{
    QHash<int, qsizetype> positions;
    positions.reserve(index.size());
    // Inserting an id again replaces its position, so the last one remains.
    for (qsizetype i = 0; i < index.size(); ++i)
        positions.insert(index.at(i).identifier, i);
    return positions;
}

int nextImageToLoad(const QList<TImageInfo> &index, qsizetype from)
{
    // A negative start counts as 0. Entries already loading are passed over, so the search can be
    // repeated while a load is under way.
    for (qsizetype i = qMax<qsizetype>(0, from); i < index.size(); ++i) {
        if (!index.at(i).loaded && !index.at(i).loading)
            return int(i);
    }
    return -1;
}

ImageIndexUpdate updateImageIndex(QList<TImageInfo> index, const QList<TImageInfo> &incoming,
                                  qint32 profile)
{
    // All ids are collected against the index as it was, then removed one by one: each
    // removal takes the last entry of its id that is still there.
    const QHash<int, qsizetype> last = lastPositions(index);
    // Holds ids, not positions, and may name an id several times; each mention removes at most one
    // entry.
    QList<int> leaving;
    for (const TImageInfo &entry : std::as_const(index)) {
        if (entry.profile != profile)
            leaving.append(entry.identifier);
    }
    for (const TImageInfo &entry : incoming) {
        // Only the last entry of the id is compared, and only by version and type: a different URL
        // alone does not replace an entry.
        const auto at = last.constFind(entry.identifier);
        if (at != last.cend() && (index.at(*at).version != entry.version ||
                                  index.at(*at).itype != entry.itype))
            leaving.append(entry.identifier);
    }
    QHash<int, QList<qsizetype>> positions; // of every id, first to last
    for (qsizetype i = 0; i < index.size(); ++i)
        positions[index.at(i).identifier].append(i);
    ImageIndexUpdate update;
    // Entries are marked here and left out later, because removing them at once would shift the
    // positions already collected.
    QList<bool> gone(index.size(), false);
    for (int id : std::as_const(leaving)) {
        QList<qsizetype> &left = positions[id];
        // An id can be listed more often than it has entries, for instance when its one entry has
        // both another profile and a changed version.
        if (left.isEmpty())
            continue;
        // With id 7 at positions 1 and 4, one mention removes 4 and keeps 1; a second mention
        // removes 1 too.
        const qsizetype at = left.takeLast();
        gone[at] = true;
        update.removed.append(index.at(at));
    }
    // The entries that stay keep their order and their loaded state; their ids are noted so that
    // the incoming ones do not double them.
    QSet<int> present;
    for (qsizetype i = 0; i < index.size(); ++i) {
        if (!gone.at(i)) {
            update.index.append(index.at(i));
            present.insert(index.at(i).identifier);
        }
    }
    for (const TImageInfo &entry : incoming) {
        if (present.contains(entry.identifier))
            continue;
        // Noted at once, so that of several incoming entries with the same id only the first is
        // added.
        present.insert(entry.identifier);
        TImageInfo added = entry;
        // The flags of the incoming entry are not taken over: an added picture still has to be
        // loaded.
        added.loaded = added.loading = false;
        update.index.append(added);
    }
    return update;
}

QString demoPictureName(int id)
{
    // Built once, on the first call; several ids share a picture.
    static const QHash<int, QString> pictures{
        {100001, QStringLiteral("krullenrechts")},
        {100002, QStringLiteral("darklinnen")},
        {100003, QStringLiteral("tegels")},
        {100004, QStringLiteral("curtains")},
        {100005, QStringLiteral("linen1")},
        {100006, QStringLiteral("linen2")},
        {100007, QStringLiteral("linen3")},
        {100008, QStringLiteral("linen4")},
        {100009, QStringLiteral("linen5")},
        {100010, QStringLiteral("linen6")},
        {16, QStringLiteral("linen4")},
        {20, QStringLiteral("linen4")},
        {18, QStringLiteral("linen6")},
        {21, QStringLiteral("linen6")},
        {19, QStringLiteral("krullenrechts")},
        {22, QStringLiteral("krullenrechts")},
        {400001, QStringLiteral("demo1_floorplan")},
        {300011, QStringLiteral("demo1_icon_fp")},
        {400007, QStringLiteral("demo1_bedroom")},
        {400009, QStringLiteral("demo1_kitchen")},
        {400011, QStringLiteral("demo1_living")},
        {400015, QStringLiteral("demo1_kitchen")},
        {400019, QStringLiteral("demo1_floorplan")},
        {400016, QStringLiteral("demo2_officefp")},
    };
    // An id outside the table gives an empty string.
    return pictures.value(id);
}
