// The arrows a style sheet gives framed spin boxes: pointed, in an ink that reads on the field,
// at the heights the editors shrink their fields to.
#include "shell/DialogLook.h"

#include <QImage>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

struct ArrowCase
{
    const char *field;
    const char *text;
    int height;
};

// Widths of the ink runs, row by row, in the up button (right end, upper half).
std::vector<int> inkRowWidths(const QImage &image, const QColor &field)
{
    std::vector<int> widths;
    for (int y = 1; y < image.height() / 2; ++y) {
        int width = 0;
        for (int x = image.width() - 18; x < image.width() - 2; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.lightness() - field.lightness()) > 100)
                ++width;
        }
        if (width > 0)
            widths.push_back(width);
    }
    return widths;
}

class FieldArrowsTest : public ::testing::TestWithParam<ArrowCase>
{
};

TEST_P(FieldArrowsTest, UpArrowIsAPointedTriangleNotABlock)
{
    const ArrowCase c = GetParam();
    QSpinBox box;
    box.setStyleSheet(QStringLiteral("QSpinBox { background: %1; color: %2; border: none;"
                                     " padding: 1px 3px; }")
                          .arg(QLatin1String(c.field), QLatin1String(c.text)) +
                      fieldArrowRules(QColor(QLatin1String(c.text))));
    box.resize(120, c.height);
    box.ensurePolished();
    const QImage image = box.grab().toImage();
    const std::vector<int> widths = inkRowWidths(image, QColor(QLatin1String(c.field)));
    ASSERT_GE(widths.size(), 2u) << "no arrow drawn";
    EXPECT_LT(widths.front(), widths.back()) << "the arrow's tip is as wide as its base";
}

INSTANTIATE_TEST_SUITE_P(FieldsAndHeights, FieldArrowsTest,
                         ::testing::Values(ArrowCase{"white", "black", 16},
                                           ArrowCase{"white", "black", 30},
                                           ArrowCase{"#1c1f2e", "#e8e8f0", 16},
                                           ArrowCase{"#1c1f2e", "#e8e8f0", 30}));

} // namespace
