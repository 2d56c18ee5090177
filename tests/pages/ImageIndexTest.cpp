/*
 * Exercises the picture index with entries built in memory: the file names, the stored record, the
 * choice of the next picture to fetch, the lookup by id and the merge with an incoming list.
 * Records go through a TypedValueWriter and back through a TypedValueReader, so the order of
 * fields in the stream is checked too. The merge returns both the new index and the entries that
 * left it, and the tests compare the two by id and in order.
 */
#include "pages/ImageIndex.h"
#include "ImageEntry.h"
#include "core/TypedValueStream.h"

#include <gtest/gtest.h>

using orvixtest::imageEntry;

namespace {

// Keeps order and duplicates, so comparing its result also checks where each entry stands and how
// often an id occurs.
QList<int> ids(const QList<TImageInfo> &index)
{
    QList<int> result;
    for (const TImageInfo &info : index)
        result.append(info.identifier);
    return result;
}

} // namespace

TEST(ImageIndex, NamesAreMadeOfNumbersOnly)
{
    EXPECT_EQ(imageIndexFileName(0), QStringLiteral("ImageInfo.0.dat"));
    EXPECT_EQ(imageIndexFileName(12), QStringLiteral("ImageInfo.12.dat"));
    EXPECT_EQ(accountImageFolderName(3), QStringLiteral("LImages/a3"));
    // The profile comes before the identifier in the name, the reverse of the order imageEntry
    // takes them in: entry (17, 2) gives p2i17. Negative numbers keep their sign.
    EXPECT_EQ(imageFileName(imageEntry(17, 2)), QStringLiteral("p2i17.dat"));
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

    // Read field by field, the stream shows -2 in fourth place, where an older record has its
    // version; the version 4 follows it.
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
    // The reader must use up the record exactly, since bytes left over would be taken for the
    // start of whatever follows.
    EXPECT_TRUE(reader.atEnd());
}

TEST(ImageIndex, OlderRecordHasTheVersionInFourthPlaceAndNoUrl)
{
    // The fourth value is 3 and not the marker -2, so it is itself the version, and the boolean
    // after it is read as the loaded flag with no address between them.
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

TEST(ImageIndex, NextImageIsTheFirstNeitherLoadedNorLoading)
{
    struct Case
    {
        QList<std::pair<bool, bool>> loadedLoading;
        int next;
    };
    // In the third case position 0 is loaded and 1 is loading, so 2 is chosen although 3 is free
    // as well. An empty index and one with nothing left to start both give -1.
    const Case cases[] = {
        {{}, -1},
        {{{false, false}}, 0},
        {{{true, false}, {false, true}, {false, false}, {false, false}}, 2},
        {{{true, false}, {false, true}}, -1},
    };
    for (const Case &c : cases) {
        QList<TImageInfo> index;
        for (auto [loaded, loading] : c.loadedLoading) {
            TImageInfo info;
            info.loaded = loaded;
            info.loading = loading;
            index.append(info);
        }
        EXPECT_EQ(nextImageToLoad(index), c.next);
    }
}

TEST(ImageIndex, FindTakesTheLastEntryOfAnId)
{
    // Id 5 stands at positions 0 and 2 and the answer is 2: the result is a position in the list,
    // not an id, and -1 means not found.
    const QList<TImageInfo> index{imageEntry(5, 1, 1), imageEntry(6, 1), imageEntry(5, 1, 2)};
    EXPECT_EQ(findImageInfo(index, 5), 2);
    EXPECT_EQ(findImageInfo(index, 6), 1);
    EXPECT_EQ(findImageInfo(index, 7), -1);
}

TEST(ImageIndex, UpdateFollowsProfileVersionAndType)
{
    struct Case
    {
        const char *what;
        QList<TImageInfo> index;
        QList<TImageInfo> incoming;
        QList<int> after;
        QList<int> removed;
    };
    // Every case is merged for profile 2. In the last one the first entry of id 1 leaves for its
    // profile and the second for its changed version, so 1 is reported twice; 5 stays in front and
    // the new 1 is appended, giving {5, 1}.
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
        const ImageIndexUpdate update = updateImageIndex(c.index, c.incoming, 2);
        EXPECT_EQ(ids(update.index), c.after) << c.what;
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
    const ImageIndexUpdate update = updateImageIndex({kept, pending}, {kept, pending, fresh}, 2);
    // The size is asserted because at(2) below needs a third entry.
    ASSERT_EQ(update.index.size(), 3);
    EXPECT_TRUE(update.index.at(0).loaded);
    EXPECT_TRUE(update.index.at(1).loading);
    const TImageInfo &added = update.index.at(2);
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
    // A number without a demo picture gives an empty name.
    EXPECT_TRUE(demoPictureName(17).isEmpty());
}
