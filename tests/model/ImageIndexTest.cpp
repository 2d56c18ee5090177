/*
 * Checks how image entries are stored, looked up and brought up to date. Entries become bytes
 * through record, indexBytes puts the list marks around them, readIndex turns them into an
 * ImageIndex, and written gives the bytes it would save, so most tests compare entries or bytes
 * along this circle. An id may occur more than once, and a look-up takes its last entry.
 * updateImageIndex leaves its source index alone and returns a new one together with the entries
 * that left it. The loading flag lives in memory only and is lost when an index is saved.
 */
#include "model/ImageIndex.h"
#include "core/TypedValueStream.h"
#include "support/model/ImageEntry.h"

#include <gtest/gtest.h>

using orvixtest::imageEntry;

namespace {

// Takes any range whose elements bind to ImageRecord, so the records of an index and the removed
// entries of an update can both be compared by id. Order and repeated ids are kept.
template <typename Entries> QList<int> ids(const Entries &entries)
{
    QList<int> result;
    for (const ImageRecord &entry : entries)
        result.append(entry.identifier);
    return result;
}

// Appends directly, without the rules of updateImageIndex, so a test can set up repeated ids and
// mixed profiles.
ImageIndex indexOf(const QList<TImageInfo> &entries)
{
    ImageIndex index;
    for (const TImageInfo &entry : entries)
        index.append(entry);
    return index;
}

// Version and type stay as imageEntry sets them; tests that need others change them afterwards.
TImageInfo pictureWith(int id, int profile, const QString &localName, const QString &url,
                       bool loaded = false)
{
    TImageInfo info = imageEntry(id, profile);
    info.localName = localName;
    info.LoadURL = url;
    info.loaded = loaded;
    return info;
}

// One record without list marks, so that several can be joined before indexBytes wraps them.
QByteArray record(const TImageInfo &entry)
{
    TypedValueWriter writer;
    writeImageInfo(writer, entry);
    return writer.bytes();
}

// An index file's content: the records in a list.
QByteArray indexBytes(const QByteArray &records)
{
    return QByteArray(1, char(TypedValueCode::ListStart)) + records +
           QByteArray(1, char(TypedValueCode::ListEnd));
}

// The index is used after the reader, and often the byte array too, has gone, so read must keep
// whatever later calls need. A TypedValueError passes on to the caller, which then gets no index;
// tests of damaged input call read themselves for that reason.
ImageIndex readIndex(const QByteArray &bytes)
{
    ImageIndex index;
    TypedValueReader reader(bytes);
    index.read(reader);
    return index;
}

QByteArray written(const ImageIndex &index)
{
    TypedValueWriter writer;
    index.write(writer);
    return writer.bytes();
}

// Compares field by field so that a failure names the field, with what telling which entry or case
// it was.
void expectSameEntry(const TImageInfo &actual, const TImageInfo &expected, const char *what)
{
    EXPECT_EQ(actual.identifier, expected.identifier) << what;
    EXPECT_EQ(actual.profile, expected.profile) << what;
    EXPECT_EQ(actual.version, expected.version) << what;
    EXPECT_EQ(actual.itype, expected.itype) << what;
    EXPECT_EQ(actual.loaded, expected.loaded) << what;
    EXPECT_EQ(actual.loading, expected.loading) << what;
    EXPECT_EQ(actual.localName, expected.localName) << what;
    EXPECT_EQ(actual.LoadURL, expected.LoadURL) << what;
}

// Every id from 0 to 99 is found at its last entry, or not at all.
void expectLookUps(const ImageIndex &index)
{
    for (int id = 0; id < 100; ++id) {
        // A plain scan serves as the reference for find: later matches overwrite earlier ones, and
        // -1 remains when the id is absent.
        qsizetype last = -1;
        for (qsizetype i = 0; i < index.size(); ++i) {
            if (index.at(i).identifier == id)
                last = i;
        }
        EXPECT_EQ(index.find(id), last) << id;
    }
}

} // namespace

