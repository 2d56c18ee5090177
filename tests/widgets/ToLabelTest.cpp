/*
 * Checks that a ToLabel can size itself to its text and paints that text in its own colour.
 */
#include "widgets/ToLabel.h"

#include <QFontMetricsF>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

TEST(ToLabelTest, AutoWidthFitsTheTextPlusTen)
{
    ToLabel label;
    label.resize(77, 20);
    label.setAutoWidth();
    EXPECT_EQ(label.size(), QSize(77, 20)); // no text: unchanged

    label.setText(QStringLiteral("Living room & kitchen"));
    label.setAutoWidth();
    const qreal text = QFontMetricsF(label.font()).horizontalAdvance(label.text());
    // The text width is rounded up before the 10 is added, so 120.3 pixels would give 131.
    EXPECT_EQ(label.width(), qCeil(text) + 10);
    EXPECT_EQ(label.height(), 20);
}

TEST(ToLabelTest, TextIsPaintedInItsColourAndTrimmed)
{
    ToLabel label;
    label.resize(40, 20);
    label.setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"));
    label.setTextColor(0xFFFF0000);
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Only children are drawn, without the window background, so the white fill stays behind the
    // text.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    bool red = false;
    for (int x = 0; x < image.width(); ++x) {
        // Smoothed edges mix red with white, so one pixel close to pure red is enough.
        for (int y = 0; y < image.height(); ++y)
            red = red || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
