#include "views/WeatherPartsFit.h"

#include <gtest/gtest.h>

namespace {

// The parts of a view 100 × 100, from the most important (the present temperature) to the
// least (the forecast row): where parts are cut or run into each other or out of the view,
// the least important of them goes, one at a time, until the rest stand apart.
TEST(WeatherPartsFitTest, TheLeastImportantPartInTheWayGoesFirst)
{
    const QRectF view(0, 0, 100, 100);
    const WeatherPartRooms present{{{0, 0, 40, 40}}};
    const WeatherPartRooms range{{{60, 0, 30, 15}, {60, 20, 30, 15}}};
    const WeatherPartRooms crammedRange{{{60, 0, 30, 15}, {60, 10, 30, 15}}}; // "22°" over "12°"
    const WeatherPartRooms wind{{{60, 45, 30, 10}}};
    const WeatherPartRooms forecast{{{0, 70, 100, 30}}};
    const WeatherPartRooms lowForecast{{{0, 30, 100, 30}}}; // into the present and the wind
    const WeatherPartRooms cutForecast{{{0, 70, 100, 30}}, true};
    const WeatherPartRooms outside{{{60, -15, 30, 20}}};
    const WeatherPartRooms none;
    struct Case
    {
        const char *what;
        QList<WeatherPartRooms> parts;
        QList<bool> shown;
    } const cases[] = {
        {"all apart", {present, range, wind, forecast}, {true, true, true, true}},
        {"a part without rooms", {present, none, range, forecast}, {true, true, true, true}},
        {"the forecast into two parts",
         {present, range, wind, lowForecast},
         {true, true, true, false}},
        {"a cut forecast", {present, range, wind, cutForecast}, {true, true, true, false}},
        {"a range into itself", {present, crammedRange, wind, forecast}, {true, false, true, true}},
        {"the wind into the range",
         {present, crammedRange, range, forecast},
         {true, false, false, true}},
        {"the range and the wind the same",
         {present, range, range, forecast},
         {true, true, false, true}},
        {"out of the view", {present, outside, forecast}, {true, false, true}},
        {"the present part stays", {lowForecast, present}, {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(weatherPartsShown(c.parts, view), c.shown);
    }
}

} // namespace