TEST(ImageIndex, NamesAreMadeOfNumbersOnly)
{
    EXPECT_EQ(imageIndexFileName(0), QStringLiteral("ImageInfo.0.dat"));
    EXPECT_EQ(imageIndexFileName(12), QStringLiteral("ImageInfo.12.dat"));
    EXPECT_EQ(accountImageFolderName(3), QStringLiteral("LImages/a3"));
    EXPECT_EQ(imageFileName(imageEntry(17, 2)), QStringLiteral("p2i17.dat"));
    // The profile comes before the id in the name, and negative numbers keep their minus sign.
    EXPECT_EQ(imageFileName(imageEntry(-5, -1)), QStringLiteral("p-1i-5.dat"));
}

TEST(ImageIndex, RecordIsWrittenWithMarkerAndReadBack)
{
    TImageInfo written = imageEntry(17, 2, 4, 3);
    written.localName = QStringLiteral("kitchen.png");
    written.LoadURL = QStringLiteral("http://127.0.0.1/p.png");
    written.loaded = true;
    written.loading = true; // never stored
    TypedValueWriter writer;
    writeImageInfo(writer, written);

    // Reads the raw values to pin the layout: -2 stands in fourth place, where older records have
    // the version, and the version moves to fifth. The marker is what lets the two layouts be told
    // apart.
    TypedValueReader marked(writer.bytes());
    EXPECT_EQ(marked.readInteger(), 17);
    EXPECT_EQ(marked.readText(), written.localName);
    EXPECT_EQ(marked.readInteger(), 2);
    EXPECT_EQ(marked.readInteger(), -2);
    EXPECT_EQ(marked.readInteger(), 4);

    TypedValueReader reader(writer.bytes());
    const TImageInfo read = readImageInfo(reader);
    EXPECT_EQ(read.identifier, 17);
    EXPECT_EQ(read.localName, written.localName);
    EXPECT_EQ(read.profile, 2);
    EXPECT_EQ(read.version, 4);
    EXPECT_EQ(read.LoadURL, written.LoadURL);
    EXPECT_TRUE(read.loaded);
    EXPECT_EQ(read.itype, 3);
    EXPECT_FALSE(read.loading);
    // Records follow each other without a separator, so a value left unread would be taken for the
    // start of the next record.
    EXPECT_TRUE(reader.atEnd());
}

TEST(ImageIndex, OlderRecordHasTheVersionInFourthPlaceAndNoUrl)
{
    // Written in the order id, name, profile, version, loaded, type. The fourth value is 3 and not
    // the marker -2, so it is the version itself and no URL is expected.
    TypedValueWriter writer;
    writer.writeInteger(9);
    writer.writeText(QStringLiteral("old"));
    writer.writeInteger(1);
    writer.writeInteger(3);
    writer.writeBoolean(true);
    writer.writeInteger(1);
    TypedValueReader reader(writer.bytes());
    const TImageInfo read = readImageInfo(reader);
    EXPECT_EQ(read.version, 3);
    EXPECT_TRUE(read.LoadURL.isEmpty());
    EXPECT_TRUE(read.loaded);
    EXPECT_TRUE(reader.atEnd());
}

