#include "widgets/GlyphPicture.h"

#include <gtest/gtest.h>

namespace {

// The smallest rectangle holding every pixel that is more than half opaque.
QRect opaqueBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

TEST(GlyphPicture, GlyphsKeepTheFontsOwnMarginsAndAreCentred)
{
    // The square glyph fills 18 of the 24 units of its design box.
    const QRect square = opaqueBounds(glyphPicture(QStringLiteral("checkbox-blank"), 96));
    EXPECT_NEAR(square.left(), 12, 2);
    EXPECT_NEAR(square.top(), 12, 2);
    EXPECT_NEAR(square.right(), 83, 2);
    EXPECT_NEAR(square.bottom(), 83, 2);
}

TEST(GlyphPicture, BadgeSitsInTheLowerRightCornerWithAGap)
{
    const QImage plain = glyphPicture(QStringLiteral("checkbox-blank"), 96);
    const QImage badged = glyphPicture(QStringLiteral("checkbox-blank+plus"), 96);
    // The square's corner under the badge is cut away; the opposite corner stays.
    EXPECT_GT(qAlpha(plain.pixel(70, 70)), 128);
    EXPECT_NE(plain, badged);
    EXPECT_EQ(qAlpha(badged.pixel(20, 20)), qAlpha(plain.pixel(20, 20)));
    EXPECT_GT(opaqueBounds(badged).right(), 83);
}

TEST(GlyphPicture, ColourAndFailures)
{
    const QImage red = glyphPicture(QStringLiteral("checkbox-blank@#ff0000"), 48);
    EXPECT_EQ(QColor(red.pixel(24, 24)), QColor(Qt::red));
    EXPECT_EQ(QColor(glyphPicture(QStringLiteral("checkbox-blank"), 48).pixel(24, 24)),
              QColor(Qt::white));
    for (const char *source : {"no-such-glyph", "lightbulb+no-such-glyph", "lightbulb@notacolour",
                               "lightbulb+plus+minus", ""})
        EXPECT_TRUE(glyphPicture(QLatin1String(source), 48).isNull()) << source;
    EXPECT_TRUE(glyphPicture(QStringLiteral("lightbulb"), 0).isNull());
}
