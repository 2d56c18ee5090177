/*
 * Checks that a picture is scaled to a size and its corners cut to a radius, first through the
 * free function, then through the widget that keeps the result. The widget tests set radius, size
 * and bitmap and then paint into an image, because the widget does its rounding while painting;
 * roundedPicture() is compared after that.
 */
#include "pages/TRoundedImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage plain(QColor colour, QSize size = QSize(30, 20))
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// DrawChildren alone leaves out the window background, so a pixel the widget does not paint keeps
// alpha 0 from the fill.
QImage rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(RoundedImageTest, CornersOutsideTheRadiusAreTransparent)
{
    const QImage rounded = roundedCorners(plain(Qt::red), QSize(300, 200), 21);
    EXPECT_EQ(rounded.size(), QSize(300, 200));
    // (4, 4) is 17 pixels each way from the arc's centre at (21, 21), about 24 away and so beyond
    // the radius.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199), QPoint(4, 4)})
        EXPECT_EQ(qAlpha(rounded.pixel(corner)), 0) << corner.x() << ',' << corner.y();
    for (const QPoint inside : {QPoint(150, 100), QPoint(21, 0), QPoint(0, 21), QPoint(25, 25)})
        EXPECT_EQ(rounded.pixel(inside), qRgb(255, 0, 0)) << inside.x() << ',' << inside.y();
}

TEST(RoundedImageTest, RadiusBelowOneShowsThePictureUnchanged)
{
    TRoundedImage image;
    image.resize(30, 20);
    image.setBitmap(plain(Qt::blue));
    EXPECT_EQ(rendered(&image).pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_TRUE(image.roundedPicture().isNull());

    image.radius = 5;
    EXPECT_EQ(qAlpha(rendered(&image).pixel(0, 0)), 0);
}

TEST(RoundedImageTest, RoundsAgainAtANewSize)
{
    TRoundedImage image;
    image.radius = 21;
    image.resize(300, 200);
    image.setBitmap(plain(Qt::green));
    rendered(&image);
    EXPECT_EQ(image.roundedPicture().size(), QSize(300, 200));
    image.resize(400, 300);
    const QImage shown = rendered(&image);
    EXPECT_EQ(image.roundedPicture().size(), QSize(400, 300));
    EXPECT_EQ(qAlpha(shown.pixel(399, 299)), 0);
    // x 395 lies past the old width of 300, so green there means the picture was scaled anew.
    EXPECT_EQ(shown.pixel(395, 150), qRgb(0, 255, 0));
}

TEST(RoundedImageTest, ShowsThePictureLastGiven)
{
    TRoundedImage image;
    image.radius = 21;
    image.resize(300, 200);
    image.setBitmap(plain(Qt::red));
    rendered(&image);
    // Same size and radius: the new picture is rounded at the next paint.
    image.setBitmap(plain(Qt::blue));
    const QImage shown = rendered(&image);
    EXPECT_EQ(shown.pixel(150, 100), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
}

} // namespace
