/*
 * Exercises the store of drawn pictures on disk: which sources are kept, how a file is tied to its
 * name, size and build, and what happens to damaged, replaced or outdated files. Most tests write
 * a generated pattern into a scratch folder and read it back, a null image meaning that nothing
 * usable was found. The last ones use the program's own cache, which BuiltinImages fills after
 * handing out a picture, so they wait for the file before comparing.
 */
#include "widgets/PictureDiskCache.h"
#include "support/HomeScope.h"
#include "support/TestClock.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "widgets/BuiltinFonts.h"
#include "widgets/BuiltinImages.h"
#include "widgets/GlyphPicture.h"
#include "widgets/PaintedPictures.h"
#include "widgets/ResourceManifest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using orvixtest::ScratchFolder;

namespace {

// Colour and alpha change from pixel to pixel, with alpha from 40 to 239, so shifted rows or lost
// transparency show up in a comparison. setPixel stores the value as given, hence the
// premultiplying for this format.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qPremultiply(qRgba(x % 256, y % 256, (x * y) % 256, 40 + x % 200)));
    }
    return image;
}

TEST(PictureDiskCacheTest, GlyphsAndLargePaintedPicturesAreKept)
{
    struct Case
    {
        const char *source;
        QSize size;
        bool kept;
    } cases[] = {
        {"paint:season:spring", {400, 267}, true},   {"paint:tagline:de", {500, 200}, true},
        {"paint:texture:tiles", {512, 512}, true},   {"paint:empty", {96, 96}, false},
        {"paint:season:winter", {200, 100}, false},  {"mdi:lightbulb", {512, 512}, true},
        {"mdi:lan-connect@#ff0000", {24, 24}, true}, {"mdi:lightbulb", {}, false},
        {"svg:fullscreen.svg", {1000, 1000}, false}, {"paint:season:spring", {}, false},
    };
    // Glyphs are kept even at 24 by 24, painted seasons only when large enough: 400 by 267 is, 200
    // by 100 is not. An empty size is refused for both kinds.
    for (const Case &c : cases)
        EXPECT_EQ(PictureDiskCache::keeps(QString::fromLatin1(c.source), c.size), c.kept)
            << c.source;
}

TEST(PictureDiskCacheTest, APictureComesBackForItsNameSizeAndBuildOnly)
{
    ScratchFolder folder;
    const PictureDiskCache cache(folder.path() + "pictures", "build1");
    const QImage picture = pattern({300, 250});
    // Written with a capital and read without one: the case of the name does not count.
    cache.write("Lente.jpeg", picture);
    EXPECT_EQ(cache.read("lente.jpeg", {300, 250}), picture);
    EXPECT_TRUE(cache.read("lente.jpeg", {300, 251}).isNull());
    EXPECT_TRUE(cache.read("zomer.jpeg", {300, 250}).isNull());
    // Same folder, name and size, so the build alone makes this read miss.
    EXPECT_TRUE(PictureDiskCache(folder.path() + "pictures", "build2")
                    .read("lente.jpeg", {300, 250})
                    .isNull());
    EXPECT_TRUE(PictureDiskCache(folder.path() + "missing", "build1")
                    .read("lente.jpeg", {300, 250})
                    .isNull());
}