// Each record as a file may hold it, the entry it stands for, and so what is saved of it.
TEST(ImageIndex, ReadIndexGivesEveryEntryAndSavesTheSameBytes)
{
    // The id needs more than 16 bits and the version more than 8. The URL has 17 + 300 = 317
    // characters, more than a one-byte length can count.
    TImageInfo wide = pictureWith(70000, -1, QStringLiteral("\u65e5\u672c.png"),
                                  QStringLiteral("http://127.0.0.1/") + QString(300, 'u'));
    wide.version = 300;
    wide.itype = 0;
    TImageInfo older = pictureWith(9, 1, QStringLiteral("old"), QString(), true);
    older.version = 3;
    // A row gives the bytes to read and the entry they must yield. Where the bytes are not in the
    // writer's own form, saving is expected to differ from them.
    const struct
    {
        const char *what;
        QByteArray bytes;
        TImageInfo entry;
    } records[] = {
        {"empty texts", record(imageEntry(1, 2)), imageEntry(1, 2)},
        {"non-ASCII name, loaded",
         record(pictureWith(2, 2, QStringLiteral("K\u00fcche.png"), "http://127.0.0.1/k", true)),
         pictureWith(2, 2, QStringLiteral("K\u00fcche.png"), "http://127.0.0.1/k", true)},
        {"wide numbers, UTF-16 name, long URL", record(wide), wide},
        {"line breaks and spaces kept", record(pictureWith(3, 2, "a\r\nb ", " \n")),
         pictureWith(3, 2, "a\r\nb ", " \n")},
        {"an id again", record(pictureWith(1, 2, "again", QString())),
         pictureWith(1, 2, "again", QString())},
        {"older record without URL",
         QByteArray::fromHex("0209") + "\x06\x03old" + QByteArray::fromHex("0201020309 0201"),
         older},
        {"texts in forms the writer does not use",
         QByteArray::fromHex("0204 0600 0202 02fe 0201 0c03000000616263 08 0201") +
             QByteArray::fromHex("0205 1402000000 6869 0202 02fe 0201 1200000000 08 0201"),
         {}},
    };
    QByteArray file;
    QByteArray saved;
    QList<TImageInfo> entries;
    for (const auto &r : records) {
        file += r.bytes;
        // Id 0 marks the row without an entry of its own; what it should yield is added after the
        // loop.
        if (r.entry.identifier != 0) {
            saved += record(r.entry);
            entries.append(r.entry);
        }
    }
    // The last case holds two records: an empty name and a long ASCII URL, a UTF-8 ASCII
    // name and an empty UTF-16 URL.
    entries.append(pictureWith(4, 2, QString(), "abc"));
    entries.append(pictureWith(5, 2, "hi", QString()));
    // saved holds each entry as the writer encodes it. It therefore differs from file for the
    // older record, which gains the marker and a URL, and for the unusual text forms.
    saved += record(entries.at(entries.size() - 2)) + record(entries.last());

    const ImageIndex index = readIndex(indexBytes(file));
    ASSERT_EQ(index.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        expectSameEntry(index.entry(i), entries.at(i), QByteArray::number(i).constData());
    // Id 1 occurs at positions 0 and 4, so find(1) has to give 4.
    expectLookUps(index);
    EXPECT_EQ(written(index), indexBytes(saved));
    // Reading the saved bytes and saving again must change nothing more: one pass brings an index
    // into its final form.
    EXPECT_EQ(written(readIndex(indexBytes(saved))), indexBytes(saved));
}

TEST(ImageIndex, DamagedRecordEndsTheReadingWithTheEntriesBeforeIt)
{
    // The second entry has two empty texts, so the damage follows directly after texts without
    // content.
    const QByteArray good = record(pictureWith(1, 2, "one", "http://127.0.0.1/1")) +
                            record(pictureWith(2, 2, QString(), QString()));
    const QByteArray third = record(pictureWith(3, 2, "three", QString()));
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"cut in a record", QByteArray(1, char(TypedValueCode::ListStart)) + good + third.left(5)},
        {"no list end", QByteArray(1, char(TypedValueCode::ListStart)) + good},
        {"a name running past the end", QByteArray(1, char(TypedValueCode::ListStart)) + good +
                                            QByteArray::fromHex("0203 0c10000000 6162")},
        {"a number where a name belongs",
         QByteArray(1, char(TypedValueCode::ListStart)) + good + QByteArray::fromHex("0203 0207")},
    };
    for (const auto &c : cases) {
        // The index starts with id 9 to show that read drops the old entries even when it fails
        // later. What remains is ids 1 and 2, read before the damage.
        ImageIndex index = indexOf({imageEntry(9, 2)});
        TypedValueReader reader(c.bytes);
        EXPECT_THROW(index.read(reader), TypedValueError) << c.what;
        ASSERT_EQ(ids(index.records()), QList<int>({1, 2})) << c.what;
        // The texts of an entry must be usable after the exception, not just its numbers.
        EXPECT_EQ(index.entry(index.find(1)).LoadURL, QStringLiteral("http://127.0.0.1/1"));
        EXPECT_EQ(index.find(9), -1) << c.what;
    }
}

