#include "views/ForecastRowFit.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *name;
    ForecastTextWidths values;
    ForecastTextWidths whens;
    qreal rowWidth;
    ForecastRowFit expected;
};

TEST(ForecastRowFitTest, TheLongestFormsInTheMostColumns)
{
    // Widths of four columns' texts, forms from the longest to the shortest; a column may have
    // fewer forms (no forecast: "-").
    const ForecastTextWidths ranges{{110, 100, 112, 105}, {90, 80, 92, 85}, {60, 55, 62, 58}};
    const ForecastTextWidths days{{70, 80, 72, 60}, {30, 30, 30, 30}};
    const Case cases[] = {
        {"everything whole", ranges, days, 480, {0, 0, 4}},
        {"the widest column decides", ranges, days, 4 * 111, {1, 0, 4}},
        {"each line on its own", ranges, days, 4 * 91, {2, 0, 4}},
        {"short weekdays", ranges, days, 4 * 70, {2, 1, 4}},
        {"three columns", ranges, days, 3 * 65, {2, 1, 3}},
        {"the shown columns decide", {{50, 50, 50, 200}}, {{10}}, 3 * 60, {0, 0, 3}},
        {"one column", ranges, days, 60, {2, 1, 1}},
        {"nothing fits", ranges, days, 20, {2, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ForecastRowFit fit =
            fitForecastRow(c.values, c.whens, [&c](int columns) { return c.rowWidth / columns; });
        EXPECT_EQ(fit.valueForm, c.expected.valueForm);
        EXPECT_EQ(fit.whenForm, c.expected.whenForm);
        EXPECT_EQ(fit.columns, c.expected.columns);
    }
}

} // namespace