// Stores go to the cache's own thread; the ones still queued when the cache goes are finished.
TEST(PictureDiskCacheTest, StoresLeftToTheWriterAreFinished)
{
    ScratchFolder folder;
    const QList<QImage> pictures = {pattern({300, 250}), pattern({250, 300}), pattern({48, 48})};
    {
        // The block ends this cache before the next one reads. Its destructor has to finish the
        // queue, or the reads below would find files missing.
        const PictureDiskCache cache(folder.path() + "pictures", "build1");
        for (qsizetype i = 0; i < pictures.size(); ++i)
            cache.writeLater(QString::number(i), pictures[i]);
    }
    const PictureDiskCache cache(folder.path() + "pictures", "build1");
    for (qsizetype i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(cache.read(QString::number(i), pictures[i].size()), pictures[i]) << i;
}

// A new build's first store drops the files of other builds a week old by the program's clock,
// also when the store runs on the cache's own thread.
TEST(PictureDiskCacheTest, FilesOfOtherBuildsGoAWeekOldByTheProgramsClock)
{
    struct Case
    {
        int daysLater;
        bool onTheWriter;
        bool oldFileKept;
    } cases[] = {{6, false, true}, {6, true, true}, {8, false, false}, {8, true, false}};
    for (const Case &c : cases) {
        ScratchFolder folder;
        const QString pictures = folder.path() + "pictures";
        PictureDiskCache(pictures, "old").write("a", pattern({64, 64}));
        // Counts by file name, relying on names that start with the build and a dash.
        const auto oldFiles = [&] {
            return QDir(pictures).entryList({"old-*"}, QDir::Files).size();
        };
        ASSERT_EQ(oldFiles(), 1);
        // The old file carries the real time of writing, so the program's clock is set ahead
        // instead: the file then counts as 6 or 8 days old, on either side of the week.
        orvixtest::TestClock clock(QDateTime::currentDateTime().addDays(c.daysLater));
        {
            // Leaving this block destroys the cache, which finishes a queued store, so the counts
            // below also hold for the rows that use the writer.
            const PictureDiskCache cache(pictures, "new");
            if (c.onTheWriter)
                cache.writeLater("b", pattern({64, 64}));
            else
                cache.write("b", pattern({64, 64}));
        }
        EXPECT_EQ(QDir(pictures).entryList({"new-*"}, QDir::Files).size(), 1);
        EXPECT_EQ(oldFiles(), c.oldFileKept ? 1 : 0) << c.daysLater << ' ' << c.onTheWriter;
    }
}

TEST(PictureDiskCacheTest, DamagedFilesAreDrawnAgain)
{
    ScratchFolder folder;
    const PictureDiskCache cache(folder.path() + "pictures", "build1");
    // The file loses its last byte, is cut to 10 bytes, gets other first eight bytes, or has its
    // header size changed. The last two leave the length as it was, so checking the length alone
    // would not find them.
    const QList<std::function<void(QFile &)>> damages = {
        [](QFile &file) { file.resize(file.size() - 1); },
        [](QFile &file) { file.resize(10); },
        [](QFile &file) {
            file.open(QIODevice::ReadWrite);
            file.write("NOTAPICT");
        },
        [](QFile &file) { // the size in the header is not the size asked for
            file.open(QIODevice::ReadWrite);
            file.seek(8);
            // Read with the lowest byte first this is 0x12d = 301, where the picture asked for has
            // 300.
            file.write(QByteArray("\x2d\x01\x00\x00", 4));
        },
    };
    for (qsizetype i = 0; i < damages.size(); ++i) {
        // Replaces the file damaged in the round before, so each damage starts from a whole file
        // and the folder still holds exactly one.
        cache.write("lente.jpeg", pattern({300, 250}));
        const QStringList files = QDir(folder.path() + "pictures").entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        QFile file(folder.path() + "pictures/" + files.first());
        damages[i](file);
        file.close();
        EXPECT_TRUE(cache.read("lente.jpeg", {300, 250}).isNull()) << i;
    }
}

// A cache entry that is no plain file of the folder (a link to a file elsewhere, a pipe) is
// neither read nor written through: the start does not wait on it and the file it leads to
// stays as it was.
TEST(PictureDiskCacheTest, AnEntryThatIsNoPlainFileIsDrawnAgainAndReplaced)
{
    ScratchFolder folder;
    const PictureDiskCache cache(folder.path() + "pictures", "build1");
    const QImage picture = pattern({300, 250});
    const QByteArray outside = "kept elsewhere";
    // Each function puts something else at the path of a cache file and returns whether that
    // worked: first a link to a file outside the folder, then a named pipe.
    const QList<std::function<bool(const QString &)>> entries = {
        [&](const QString &entry) {
            QFile kept(folder.file("outside"));
            return kept.open(QIODevice::WriteOnly) && kept.write(outside) == outside.size() &&
                   QFile::link(folder.file("outside"), entry);
        },
        [](const QString &entry) {
            // Opening a pipe for reading blocks until a writer comes, so a read that opened the
            // entry without looking at its kind would hang the test.
            return mkfifo(QFile::encodeName(entry).constData(), 0600) == 0;
        },
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        cache.write("lente.jpeg", picture);
        const QStringList files = QDir(folder.path() + "pictures").entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        // The cache chooses the file's name, so it is taken from the folder, and the link or pipe
        // is then put under that same name.
        const QString entry = folder.path() + "pictures/" + files.first();
        ASSERT_TRUE(QFile::remove(entry));
        ASSERT_TRUE(entries[i](entry)) << i;
        EXPECT_TRUE(cache.read("lente.jpeg", {300, 250}).isNull()) << i;
        cache.write("lente.jpeg", pattern({300, 250}));
        // The write has to replace the entry itself. Writing through the link would leave the link
        // in place and change the outside file, which is compared after the loop.
        EXPECT_FALSE(QFileInfo(entry).isSymLink()) << i;
        EXPECT_EQ(cache.read("lente.jpeg", {300, 250}), picture) << i;
    }
    QFile kept(folder.file("outside"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), outside);
}

// A kept glyph is drawn again after an update of the icon font or its style sheet (a glyph
// moved or redrawn), as after a new build of the code.
TEST(PictureDiskCacheTest, TheBuildChangesWithEveryFileItIsDrawnFrom)
{
    ScratchFolder folder;
    const QStringList files = {folder.file("code.so"), folder.file("icons.ttf"),
                               folder.file("icons.css")};
    // Puts the three files back to the same contents and modification time, so each round starts
    // from the same build. ASSERT_TRUE leaves only the lambda, not the test, and needs it to
    // return void.
    const auto writeFiles = [&] {
        for (const QString &file : files) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QFileInfo(file).fileName().toUtf8());
            // Bytes still buffered would be written on closing and give the file a new
            // modification time, so they go out before the time is set.
            out.flush();
            ASSERT_TRUE(out.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000),
                                        QFileDevice::FileModificationTime));
        }
    };
    const QList<std::pair<const char *, std::function<void()>>> updates = {
        {"a file replaced by a longer one",
         [&] {
             QFile out(files[1]);
             ASSERT_TRUE(out.open(QIODevice::Append));
             out.write("new glyph");
         }},
        {"a file of the same size written later",
         [&] {
             QFile out(files[2]);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             // Nine bytes over the nine of icons.css: the size stays the same, and the build has
             // to change without its help.
             out.write("ICONS.CSS");
             out.flush();
             ASSERT_TRUE(out.setFileTime(QDateTime::fromSecsSinceEpoch(1800000000),
                                         QFileDevice::FileModificationTime));
         }},
        {"a file removed", [&] { ASSERT_TRUE(QFile::remove(files[1])); }},
    };
    writeFiles();
    const QString build = PictureDiskCache::buildOf(files);
    EXPECT_EQ(PictureDiskCache::buildOf(files), build);
    // The list itself counts: without icons.css the build is another one, though the two files
    // left are unchanged.
    EXPECT_NE(PictureDiskCache::buildOf(files.first(2)), build);
    for (const auto &[what, update] : updates) {
        SCOPED_TRACE(what);
        writeFiles();
        // Restored files must give the first build again, also after a removal; otherwise the
        // difference checked below could come from an earlier round.
        ASSERT_EQ(PictureDiskCache::buildOf(files), build);
        update();
        EXPECT_NE(PictureDiskCache::buildOf(files), build);
    }
}

