/*
 * Checks the built-in icons, pictures and animations against the resource manifest, and the rules
 * for finding them by name, number and size. The tests that walk the manifest pick entries by kind
 * and count pixels or measure colours, so that a blank drawing fails although its image is not
 * null. The picture cache and the folder of replacement images are shared by the whole process.
 * The BundleFolder tests therefore point that folder at a scratch folder and change it again when
 * they end.
 */
#include "widgets/BuiltinImages.h"
#include "core/Contrast.h"
#include "support/TestFolders.h"
#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/ResourceManifest.h"

#include <QDir>
#include <QMovie>
#include <gtest/gtest.h>

namespace {

// Counts the pixels that are not fully transparent, and those of them whose
// colour is not white.
struct Coverage
{
    int visible = 0;
    int coloured = 0;
};

Coverage coverage(const QImage &image)
{
    Coverage result;
    // One known format for all inputs, whatever the picture was stored in.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor colour = pixels.pixelColor(x, y);
            if (colour.alpha() == 0)
                continue;
            ++result.visible;
            // Faint pixels, such as smoothed edges, count as visible but not as coloured. A solid
            // 255, 255, 230 is coloured because one channel is below 240; a solid 245, 245, 245
            // still passes as white.
            if (colour.alpha() > 128 &&
                (colour.red() < 240 || colour.green() < 240 || colour.blue() < 240))
                ++result.coloured;
        }
    }
    return result;
}

// Pictures are drawn at most 200 pixels wide or high, which keeps the walk quick.
QImage load(const ManifestEntry &entry)
{
    // The number follows two letters: "IM007" gives 7. toInt gives 0 for text that is no number,
    // and there is no icon 0, so a malformed name shows up as a null image.
    if (entry.kind == QLatin1String("icon"))
        return BuiltinImages::builtinIcon(entry.name.mid(2).toInt(), 48);
    // boundedTo limits each side by itself: 1500 × 1000 becomes a box of 200 × 200, into which the
    // picture is fitted with its proportions kept.
    return BuiltinImages::namedPicture(entry.name, entry.size.boundedTo(QSize(200, 200)));
}

} // namespace

TEST(BuiltinImages, EveryIconAndPictureOfTheManifestDraws)
{
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        if (entry.kind != QLatin1String("icon") && entry.kind != QLatin1String("picture"))
            continue;
        const QImage image = load(entry);
        ASSERT_FALSE(image.isNull())
            << entry.name.toStdString() << " " << entry.source.toStdString();
        const Coverage seen = coverage(image);
        // More than half a percent of the area must show: for an icon of 48 × 48, 2304 / 200 is
        // 11, so at least 12 pixels.
        EXPECT_GT(seen.visible, image.width() * image.height() / 200) << entry.name.toStdString();
        // Icons are white on transparent: the image store tints and inverts them.
        if (entry.kind == QLatin1String("icon")) {
            EXPECT_EQ(seen.coloured, 0) << entry.name.toStdString();
        }
    }
}

TEST(BuiltinImages, IconNumbersWithoutAnIconGiveNothing)
{
    const struct
    {
        int number;
        bool exists;
    } cases[] = {{-1, false}, {0, false},   {1, true},   {90, true},  {91, false},  {92, true},
                 {93, false}, {100, false}, {101, true}, {486, true}, {487, false}, {999, false}};
    // Numbers in the gaps, such as 91 and 93, must give a null image just like those off either
    // end.
    for (const auto &c : cases) {
        const QImage icon = BuiltinImages::builtinIcon(c.number, 40);
        EXPECT_EQ(!icon.isNull(), c.exists) << c.number;
        if (c.exists) {
            EXPECT_EQ(icon.size(), QSize(40, 40)) << c.number;
        }
    }
    EXPECT_TRUE(BuiltinImages::builtinIcon(7, 0).isNull());
}

