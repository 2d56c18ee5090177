/*
 * Checks the pictures that are drawn when the program is built and held in it as resources. The
 * tests go from the choice of manifest entries, through the equality of held and freshly drawn
 * pixels, to the way BuiltinImages hands those pixels out without a copy. The last one counts the
 * memory pages behind a picture to see that they are given up once no image uses them.
 */
#include "widgets/DrawnPictures.h"
#include "widgets/BuiltinImages.h"
#include "widgets/ResourceManifest.h"

#include <QFile>
#include <QResource>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(DrawnPicturesTest, TheBuildDrawsTheStartScreensFixedPictures)
{
    // Source, size and use decide together. The same source is drawn at 600 x 200 but not without
    // a size, and svg:logo is refused where paint:logo is taken, with equal size and use.
    struct Case
    {
        const char *source;
        QSize size;
        bool drawn;
        const char *usedBy = "start cell";
    } cases[] = {
        {"svg:intro-home.svg", {300, 200}, true, "introduction pages"},
        {"svg:intro-home.svg", {}, false, "introduction pages"},
        {"paint:logo", {600, 200}, true},
        {"paint:tagline:en", {500, 200}, true},
        {"paint:tagline:ru", {500, 200}, true},
        {"paint:logo", {}, false},
        {"paint:season:winter", {1500, 1000}, false},
        {"paint:texture:linen4", {512, 512}, false},
        {"mdi:lightbulb", {500, 200}, false},
        {"mdi:lan-disconnect", {96, 96}, true, "connection status icon"},
        {"svg:logo", {600, 200}, false},
    };
    for (const Case &c : cases) {
        ManifestEntry entry;
        entry.source = QString::fromLatin1(c.source);
        entry.size = c.size;
        entry.usedBy = QString::fromLatin1(c.usedBy);
        EXPECT_EQ(DrawnPictures::drawnByBuild(entry), c.drawn) << c.source;
    }
    QStringList names;
    for (const ManifestEntry *entry : DrawnPictures::drawnByBuild())
        names << entry->name;
    for (const char *name :
         {"startuplogo", "startuptagline", "startuptagline_de", "startuptagline_ru",
          "startuptagline_sv", "intro1", "intro4", "IM411", "IM415", "IM419"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

// The program holds what the drawing code draws now, pixel for pixel: pictures of an older
// drawing would show on a first start and differ from those drawn at a later size.
TEST(DrawnPicturesTest, TheProgramHoldsWhatTheCodeDraws)
{
    const QList<const ManifestEntry *> drawn = DrawnPictures::drawnByBuild();
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(drawn.isEmpty());
    for (const ManifestEntry *entry : drawn) {
        const QImage held = DrawnPictures::builtIn(entry->name, entry->size);
        ASSERT_FALSE(held.isNull()) << qPrintable(entry->name);
        EXPECT_EQ(held, DrawnPictures::draw(*entry)) << qPrintable(entry->name);
    }
}

TEST(DrawnPicturesTest, TheStartScreenShowsTheHeldPixels)
{
    const ManifestEntry *tagline =
        ResourceManifest::builtin().find(QStringLiteral("startuptagline_de"));
    ASSERT_TRUE(tagline);
    const QResource held(DrawnPictures::resourceOf(tagline->name, tagline->size));
    ASSERT_TRUE(held.isValid());
    // Not drawn, not copied: the picture is the program's own pixels.
    const QImage shown = BuiltinImages::namedPicture(QStringLiteral("StartupTagline_DE"));
    EXPECT_EQ(shown.size(), tagline->size);
    // Equal addresses prove that nothing was copied. constBits() is needed here, as bits() could
    // detach the image and give it a copy of its own.
    EXPECT_EQ(static_cast<const void *>(shown.constBits()), static_cast<const void *>(held.data()));
}

TEST(DrawnPicturesTest, OnlyTheDrawnSizeOfAKnownNameIsHeld)
{
    // Letter case does not matter, but the size must match exactly; half the size, no size or a
    // path in the name finds nothing.
    EXPECT_FALSE(DrawnPictures::builtIn(QStringLiteral("startuplogo"), {600, 200}).isNull());
    EXPECT_FALSE(DrawnPictures::builtIn(QStringLiteral("StartupLogo"), {600, 200}).isNull());
    EXPECT_TRUE(DrawnPictures::builtIn(QStringLiteral("startuplogo"), {300, 100}).isNull());
    EXPECT_TRUE(DrawnPictures::builtIn(QStringLiteral("startuplogo"), {}).isNull());
    EXPECT_TRUE(DrawnPictures::builtIn(QStringLiteral("winter.jpeg"), {1500, 1000}).isNull());
    EXPECT_TRUE(DrawnPictures::builtIn(QStringLiteral("../startuplogo"), {600, 200}).isNull());
}

namespace {

// How many of the memory pages wholly inside the program's pixels of name the process holds
// (the present bit of /proc/self/pagemap).
int pagesHeld(const ManifestEntry &entry)
{
    const QResource held(DrawnPictures::resourceOf(entry.name, entry.size));
    QFile map(QStringLiteral("/proc/self/pagemap"));
    // The result -1 cannot pass for a count: it fails both the test for more than 100 pages and
    // the one for 0.
    if (!held.isValid() || !map.open(QIODevice::ReadOnly))
        return -1;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(held.data());
    int present = 0;
    // The start is rounded up and the end down, leaving out pages shared with other data. With
    // pages of 4096, data from 5000 to 15000 counts page 2 alone.
    for (quintptr at = (begin + page - 1) / page; at < (begin + quintptr(held.size())) / page;
         ++at) {
        quint64 bits = 0;
        // The file holds one 64-bit entry for each page, found at page number times 8; its top bit
        // says that the page is present.
        if (!map.seek(qint64(at * sizeof bits)) ||
            map.read(reinterpret_cast<char *>(&bits), sizeof bits) != sizeof bits)
            return -1;
        present += int(bits >> 63);
    }
    return present;
}

} // namespace

// The start screen's logo, once nothing shows it, leaves the process's memory (it stays in the
// program file) and shows the same pixels when it comes back.
TEST(DrawnPicturesTest, APictureNothingShowsHandsItsPagesBack)
{
    const ManifestEntry *logo = ResourceManifest::builtin().find(QStringLiteral("startuplogo"));
    ASSERT_TRUE(logo);
    QImage shown = BuiltinImages::namedPicture(logo->name);
    const QImage drawn = DrawnPictures::draw(*logo);
    // The comparison also reads every pixel and so brings the pages in. At four bytes a pixel, 600
    // x 200 makes 480000 bytes, about 117 pages of 4096.
    ASSERT_EQ(shown, drawn);
    EXPECT_GT(pagesHeld(*logo), 100);
    BuiltinImages::forgetUnusedLargePictures();
    EXPECT_GT(pagesHeld(*logo), 100) << "still shown";
    // Drops the last image over these pixels; until then they have to stay.
    shown = QImage();
    BuiltinImages::forgetUnusedLargePictures();
    EXPECT_EQ(pagesHeld(*logo), 0);
    // Must follow the count, because reading the pixels loads the pages again.
    EXPECT_EQ(BuiltinImages::namedPicture(logo->name), drawn);
}