TEST(PictureDiskCacheTest, TheProgramsPicturesAreDrawnFromItsCodeAndIconFont)
{
    const QStringList files = PictureDiskCache::programFiles();
    ASSERT_EQ(files.size(), 3);
    // The code comes first in the list, followed by the two files of the icon font.
    EXPECT_EQ(files.mid(1), BuiltinFonts::iconFontFiles());
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    ASSERT_NE(PictureDiskCache::program(), nullptr);
    EXPECT_EQ(PictureDiskCache::program()->build(), PictureDiskCache::buildOf(files));
}

// The program's cache lies in the cache folder of the home it runs in, also when an earlier
// home (an earlier test of the same process) used it first: a first start finds no picture kept.
TEST(PictureDiskCacheTest, TheProgramsCacheLiesInTheHomeItRunsIn)
{
    const QSize size(320, 240);
    const auto filesIn = [](const QString &home) {
        return QDir(home + QStringLiteral("/.qttest/cache/orvix/pictures"))
            .entryList(QDir::Files)
            .size();
    };
    // Both homes stay alive until the test ends, so the files of the first can still be counted
    // after the second has taken over.
    orvixtest::HomeScope first;
    PictureDiskCache::program()->write(QStringLiteral("first"), pattern(size));
    EXPECT_EQ(filesIn(first.path()), 1);
    orvixtest::HomeScope second;
    // program() is asked again after the change of home; a cache still tied to the first folder
    // would find the picture here.
    EXPECT_TRUE(PictureDiskCache::program()->read(QStringLiteral("first"), size).isNull());
    PictureDiskCache::program()->write(QStringLiteral("second"), pattern(size));
    EXPECT_EQ(filesIn(second.path()), 1);
    EXPECT_EQ(filesIn(first.path()), 1);
}

TEST(PictureDiskCacheTest, AKeptGlyphIsTheDrawnOne)
{
    const PictureDiskCache *cache = PictureDiskCache::program();
    ASSERT_NE(cache, nullptr);
    const ManifestEntry *entry = ResourceManifest::builtinEntry(QStringLiteral("IM415"));
    ASSERT_NE(entry, nullptr);
    const int side = 57;
    // mid(4) drops the four characters of a prefix such as "mdi:" and leaves the glyph's own name.
    const QImage drawn = glyphPicture(entry->source.mid(4), side);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(BuiltinImages::builtinIcon(415, side), drawn);
    // The store follows after builtinIcon has returned, so the file is polled for; reading at once
    // could find nothing yet.
    EXPECT_TRUE(orvixtest::waitUntil([&] {
        return !cache->read(entry->name, {side, side}).isNull();
    }));
    EXPECT_EQ(cache->read(entry->name, {side, side}), drawn);
}

TEST(PictureDiskCacheTest, AKeptLandscapeIsTheDrawnOne)
{
    const PictureDiskCache *cache = PictureDiskCache::program();
    ASSERT_NE(cache, nullptr);
    // Larger than the 400 by 267 at which a season is kept. At a size such as 200 by 100 nothing
    // would be stored and the wait below would run out.
    const QSize size(420, 280);
    const QImage drawn = paintedPicture("season:autumn", size);
    // The landscape is asked for by its file name here and by its paint source above; both ways
    // have to give the same pixels.
    EXPECT_EQ(BuiltinImages::namedPicture("herfst.jpeg", size), drawn);
    // Written once the events that follow have run.
    EXPECT_TRUE(orvixtest::waitUntil([&] { return !cache->read("herfst.jpeg", size).isNull(); }));
    EXPECT_EQ(cache->read("herfst.jpeg", size), drawn);
}

} // namespace