TEST(BuiltinImages, NamedPicturesAreFoundWithoutRegardToCaseAndFitTheSize)
{
    // Without a size, a picture comes in its own.
    EXPECT_EQ(BuiltinImages::namedPicture(QStringLiteral("PAGEICONBLAUW")).size(), QSize(96, 96));
    EXPECT_EQ(BuiltinImages::namedPicture(QStringLiteral("demo1_floorplan")).size(),
              QSize(1500, 1000));
    // The box is a limit, not the result: 1500 × 1000 shrinks by 5 to 300 × 200.
    EXPECT_EQ(
        BuiltinImages::namedPicture(QStringLiteral("demo1_floorplan"), QSize(300, 300)).size(),
        QSize(300, 200));
    // Thermostat cells ask for numbered icons by name, in lower case too.
    const QImage comfort = BuiltinImages::namedPicture(QStringLiteral("im475"), QSize(32, 32));
    // This compares pixels, so both ways of asking must draw the same icon.
    EXPECT_EQ(comfort, BuiltinImages::builtinIcon(475, 32));
    EXPECT_FALSE(comfort.isNull());
    // A trailing "w" after the number is accepted, and without a size the icon is drawn at 96.
    EXPECT_EQ(BuiltinImages::namedPicture(QStringLiteral("IM221w")),
              BuiltinImages::builtinIcon(221, 96));
    // Near misses give nothing: there is no icon 91, and "IM07" and "IM4750" do not have exactly
    // three digits.
    for (const QString &name :
         {QStringLiteral("nosuchpicture"), QStringLiteral("IM091"), QStringLiteral("IM07"),
          QStringLiteral("IM4750"), QStringLiteral("chime"), QString()})
        EXPECT_TRUE(BuiltinImages::namedPicture(name).isNull()) << name.toStdString();
}

// A large picture that nothing but the cache holds any longer (the start screen's landscape once
// the pages replaced it) leaves memory: asked again, it is made anew. One still shown, and the
// small ones (icons), stay.
TEST(BuiltinImages, LargePicturesNothingShowsAnyLongerAreForgotten)
{
    struct Case
    {
        const char *name;
        QSize size;
        bool stillShown;
        bool kept;
    } cases[] = {
        {"demo1_floorplan", {1500, 1000}, false, false},
        {"demo1_floorplan", {1200, 800}, true, true},
        {"pageiconBlauw", {96, 96}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size.width());
        // This copy stands for a widget showing the picture; while it lives, the cache is not the
        // only holder.
        QImage shown = BuiltinImages::namedPicture(QLatin1String(c.name), c.size);
        // The key belongs to one set of pixel data, so a picture drawn anew has another key even
        // if it looks the same.
        const qint64 drawn = shown.cacheKey();
        ASSERT_EQ(BuiltinImages::namedPicture(QLatin1String(c.name), c.size).cacheKey(), drawn)
            << "kept until forgotten";
        // Drops the last holder outside the cache. The 1500 × 1000 picture is then forgotten,
        // while the 96 × 96 one stays because it is small.
        if (!c.stillShown)
            shown = QImage();
        BuiltinImages::forgetUnusedLargePictures();
        EXPECT_EQ(BuiltinImages::namedPicture(QLatin1String(c.name), c.size).cacheKey() == drawn,
                  c.kept);
    }
}

TEST(BuiltinImages, ColouredPicturesKeepTheirColour)
{
    for (const char *name : {"rtc030d1", "pageiconBlauw", "WI_01d", "linen4", "colorredS"})
        EXPECT_GT(coverage(BuiltinImages::namedPicture(QLatin1String(name))).coloured, 0) << name;
}

TEST(BuiltinImages, EveryAnimationOfTheManifestPlays)
{
    int animations = 0;
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        if (entry.kind != QLatin1String("animation"))
            continue;
        ++animations;
        QMovie movie(BuiltinImages::animationFile(entry.name));
        ASSERT_TRUE(movie.isValid()) << entry.name.toStdString();
        EXPECT_GT(movie.frameCount(), 1) << entry.name.toStdString();
        // The movie has no current image until a frame has been read.
        ASSERT_TRUE(movie.jumpToFrame(0));
        EXPECT_EQ(movie.currentImage().size(), entry.size) << entry.name.toStdString();
        EXPECT_GT(coverage(movie.currentImage()).visible, 0) << entry.name.toStdString();
    }
    // Keeps the test from passing on a manifest that lists no animations, where the loop would
    // check nothing.
    EXPECT_GT(animations, 0);
    EXPECT_TRUE(BuiltinImages::animationFile(QStringLiteral("nosuch.gif")).isEmpty());
    // A picture's name is not accepted as an animation.
    EXPECT_TRUE(BuiltinImages::animationFile(QStringLiteral("linen4")).isEmpty());
}

// Gives each test a folder of its own for replacement images. The setting is static and outlives
// the fixture, so TearDown has to replace it, or later tests would look in a scratch folder that
// is no longer theirs.
class BundleFolder : public ::testing::Test
{
protected:
    void SetUp() override { BuiltinImages::setBundleImagesFolder(folder.path()); }
    void TearDown() override { BuiltinImages::setBundleImagesFolder(QString()); }

    // Saves a plain red picture, a colour that tells it from the white icons. A subfolder in the
    // name must exist already, as saving does not create it.
    void writePicture(const QString &file, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.file(file)));
    }

    orvixtest::ScratchFolder folder;
};

