#include "widgets/PictureDiskCache.h"
#include "support/TestFolders.h"
#include "widgets/BuiltinImages.h"
#include "widgets/PaintedPictures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using orvixtest::ScratchFolder;

namespace {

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

TEST(PictureDiskCacheTest, OnlyLargeDrawnPicturesAreKept)
{
    struct Case
    {
        const char *source;
        QSize size;
        bool kept;
    } cases[] = {
        {"paint:season:spring", {400, 267}, true},   {"paint:tagline:de", {500, 200}, true},
        {"paint:texture:tiles", {512, 512}, true},   {"paint:empty", {96, 96}, false},
        {"paint:season:winter", {200, 100}, false},  {"mdi:lightbulb", {512, 512}, false},
        {"svg:fullscreen.svg", {1000, 1000}, false}, {"paint:season:spring", {}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureDiskCache::keeps(QString::fromLatin1(c.source), c.size), c.kept)
            << c.source;
}

TEST(PictureDiskCacheTest, APictureComesBackForItsNameSizeAndBuildOnly)
{
    ScratchFolder folder;
    const PictureDiskCache cache(folder.path() + "pictures", "build1");
    const QImage picture = pattern({300, 250});
    cache.write("Lente.jpeg", picture);
    EXPECT_EQ(cache.read("lente.jpeg", {300, 250}), picture);
    EXPECT_TRUE(cache.read("lente.jpeg", {300, 251}).isNull());
    EXPECT_TRUE(cache.read("zomer.jpeg", {300, 250}).isNull());
    EXPECT_TRUE(PictureDiskCache(folder.path() + "pictures", "build2")
                    .read("lente.jpeg", {300, 250})
                    .isNull());
    EXPECT_TRUE(PictureDiskCache(folder.path() + "missing", "build1")
                    .read("lente.jpeg", {300, 250})
                    .isNull());
}

TEST(PictureDiskCacheTest, DamagedFilesAreDrawnAgain)
{
    ScratchFolder folder;
    const PictureDiskCache cache(folder.path() + "pictures", "build1");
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
            file.write(QByteArray("\x2d\x01\x00\x00", 4));
        },
    };
    for (qsizetype i = 0; i < damages.size(); ++i) {
        cache.write("lente.jpeg", pattern({300, 250}));
        const QStringList files = QDir(folder.path() + "pictures").entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        QFile file(folder.path() + "pictures/" + files.first());
        damages[i](file);
        file.close();
        EXPECT_TRUE(cache.read("lente.jpeg", {300, 250}).isNull()) << i;
    }
}

TEST(PictureDiskCacheTest, AKeptLandscapeIsTheDrawnOne)
{
    const PictureDiskCache *cache = PictureDiskCache::program();
    ASSERT_NE(cache, nullptr);
    const QSize size(420, 280);
    const QImage drawn = paintedPicture("season:autumn", size);
    EXPECT_EQ(BuiltinImages::namedPicture("herfst.jpeg", size), drawn);
    EXPECT_EQ(cache->read("herfst.jpeg", size), drawn);
}

} // namespace
