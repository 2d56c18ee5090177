/*
 * Checks the calculations behind the thermostat popup without a widget or a gateway. Touch points
 * become set points, the difference to the gateway's set point becomes whole steps, and states and
 * buttons are translated into each other and into commands. The layout of the mode buttons is
 * tested with worked positions and then by running through the combinations of buttons and
 * selections. The last tests look at single pixels of the pictures the ring is drawn from. Most
 * cases sit in tables, with a trace that names the failing row.
 */
#include "cells/ThermostatDial.h"
#include "cells/ThermostatRing.h"

#include <QPainter>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// A point on a ring of side 250 at the angle (degrees clockwise from the positive x axis,
// y pointing down) and the fraction of the radius.
QPointF onRing(double degrees, double ofRadius = 0.9)
{
    // Half of the side of 250, and also the centre in both directions; the default of 0.9 puts the
    // point 112.5 from the centre.
    const double R = 125;
    const double a = qDegreesToRadians(degrees);
    return {R + ofRadius * R * std::cos(a), R + ofRadius * R * std::sin(a)};
}

// A point counts when it is near enough to the ring and outside the gap between 30 and 150
// degrees. Its share of the 240 degree track is then scaled to the range and rounded to half
// degrees: 315 gives 16 + 10 * 165 / 240 = 22.875, so 23. The lower right end at 30 degrees counts
// as 390, which is the full track.
TEST(ThermostatRingTest, TouchesMapToSetPoints)
{
    struct Case
    {
        const char *where;
        QPointF point;
        std::optional<double> setPoint;
    };
    const Case cases[] = {
        {"top", onRing(270), 21.0},
        {"lower left end", onRing(150), 16.0},
        {"lower right end", onRing(30), 26.0},
        {"left", onRing(180), 17.0},        // 1/8 of the track: 17.25, to the half degree
        {"upper right", onRing(315), 23.0}, // 165 of 240 degrees: 22.875
        {"inner edge", onRing(270, 0.72), 21.0},
        {"outer edge", onRing(270, 1.2), 21.0},
        {"near the centre", onRing(270, 0.5), std::nullopt},
        {"far outside", onRing(270, 1.3), std::nullopt},
        {"the gap at the bottom", onRing(90), std::nullopt},
        {"just inside the gap", onRing(40), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const std::optional<double> v = ringSetPointAt(c.point, 250, 16, 26);
        // An assertion that ends the test, because the value is read next and an empty optional
        // must not be dereferenced.
        ASSERT_EQ(v.has_value(), c.setPoint.has_value());
        if (v)
            EXPECT_DOUBLE_EQ(*v, *c.setPoint);
    }
    // Reversed or equal ends neither crash nor leave the range.
    EXPECT_DOUBLE_EQ(*ringSetPointAt(onRing(270), 250, 20, 20), 20);
    // The start of the track yields the first limit even when it is the larger one.
    EXPECT_DOUBLE_EQ(*ringSetPointAt(onRing(150), 250, 26, 16), 26);
}

// The angle is counted from the positive direction of the second argument towards that of the
// first, so (1, 1) is a quarter of pi and (1, -1) three quarters. A second argument of zero cannot
// be divided by and has its own results, including pi / 2 for the centre itself. The result for
// (-5, 0) is negative, so callers cannot count on a range from 0 to 2 pi.
TEST(ThermostatRingTest, AngleOfPointCoversEveryQuadrant)
{
    EXPECT_DOUBLE_EQ(angleOfPoint(1, 1), M_PI / 4);
    EXPECT_DOUBLE_EQ(angleOfPoint(1, -1), 3 * M_PI / 4);
    EXPECT_DOUBLE_EQ(angleOfPoint(-1, -1), 5 * M_PI / 4);
    EXPECT_DOUBLE_EQ(angleOfPoint(5, 0), M_PI / 2);
    EXPECT_DOUBLE_EQ(angleOfPoint(0, 0), M_PI / 2);
    EXPECT_DOUBLE_EQ(angleOfPoint(-5, 0), -M_PI / 2);
}

TEST(ThermostatRingTest, RingFractionIsClampedAndSafeForEqualEnds)
{
    EXPECT_DOUBLE_EQ(ringFraction(21, 16, 26), 0.5);
    EXPECT_DOUBLE_EQ(ringFraction(10, 16, 26), 0);
    EXPECT_DOUBLE_EQ(ringFraction(30, 16, 26), 1);
    // Equal limits would mean a division by zero; the fraction is 0 instead.
    EXPECT_DOUBLE_EQ(ringFraction(21, 20, 20), 0);
    EXPECT_DOUBLE_EQ(ringFraction(unknownTemperature, 16, 26), 0);
}

// The result is a count and a direction, and a remainder smaller than a step is dropped: 2.5 at a
// step of 1 is two steps. The division needs a tolerance, because 21.4 - 20.7 comes out slightly
// below 0.7 in binary and plain truncation would lose the seventh step.
TEST(ThermostatRingTest, SetPointChangesBecomeWholeSteps)
{
    struct Case
    {
        double gateway, chosen, step;
        SetPointSteps steps;
    };
    const Case cases[] = {
        {21.0, 23.5, 0.5, {5, 1}},
        {21.0, 23.5, 1.0, {2, 1}},
        {23.5, 21.0, 0.5, {5, -1}},
        {21.0, 21.3, 0.1, {3, 1}}, // 0.3 / 0.1 is three steps, not two
        {21.3, 21.0, 0.1, {3, -1}},
        {20.7, 21.4, 0.1, {7, 1}},
        {21.0, 21.2, 0.5, {0, 0}}, // less than a step sends nothing
        {21.0, 21.0, 0.5, {0, 0}},
        {unknownTemperature, 21.0, 0.5, {0, 0}}, // nothing to count from
        {250, 21.0, 0.5, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gateway << " to " << c.chosen << " by " << c.step);
        EXPECT_EQ(setPointSteps(c.gateway, c.chosen, c.step), c.steps);
    }
}

TEST(ThermostatRingTest, ModesOfStatesAndButtons)
{
    ThermostatStatus s;
    // Pairs of icon state and mode button, counted from 1. States 0 and 4 share the third button,
    // and -1 means that no button belongs to the state.
    const std::pair<int, int> states[] = {{0, 3}, {4, 3}, {2, 1}, {3, 5},
                                          {5, 2}, {6, 4}, {1, -1}, {7, -1}};
    for (auto [iconState, mode] : states) {
        s.iconState = iconState;
        EXPECT_EQ(popupModeIndex(s), mode) << iconState;
    }
    // The state is still 7 from the loop, which alone would give -1; being inoperable takes
    // precedence and gives -2.
    s.canOperate = false;
    EXPECT_EQ(popupModeIndex(s), -2);

    const int commands[] = {1, 2, 3, 11, 12};
    // The state the popup shows right after a tap, before the gateway confirms it. Each one leads
    // back to its button through popupModeIndex: button 2 gives state 5, and state 5 gives button
    // 2.
    const int shownStates[] = {2, 5, 0, 6, 3};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(popupModeCommand(n, false), (ThermostatCommand{commands[n - 1], 0}));
        EXPECT_EQ(popupIconStateForMode(n, false), shownStates[n - 1]);
    }
    // With HVAC control the same button sends command 99 and carries the mode as its value.
    EXPECT_EQ(popupModeCommand(5, true), (ThermostatCommand{99, 14}));
    EXPECT_EQ(popupIconStateForMode(1, true), 2);
    EXPECT_EQ(popupIconStateForMode(4, true), 0);
}

