#include "widgets/PaintedPictures.h"

#include <gtest/gtest.h>

namespace {

QImage within(const QImage &image, const QRect &part)
{
    return image.copy(part & image.rect());
}

} // namespace

// A landscape drawn only within a part (a window's first picture shows no more of it) has the
// whole landscape's pixels there, at the edges of the part too, so that the whole one drawn
// after it changes nothing on the screen.
TEST(SeasonLandscapeTest, APartHasTheWholePicturesPixels)
{
    struct Case
    {
        const char *season;
        QSize size;
        QRect part;
    } cases[] = {
        {"winter", {900, 600}, {233, 0, 417, 600}},     // a 400-pixel window's middle
        {"spring", {1100, 734}, {197, 0, 706, 734}},    // the default window
        {"summer", {2000, 1334}, {0, 131, 2000, 1072}}, // a wide window: top and bottom cut
        {"autumn", {700, 467}, {1, 1, 3, 465}},         // a sliver through the hills
        {"winter", {700, 467}, {-50, 100, 300, 100}},   // reaching out of the picture
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.season);
        const QImage whole = painted::season(name, c.size);
        const QImage part = painted::season(name, c.size, c.part);
        ASSERT_EQ(part.size(), c.size);
        EXPECT_EQ(within(part, c.part), within(whole, c.part)) << c.season << " " << c.size.width();
        // Outside the part the picture is opaque, as the whole one is.
        EXPECT_EQ(part.pixel(c.size.width() - 1, c.size.height() - 1) >> 24, 0xffu) << c.season;
    }
}

// Bands across every season's landscape, each cutting the hills between their steps.
TEST(SeasonLandscapeTest, EveryBandHasTheWholePicturesPixels)
{
    const QSize size(640, 427);
    for (const char *season : {"spring", "summer", "autumn", "winter"}) {
        const QString name = QString::fromLatin1(season);
        const QImage whole = painted::season(name, size);
        for (const int left : {0, 5, 37, 151, 333, 590}) {
            const QRect band(left, 0, 47, size.height());
            EXPECT_EQ(within(painted::season(name, size, band), band), within(whole, band))
                << season << " " << left;
        }
    }
}

TEST(SeasonLandscapeTest, OnlyTheLandscapesAreDrawnInPart)
{
    const QRect part(10, 10, 20, 20);
    EXPECT_EQ(paintedPicturePart(QStringLiteral("season:summer"), {300, 200}, QRect()),
              paintedPicture(QStringLiteral("season:summer"), {300, 200}));
    EXPECT_EQ(within(paintedPicturePart(QStringLiteral("season:summer"), {300, 200}, part), part),
              within(paintedPicture(QStringLiteral("season:summer"), {300, 200}), part));
    // Painters without parts draw the whole.
    EXPECT_EQ(paintedPicturePart(QStringLiteral("logo"), {600, 200}, part),
              paintedPicture(QStringLiteral("logo"), {600, 200}));
    EXPECT_TRUE(paintedPicturePart(QStringLiteral("season:monsoon"), {300, 200}, part).isNull());
}
