/*
 * Checks the clean screen mode at two levels: the pure functions that count taps and work out a
 * frame from the elapsed time, and the form that uses them. The form closes on the circles 1 to 4
 * tapped in turn, on Escape, or once its minute is over. The timed test moves a test clock forward
 * instead of waiting.
 */
#include "shell/TCleanScreenForm.h"

#include "shell/CleanScreenPolicy.h"
#include "support/LanguageScope.h"
#include "support/TestClock.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Feeds each tap the count returned for the one before, starting from 0, and returns the last
// count.
int tapAll(std::initializer_list<int> circles)
{
    int tapped = 0;
    for (int circle : circles)
        tapped = cleanScreenSequence(tapped, circle);
    return tapped;
}

TEST(CleanScreenPolicyTest, OnlyTheCirclesInTurnCount)
{
    EXPECT_EQ(tapAll({1, 2, 3, 4}), 4);
    EXPECT_EQ(tapAll({1, 3}), 0);
    // A wrong circle sets the count to 0, even when it is circle 1, which does not begin a new
    // turn here.
    EXPECT_EQ(tapAll({1, 2, 1}), 0);
    EXPECT_EQ(tapAll({2, 3, 4}), 0);
    EXPECT_EQ(tapAll({1, 2, 3, 3}), 0);
    EXPECT_EQ(tapAll({4, 1, 2}), 2);
}

TEST(CleanScreenPolicyTest, CountdownBarAndBackgroundOverTheMinute)
{
    const struct
    {
        qint64 elapsed;
        // The fields are closed, bar, seconds left and white. The bar loses 1 per full 600 ms:
        // 1500 ms make 2 steps, so 98. Seconds round to the nearest, a half to the even number:
        // 59.5 shows 60, but 58.5 shows 58. White changes every ten seconds.
        CleanScreenFrame frame;
    } cases[] = {
        {0, {false, 100, 60, false}},   {499, {false, 100, 60, false}},
        {500, {false, 100, 60, false}}, {1500, {false, 98, 58, false}},
        {9999, {false, 84, 50, false}}, {10000, {false, 84, 50, true}},
        {19999, {false, 67, 40, true}}, {20000, {false, 67, 40, false}},
        {60000, {false, 0, 0, false}},  {60001, {true, 0, 0, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(cleanScreenFrame(c.elapsed), c.frame);
    }
}

TEST(CleanScreenFormTest, TheFourCirclesInTurnOrEscapeCloseIt)
{
    orvixtest::LanguageScope english(QStringLiteral("en"));
    TCleanScreenForm form;
    form.show();
    EXPECT_EQ(form.countdown()->text(), "60");
    EXPECT_EQ(form.message()->text(), "You can safely clean your screen now.");
    EXPECT_FALSE(form.isWhite());
    for (int circle : {1, 2, 3}) {
        form.CircleClick(circle);
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(form.sequence(), 3);
    form.CircleClick(4);
    EXPECT_FALSE(form.isVisible());

    // Shown again, it starts afresh.
    form.show();
    EXPECT_EQ(form.sequence(), 0);
    EXPECT_EQ(form.countdown()->text(), "60");
    form.CircleClick(2);
    form.CircleClick(3);
    form.CircleClick(4);
    EXPECT_TRUE(form.isVisible());
    QTest::keyRelease(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(CleanScreenFormTest, TurnsWhiteAfterTenSecondsAndClosesAfterAMinute)
{
    orvixtest::TestClock clock;
    TCleanScreenForm form;
    form.show();
    clock.advance(10000);
    EXPECT_TRUE(form.isWhite());
    EXPECT_EQ(form.countdown()->text(), "50");
    clock.advance(50000);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.progressBar()->value(), 0);
    // At exactly 60000 ms the form is still open with an empty bar; it closes only past that.
    clock.advance(1000);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
