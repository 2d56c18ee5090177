#include "model/ImageIndex.h"

#include "core/CompressedFile.h"
#include "core/TypedValueStream.h"

#include <QHash>
#include <QScopeGuard>
#include <tuple>

namespace {

// Stands in the version's place of a record that carries version and URL after it.
constexpr int recordMarker = -2;

// The fewest bytes a record takes: five one-byte integers or texts with their codes and a
// boolean. The record lists are reserved for that many, so they never move while read.
constexpr qsizetype smallestRecord = 11;

// Set in an entry's texts place when its texts are kept apart from the file's bytes.
constexpr quint32 ownTexts = 0x80000000u;
static_assert(maxDecompressedSize < ownTexts, "a place in the file leaves the flag free");

quint32 idHash(int id)
{
    return PositionTable::mixed(quint32(id));
}

// Reads a record's numbers into entry and hands takeText the place of each text it has
// (0 the local name, 1 the URL), for it to read or pass over.
template <typename TakeText>
void readRecord(TypedValueReader &reader, ImageRecord &entry, TakeText takeText)
{
    entry.identifier = reader.readInteger();
    takeText(0);
    entry.profile = reader.readInteger();
    entry.version = reader.readInteger();
    if (entry.version == recordMarker) {
        entry.version = reader.readInteger();
        takeText(1);
    }
    entry.loaded = reader.readBoolean();
    entry.itype = reader.readInteger();
}

} // namespace

QString imageIndexFileName(int account)
{
    return QStringLiteral("ImageInfo.%1.dat").arg(account);
}

QString accountImageFolderName(int account)
{
    return QStringLiteral("LImages/a%1").arg(account);
}

QString imageFileName(const ImageRecord &entry)
{
    return QStringLiteral("p%1i%2.dat").arg(entry.profile).arg(entry.identifier);
}

void writeImageInfo(TypedValueWriter &writer, const TImageInfo &entry)
{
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
    QString *const texts[] = {&entry.localName, &entry.LoadURL};
    readRecord(reader, entry, [&](int text) { *texts[text] = reader.readText(); });
    return entry;
}

TImageInfo ImageIndex::entry(qsizetype position) const
{
    TImageInfo info;
    const quint32 texts = m_texts.at(position);
    if (texts & ownTexts) {
        std::tie(info.localName, info.LoadURL) = m_ownTexts.at(texts & ~ownTexts);
    } else {
        TypedValueReader reader(m_bytes, texts);
        info = readImageInfo(reader); // these bytes were read once already
    }
    static_cast<ImageRecord &>(info) = m_records.at(position);
    return info;
}

qsizetype ImageIndex::find(int id) const
{
    return m_positions.find(idHash(id), [this, id](qsizetype position) {
        return m_records.at(position).identifier == id;
    });
}

qsizetype ImageIndex::nextToLoad(qsizetype from) const
{
    for (qsizetype i = qMax<qsizetype>(0, from); i < m_records.size(); ++i) {
        if (!m_records.at(i).loaded && !m_records.at(i).loading)
            return i;
    }
    return -1;
}

void ImageIndex::append(const TImageInfo &entry)
{
    m_records.append(entry);
    m_texts.append(ownTexts | quint32(m_ownTexts.size()));
    m_ownTexts.append({entry.localName, entry.LoadURL});
    enter(m_records.size() - 1);
}

void ImageIndex::markLoading(qsizetype position)
{
    m_records[position].loading = true;
}

void ImageIndex::markLoaded(qsizetype position)
{
    ImageRecord &record = m_records[position];
    record.loaded = true;
    record.loading = false;
}

void ImageIndex::forgetLoading()
{
    for (ImageRecord &record : m_records)
        record.loading = false;
}

void ImageIndex::remove(const QList<bool> &gone)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (gone.at(i))
            continue;
        m_records[kept] = m_records.at(i);
        m_texts[kept] = m_texts.at(i);
        ++kept;
    }
    m_records.resize(kept);
    m_texts.resize(kept);
    reindex();
}

void ImageIndex::read(TypedValueReader &reader)
{
    *this = {};
    if (reader.bytes().size() >= qsizetype(ownTexts))
        throw TypedValueError("image index too large");
    m_bytes = reader.bytes();
    // Also when a damaged record ends the reading: the look-ups follow what was read.
    const auto reindexed = qScopeGuard([this] { reindex(); });
    const qsizetype most = (m_bytes.size() - reader.position()) / smallestRecord;
    m_records.reserve(most);
    m_texts.reserve(most);
    reader.readListStart();
    while (!reader.endOfList()) {
        const quint32 start = quint32(reader.position());
        ImageRecord record;
        readRecord(reader, record, [&reader](int) { reader.skipText(); });
        m_records.append(record);
        m_texts.append(start);
    }
    reader.readListEnd();
}

void ImageIndex::write(TypedValueWriter &writer) const
{
    writer.writeListStart();
    for (qsizetype i = 0; i < m_records.size(); ++i)
        writeImageInfo(writer, entry(i));
    writer.writeListEnd();
}

void ImageIndex::reindex()
{
    m_positions.reset(m_records.size());
    // The slots are met in no order: each is fetched a few entries ahead of its use.
    constexpr qsizetype ahead = 32;
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (i + ahead < m_records.size())
            m_positions.prefetch(idHash(m_records.at(i + ahead).identifier));
        enter(i);
    }
}

void ImageIndex::enter(qsizetype position)
{
    const int id = m_records.at(position).identifier;
    m_positions.enter(
        idHash(id), position,
        [this, id](qsizetype entered) { return m_records.at(entered).identifier == id; },
        true); // the last entry of an id counts
}

ImageIndexUpdate updateImageIndex(ImageIndex index, const QList<TImageInfo> &incoming,
                                  qint32 profile)
{
    // All ids are collected against the index as it was, then removed one by one: each
    // removal takes the last entry of its id that is still there.
    QList<int> leaving;
    for (const ImageRecord &entry : index.records()) {
        if (entry.profile != profile)
            leaving.append(entry.identifier);
    }
    for (const TImageInfo &entry : incoming) {
        const qsizetype at = index.find(entry.identifier);
        if (at >= 0 && (index.at(at).version != entry.version || index.at(at).itype != entry.itype))
            leaving.append(entry.identifier);
    }
    QHash<int, QList<qsizetype>> positions; // of every id, first to last
    for (qsizetype i = 0; i < index.size(); ++i)
        positions[index.at(i).identifier].append(i);
    ImageIndexUpdate update;
    QList<bool> gone(index.size(), false);
    for (int id : std::as_const(leaving)) {
        QList<qsizetype> &left = positions[id];
        if (left.isEmpty())
            continue;
        const qsizetype at = left.takeLast();
        gone[at] = true;
        update.removed.append(index.entry(at));
    }
    index.remove(gone);
    for (const TImageInfo &entry : incoming) {
        if (index.find(entry.identifier) >= 0)
            continue;
        TImageInfo added = entry;
        added.loaded = added.loading = false;
        index.append(added);
    }
    update.index = std::move(index);
    return update;
}

QString demoPictureName(int id)
{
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
    return pictures.value(id);
}
