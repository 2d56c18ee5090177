// The one-line text box whose text, when too wide, swings to and fro.
#include "widgets/ToFlexLabel.h"

#include "support/TestClock.h"
#include "widgets/ToLabel.h"

#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

constexpr int lapMs = 10000; // out to the end of the text and back

class ToFlexLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        label.resize(100, 20);
        label.show(); // a hidden box hears of a resize only once shown
        label.setText(QStringLiteral("A text far too long for the narrow box it stands in"));
        ASSERT_TRUE(label.swinging());
    }
    int x() const { return label.label()->x(); }
    // Where the text stands at the end of its swing.
    int end() const { return qRound(label.width() - label.textWidth()); }

    TestClock clock;
    ToFlexLabel label;
};

TEST_F(ToFlexLabelTest, ATooWideTextSwingsOutAndBackLapAfterLap)
{
    const struct
    {
        int ms;      // since the swing began
        double part; // of the way from the start to the end
    } path[] = {{0, 0}, {2500, 0.5}, {5000, 1}, {7500, 0.5}, {10000, 0}, {15000, 1}, {20000, 0}};
    const int start = 5;
    int now = 0;
    for (const auto &p : path) {
        clock.advance(p.ms - now);
        now = p.ms;
        EXPECT_NEAR(x(), start + p.part * (end() - start), 2) << p.ms;
    }
}

// A resize in any part of a lap, on its way out or back, starts the swing afresh for the new
// width; one that gives the text room ends it. Neither calls itself again.
TEST_F(ToFlexLabelTest, AResizeAtAnyMomentOfTheSwingStartsItAfresh)
{
    for (const int into : {1000, 4000, 6000, 7500, 9900, lapMs + 6000}) {
        SCOPED_TRACE(into);
        label.resize(100, 20);
        label.resize(90, 20);
        ASSERT_TRUE(label.swinging());
        clock.advance(into);
        label.resize(120, 20);
        EXPECT_TRUE(label.swinging());
        clock.advance(1);
        EXPECT_NEAR(x(), 5, 1) << "from the start";
        clock.advance(lapMs / 2 - 1);
        EXPECT_NEAR(x(), end(), 2) << "out to the new end";
    }
    clock.advance(7000);
    label.resize(1000, 20);
    EXPECT_FALSE(label.swinging());
    EXPECT_EQ(x(), 0);
    clock.advance(lapMs);
    EXPECT_EQ(x(), 0) << "it stands still";
}

} // namespace