// An index of every text form cut at every length, and with every byte garbled: reading
// either fails cleanly or gives entries whose texts and saved bytes are whole.
TEST(ImageIndex, CutOrGarbledIndexGivesAnErrorOrWholeEntries)
{
    TypedValueWriter older; // the older record: version in fourth place, no URL
    older.writeInteger(7);
    older.writeText(QStringLiteral("older"));
    older.writeInteger(2);
    older.writeInteger(300);
    older.writeBoolean(true);
    older.writeInteger(1);
    // The texts cover short, longer than 255 characters, non-ASCII and empty; the numbers include
    // a negative id and a profile beyond 16 bits.
    QList<TImageInfo> entries = {
        pictureWith(1, 2, "short", "http://127.0.0.1/1"),
        pictureWith(2, 2, QString(300, u'x'), QString()),
        pictureWith(3, 70000, QStringLiteral("gr\u00fcn"), QStringLiteral("\u5149\u666f"), true),
        pictureWith(-4, 2, QString(), QString()),
    };
    QByteArray records;
    for (const TImageInfo &entry : entries)
        records += record(entry);
    // The older record goes in as raw bytes. Its expected entry joins the list only after this
    // line, as the loop above would otherwise write it in the newer layout too.
    const QByteArray bytes = indexBytes(records + older.bytes());
    entries.append(pictureWith(7, 2, "older", QString(), true));
    entries.last().version = 300;
    // Swallows just the expected error and returns the entries read up to it. Another exception
    // type would escape and fail the test.
    const auto readWhatItCan = [](const QByteArray &damaged) {
        ImageIndex index;
        TypedValueReader reader(damaged);
        try {
            index.read(reader);
        } catch (const TypedValueError &) {
        }
        return index;
    };
    // Stops before the full length: a shorter piece lacks at least the closing list end, so each
    // one has to throw, the empty one included.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        ImageIndex index;
        TypedValueReader reader(bytes.left(length));
        EXPECT_THROW(index.read(reader), TypedValueError) << length;
        ASSERT_LE(index.size(), entries.size()) << length;
        // Entries survive in file order, so position i can be compared with the original list
        // however early the cut was.
        for (qsizetype i = 0; i < index.size(); ++i)
            expectSameEntry(index.entry(i), entries.at(i), QByteArray::number(length).constData());
        // The entries left after a cut must still form an index that can be saved and read back.
        EXPECT_EQ(written(readIndex(written(index))), written(index)) << length;
    }
    // A changed byte may still give a readable index, for instance with another letter in a name,
    // so no error is demanded. The check is that whatever was read saves to bytes that read back
    // and save the same.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const char garble : {'\x00', '\x7f', '\xff'}) {
            QByteArray damaged = bytes;
            damaged[at] = garble;
            const ImageIndex index = readWhatItCan(damaged);
            const QByteArray saved = written(index);
            EXPECT_EQ(written(readIndex(saved)), saved) << at;
        }
    }
}