TEST(ThermostatRingTest, FanTextAndPopupHeight)
{
    // A set speed of -1 means automatic, and then the current speed is put in front, as a dash if
    // it is unknown. With a fixed set speed the current one is left out, and values out of range
    // become a dash.
    EXPECT_EQ(fanSpeedText(2, -1), QStringLiteral("2 / AUTO"));
    EXPECT_EQ(fanSpeedText(-2, -1), QStringLiteral("- / AUTO"));
    EXPECT_EQ(fanSpeedText(2, 3), QStringLiteral("3"));
    EXPECT_EQ(fanSpeedText(2, 150), QStringLiteral("-"));
    EXPECT_EQ(fanSpeedText(2, -2), QStringLiteral("-"));
    // The base height is 385; the fan panel adds 130 and the row of mode buttons 120, so both give
    // 635.
    EXPECT_EQ(popupHeight(true, true), 635);
    EXPECT_EQ(popupHeight(false, true), 505);
    EXPECT_EQ(popupHeight(false, false), 385);
    EXPECT_EQ(popupHeight(true, false), 515);
}

// The left edges of the shown buttons (-1: hidden), the selected one 10 to the left of its
// place and 20 larger; in a row of 480 up to four buttons keep their full size.
TEST(ThermostatRingTest, TheModeRowIsCentredAndShrinksToFit)
{
    struct Case
    {
        const char *what;
        std::array<bool, 6> shown;
        int selected;
        bool hvac;
        std::array<int, 6> x;
        int selectedShown; // the button that shows selected, 0 for none
        int size;          // of the buttons not selected
    };
    // Two buttons of 80 with a gap of 40 take 200, so in 480 they start at 140 and 260, and the
    // selected first one moves to 130. Five shrink to 66 with gaps of 33: 462 in all, starting at
    // 9 and then every 99. The selected third would be at 207 and moves left by 8, half of its
    // extra 16, to 199.
    const Case cases[] = {
        {"comfort alone",
         {false, false, true, false, false, false},
         3,
         false,
         {-1, -1, 190, -1, -1, -1},
         3,
         80},
        {"off without economy",
         {true, false, true, false, false, false},
         1,
         false,
         {130, -1, 260, -1, -1, -1},
         1,
         80},
        {"building protection after away",
         {false, false, true, true, true, false},
         5,
         false,
         {-1, -1, 80, 200, 310, -1},
         5,
         80},
        {"a hidden selection selects nothing",
         {false, false, true, false, false, false},
         4,
         false,
         {-1, -1, 200, -1, -1, -1},
         0,
         80},
        {"all five shrink",
         {true, true, true, true, true, true},
         3,
         false,
         {9, 108, 199, 306, 405, -1},
         3,
         66},
        {"HVAC, six at the smallest size",
         {true, true, true, true, true, true},
         3,
         true,
         {7, 89, 164, 253, 335, 417},
         3,
         56},
        {"HVAC without a mode",
         {true, true, false, false, false, false},
         0,
         true,
         {140, 260, -1, -1, -1, -1},
         0,
         80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto places = modeRowPlaces(c.shown, c.selected, c.hvac, 480);
        for (size_t n = 0; n < 6; ++n) {
            SCOPED_TRACE(n + 1);
            // The sixth button exists only under HVAC control: the case with five buttons marks
            // six as shown and still expects the last one hidden.
            EXPECT_EQ(places[n].shown, c.x[n] != -1);
            if (places[n].shown) {
                EXPECT_EQ(places[n].rect.x(), c.x[n]);
                EXPECT_EQ(places[n].rect.width(), c.size + (places[n].selected ? c.size / 4 : 0));
            }
            // Selections count from 1 and the array from 0, which leaves 0 free for no selection.
            EXPECT_EQ(places[n].selected, int(n) + 1 == c.selectedShown);
        }
    }
}

// Every choice of two to six buttons, with each selection and none, in rows from the
// popup's width down to a narrow one: no two buttons meet and all lie inside the row.
TEST(ThermostatRingTest, ModeButtonsNeverOverlapOrLeaveTheRow)
{
    for (const int rowWidth : {477, 400}) {
        const QRect row(0, 0, rowWidth, modeRowHeight);
        for (int mask = 0; mask < 64; ++mask) {
            // Each bit of the mask stands for one button, the lowest for the first, so 64 masks
            // cover all combinations.
            std::array<bool, 6> shown{};
            for (size_t n = 0; n < 6; ++n)
                shown[n] = (mask >> n) & 1;
            // A single button has no neighbour to meet.
            if (std::count(shown.begin(), shown.end(), true) < 2)
                continue;
            // Runs over hidden buttons as well, so a selection that is not shown must not disturb
            // the others.
            for (int selected = 0; selected <= 6; ++selected) {
                SCOPED_TRACE(QStringLiteral("width %1, buttons %2, selected %3")
                                 .arg(rowWidth)
                                 .arg(mask, 6, 2, QLatin1Char('0'))
                                 .arg(selected)
                                 .toStdString());
                const auto places = modeRowPlaces(shown, selected, true, rowWidth);
                for (size_t a = 0; a < 6; ++a) {
                    if (!places[a].shown)
                        continue;
                    EXPECT_TRUE(row.contains(places[a].rect)) << a + 1;
                    EXPECT_GE(places[a].rect.width(), 56) << a + 1;
                    // Starting after a looks at each pair once. Rectangles that merely touch do
                    // not intersect, and a hidden button's rectangle does not count.
                    for (size_t b = a + 1; b < 6; ++b)
                        EXPECT_FALSE(places[b].shown && places[a].rect.intersects(places[b].rect))
                            << a + 1 << " and " << b + 1;
                }
            }
        }
    }
}

TEST(ThermostatRingTest, RingArcsKeepThePictureInsideTheirSectorOnly)
{
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50, 200));
    // From the lower left over the top to the lower right.
    const QImage arc = ringArcBitmap(picture, ringStartAngle, ringSweep);
    // Samples the arc 40 pixels from the centre of the 100 pixel picture; y points down, so the
    // angles run clockwise.
    const auto at = [&arc](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return arc.pixel(int(50 + 40 * std::cos(a)), int(50 + 40 * std::sin(a)));
    };
    EXPECT_EQ(qAlpha(at(270)), 200) << "top";
    EXPECT_EQ(qAlpha(at(180)), 200) << "left";
    EXPECT_EQ(qAlpha(at(0)), 200) << "right";
    EXPECT_EQ(qAlpha(at(90)), 0) << "the gap at the bottom";
    EXPECT_EQ(qRed(at(270)), 200);

    // Half the sweep ends at the top, so the left side keeps the picture's opacity and the right
    // side becomes transparent.
    const QImage upToTop = ringArcBitmap(picture, ringStartAngle, ringSweep / 2);
    EXPECT_EQ(qAlpha(upToTop.pixel(20, 50)), 200) << "left, within the first half";
    EXPECT_EQ(qAlpha(upToTop.pixel(80, 50)), 0) << "right, past the top";
    EXPECT_EQ(qAlpha(ringArcBitmap(picture, 150, 0).pixel(50, 10)), 0) << "no sweep, nothing";
    EXPECT_TRUE(ringArcBitmap(QImage(), 0, 90).isNull());
}

// The colour comes from the first picture and the opacity is the product of both: 255 with 128
// gives 128, and so does 128 with 255.
TEST(ThermostatRingTest, MaskAlphaMultipliesOpacity)
{
    QImage a(2, 1, QImage::Format_ARGB32);
    a.setPixel(0, 0, qRgba(10, 20, 30, 255));
    a.setPixel(1, 0, qRgba(10, 20, 30, 128));
    QImage b(2, 1, QImage::Format_ARGB32);
    b.setPixel(0, 0, qRgba(0, 0, 0, 128));
    b.setPixel(1, 0, qRgba(0, 0, 0, 255));
    const QImage masked = maskAlpha(a, b);
    EXPECT_EQ(masked.pixel(0, 0), qRgba(10, 20, 30, 128));
    EXPECT_EQ(masked.pixel(1, 0), qRgba(10, 20, 30, 128));
    // The second picture has another size and is not filled, so its pixels are undefined. The
    // result must be transparent because of the size alone, and keeps the size of the first
    // picture.
    const QImage other = maskAlpha(a, QImage(3, 3, QImage::Format_ARGB32));
    EXPECT_EQ(other.size(), a.size());
    EXPECT_EQ(qAlpha(other.pixel(0, 0)), 0);
}

} // namespace