TEST_F(BundleFolder, FilesBesideTheProgramReplaceBuiltinPictures)
{
    // Files carry the number padded to three digits, so this one replaces icon 7. Number 487 has
    // no built-in icon, so the next file adds one.
    writePicture(QStringLiteral("IM007.png"), QSize(20, 20));
    writePicture(QStringLiteral("IM487.png"), QSize(20, 20));
    writePicture(QStringLiteral("linen4.png"), QSize(64, 32));
    writePicture(QStringLiteral("extra.gif.png"), QSize(8, 8));
    QFile animation(folder.file(QStringLiteral("ocpp07.gif")));
    // Left empty: animationFile has only to find the file, not to play it.
    ASSERT_TRUE(animation.open(QIODevice::WriteOnly));

    EXPECT_EQ(BuiltinImages::builtinIcon(7, 40).pixelColor(20, 20), QColor(Qt::red));
    // The 20 × 20 file is scaled up to the size asked for.
    EXPECT_EQ(BuiltinImages::builtinIcon(487, 40).size(), QSize(40, 40));
    EXPECT_EQ(BuiltinImages::namedPicture(QStringLiteral("linen4")).size(), QSize(64, 32));
    EXPECT_EQ(BuiltinImages::namedPicture(QStringLiteral("linen4"), QSize(32, 32)).size(),
              QSize(32, 16));
    // A name with a dot is taken as the whole file name.
    EXPECT_TRUE(BuiltinImages::namedPicture(QStringLiteral("extra.gif")).isNull());
    EXPECT_FALSE(BuiltinImages::namedPicture(QStringLiteral("extra.gif.png")).isNull());
    // Compared as files, so that a different spelling of the same path does not matter.
    EXPECT_EQ(QFileInfo(BuiltinImages::animationFile(QStringLiteral("ocpp07.gif"))),
              QFileInfo(folder.file(QStringLiteral("ocpp07.gif"))));
    // With no such file in the folder, the built-in resource is used.
    EXPECT_EQ(BuiltinImages::animationFile(QStringLiteral("sem_bat_r1.gif")),
              QStringLiteral(":/Images/sem_bat_r1.gif"));
    // Without the file, the built-in picture is back.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("IM007.png"))));
    // The red icon was drawn a moment ago, so this also shows that a kept copy does not outlast
    // its file.
    EXPECT_NE(BuiltinImages::builtinIcon(7, 40).pixelColor(20, 20), QColor(Qt::red));
}

TEST_F(BundleFolder, NamesCannotLeaveTheImageFolder)
{
    QDir(folder.path()).mkdir(QStringLiteral("inner"));
    writePicture(QStringLiteral("inner/secret.png"), QSize(8, 8));
    // Lies one level above the folder set below and really exists, so a null result for "../top"
    // means the name was refused, not that the file was missing.
    writePicture(QStringLiteral("top.png"), QSize(8, 8));
    BuiltinImages::setBundleImagesFolder(folder.file(QStringLiteral("inner")));
    // Shows that the folder is in use; otherwise the refusals below would prove nothing.
    EXPECT_FALSE(BuiltinImages::namedPicture(QStringLiteral("secret")).isNull());
    for (const QString &name : {QStringLiteral("../top"), QStringLiteral("..\\top"),
                                QStringLiteral("inner/secret"), QStringLiteral("..")}) {
        EXPECT_TRUE(BuiltinImages::namedPicture(name).isNull()) << name.toStdString();
        // With the ending added, "../top.png" names the real file one level up.
        EXPECT_TRUE(BuiltinImages::animationFile(name + QLatin1String(".png")).isEmpty())
            << name.toStdString();
    }
}

// Icons are drawn in a colour that stands out from the row under them (white rows in the
// classic design, dark cards in design one's dark schemes): each must be one the drawing
// can recolour, or it vanishes on a row of its own colour ("Menu" on demo 1's classic list).
TEST(BuiltinImages, EveryIconStandsOutOnLightAndDarkRows)
{
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        if (entry.kind != QLatin1String("icon"))
            continue;
        const QImage icon = BuiltinImages::builtinIcon(entry.name.mid(2).toInt());
        for (ArgbColor row : {0xFFFFFFFFu, 0xFF202020u}) {
            // The average weighs pixels by opacity, so it gives the colour of the drawn shape and
            // not of the clear area round it. A white icon left white on the white row would have
            // a contrast of 1 and fail.
            const std::optional<ArgbColor> ink = averageColor(readableIcon(icon, row));
            ASSERT_TRUE(ink.has_value()) << entry.name.toStdString();
            EXPECT_GE(ContrastRatio(*ink, row), 3.0)
                << entry.name.toStdString() << " " << entry.source.toStdString() << " on "
                << std::hex << row;
        }
    }
}