// Entries read from the file and entries added while running, after removals: each is
// found and saved with its own texts and state.
TEST(ImageIndex, UpdatedIndexFindsAndSavesEveryEntry)
{
    // Name and URL follow from the id, and the suffix tells a repeated id apart: the second entry
    // 3 is named "n3b".
    const auto fromFile = [](int id, int profile, const char *suffix = "") {
        return pictureWith(id, profile, QStringLiteral("n%1%2").arg(id).arg(suffix),
                           QStringLiteral("http://127.0.0.1/%1").arg(id), true);
    };
    QList<TImageInfo> file;
    for (int id = 1; id <= 10; ++id)
        file.append(fromFile(id, 2));
    // Gives 13 entries: ids 1 to 10, id 3 once more, and two of profile 1 that have to leave when
    // profile 2 is updated.
    file += {fromFile(3, 2, "b"), fromFile(11, 1), fromFile(12, 1)};
    QByteArray bytes;
    for (const TImageInfo &entry : std::as_const(file))
        bytes += record(entry);
    const ImageIndex index = readIndex(indexBytes(bytes));

    TImageInfo changed = pictureWith(4, 2, QStringLiteral("\u00e9"), QString());
    changed.version = 2;
    // Id 4 comes with another version and must be replaced. Id 5 comes with the same version and
    // type, so the entry from the file stays with its own texts. Ids 20 and 21 are new.
    const QList<TImageInfo> incoming{
        changed, imageEntry(5, 2),
        pictureWith(20, 2, QStringLiteral("\u65e5"), "http://127.0.0.1/20"),
        pictureWith(21, 2, QString(), QStringLiteral("http://127.0.0.1/\u00fc"))};
    ImageIndexUpdate update = updateImageIndex(index, incoming, 2);
    // Entries of another profile are listed first, then the one whose version changed. The removed
    // entry still carries its old name "n4", not the incoming one.
    EXPECT_EQ(ids(update.removed), QList<int>({11, 12, 4}));
    EXPECT_EQ(update.removed.last().localName, QStringLiteral("n4"));
    ImageIndex &updated = update.index;
    // Both marks take a position and not an id, hence the look-up first.
    updated.markLoading(updated.find(20));
    updated.markLoaded(updated.find(21));

    // Builds the expected order by hand: the first ten entries and the second entry 3, without ids
    // 11 and 12.
    QList<TImageInfo> expected = file.mid(0, 10) + QList<TImageInfo>{file.at(10)};
    // Position 3 holds id 4, whose replacement goes to the end with the new entries and not back
    // into its old place.
    expected.removeAt(3);
    expected += {changed, incoming.at(2), incoming.at(3)};
    // The last three are ids 4, 20 and 21, so the second last is the one marked as loading and the
    // last the one marked as loaded.
    expected[expected.size() - 2].loading = true;
    expected.last().loaded = true;
    ASSERT_EQ(updated.size(), expected.size());
    QByteArray saved;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        expectSameEntry(updated.entry(i), expected.at(i), QByteArray::number(i).constData());
        saved += record(expected.at(i));
    }
    expectLookUps(updated);
    expectLookUps(index); // the index it came from is unchanged
    EXPECT_EQ(index.size(), file.size());

    EXPECT_EQ(written(updated), indexBytes(saved));
    // Saving after removals and additions must pair each record with its own texts, wherever they
    // came from.
    const ImageIndex reread = readIndex(written(updated));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        TImageInfo stored = expected.at(i);
        // Loading is not stored, so an entry that was being fetched comes back as not loading and
        // can be picked again.
        stored.loading = false;
        expectSameEntry(reread.entry(i), stored, QByteArray::number(i).constData());
    }
}

TEST(ImageIndex, NextImageIsTheFirstNeitherLoadedNorLoading)
{
    struct Case
    {
        QList<std::pair<bool, bool>> loadedLoading;
        int next;
    };
    // In the third case position 0 is loaded and 1 is loading, so 2 is next although 3 is free as
    // well. With nothing left to fetch the result is -1.
    const Case cases[] = {
        {{}, -1},
        {{{false, false}}, 0},
        {{{true, false}, {false, true}, {false, false}, {false, false}}, 2},
        {{{true, false}, {false, true}}, -1},
    };
    for (const Case &c : cases) {
        ImageIndex index;
        for (auto [loaded, loading] : c.loadedLoading) {
            TImageInfo info;
            info.loaded = loaded;
            info.loading = loading;
            index.append(info);
        }
        EXPECT_EQ(index.nextToLoad(), c.next);
    }
}

TEST(ImageIndex, FindTakesTheLastEntryOfAnId)
{
    // Id 5 stands at positions 0 and 2 with different versions; the later one is found.
    const ImageIndex index = indexOf({imageEntry(5, 1, 1), imageEntry(6, 1), imageEntry(5, 1, 2)});
    EXPECT_EQ(index.find(5), 2);
    EXPECT_EQ(index.find(6), 1);
    EXPECT_EQ(index.find(7), -1);
}

TEST(ImageIndex, UpdateFollowsProfileVersionAndType)
{
    // after and removed are ids in the exact order expected, so the cases also fix where entries
    // end up.
    struct Case
    {
        const char *what;
        QList<TImageInfo> index;
        QList<TImageInfo> incoming;
        QList<int> after;
        QList<int> removed;
    };
    // Staying entries keep their order and added ones follow. In the last case id 1 leaves twice,
    // once for its profile and once for its version; id 5 stays and the new entry 1 comes after
    // it, giving {5, 1} with {1, 1} removed.
    const Case cases[] = {
        {"empty index takes the list", {}, {imageEntry(1, 2), imageEntry(2, 2)}, {1, 2}, {}},
        {"other profile leaves",
         {imageEntry(1, 1), imageEntry(2, 2)},
         {imageEntry(3, 2)},
         {2, 3},
         {1}},
        {"changed version is fetched again",
         {imageEntry(1, 2, 1)},
         {imageEntry(1, 2, 2)},
         {1},
         {1}},
        {"changed type is fetched again",
         {imageEntry(1, 2, 1, 1)},
         {imageEntry(1, 2, 1, 2)},
         {1},
         {1}},
        {"unchanged stays", {imageEntry(1, 2)}, {imageEntry(1, 2)}, {1}, {}},
        {"no longer named stays",
         {imageEntry(1, 2), imageEntry(2, 2)},
         {imageEntry(2, 2)},
         {1, 2},
         {}},
        {"twice in the list is added once", {}, {imageEntry(4, 2), imageEntry(4, 2)}, {4}, {}},
        {"an id named twice to leave takes two of its entries",
         {imageEntry(1, 1, 1), imageEntry(1, 2, 1), imageEntry(5, 2, 1)},
         {imageEntry(1, 2, 2)},
         {5, 1},
         {1, 1}},
    };
    for (const Case &c : cases) {
        // The update is for profile 2 throughout, which makes entries of profile 1 the foreign
        // ones.
        const ImageIndexUpdate update = updateImageIndex(indexOf(c.index), c.incoming, 2);
        EXPECT_EQ(ids(update.index.records()), c.after) << c.what;
        EXPECT_EQ(ids(update.removed), c.removed) << c.what;
    }
}

TEST(ImageIndex, UpdateKeepsStateOfStayingEntriesAndAddsNewOnesUnloaded)
{
    TImageInfo kept = imageEntry(1, 2);
    kept.loaded = true;
    TImageInfo pending = imageEntry(2, 2);
    pending.loading = true;
    TImageInfo fresh = imageEntry(3, 2, 7, 1);
    fresh.LoadURL = QStringLiteral("http://127.0.0.1/x");
    fresh.localName = QStringLiteral("x");
    fresh.loaded = true; // the parser's word does not count
    const ImageIndexUpdate update =
        updateImageIndex(indexOf({kept, pending}), {kept, pending, fresh}, 2);
    ASSERT_EQ(update.index.size(), 3);
    EXPECT_TRUE(update.index.at(0).loaded);
    EXPECT_TRUE(update.index.at(1).loading);
    const TImageInfo added = update.index.entry(2);
    // A new entry must start as not loaded whatever the incoming flag says, or nextToLoad would
    // pass it over and its picture would not be fetched.
    EXPECT_FALSE(added.loaded);
    EXPECT_FALSE(added.loading);
    EXPECT_EQ(added.version, 7);
    EXPECT_EQ(added.LoadURL, fresh.LoadURL);
    EXPECT_EQ(added.localName, fresh.localName);
}

TEST(ImageIndex, DemoPictures)
{
    EXPECT_EQ(demoPictureName(16), QStringLiteral("linen4"));
    EXPECT_EQ(demoPictureName(100003), QStringLiteral("tegels"));
    EXPECT_EQ(demoPictureName(400016), QStringLiteral("demo2_officefp"));
    // An id without a demo picture gives an empty name and not an error.
    EXPECT_TRUE(demoPictureName(17).isEmpty());
}
