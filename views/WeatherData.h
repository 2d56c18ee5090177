#pragma once

#include <QString>
#include <array>

class QLocale;

// One forecast slot; numbers below −998 are unknown.
struct TWeatherRec
{
    quint64 ts = 0; // Unix seconds
    QString iconcode;
    float curtemp = -999;  // kelvin
    float mintemp = -999;
    float maxtemp = -999;
    float windspeed = -999; // m/s
    float winddegree = -999;
    float rainchance = -999; // percent
    float rainmm = -999;
};

constexpr bool weatherKnown(float value)
{
    return value >= -998;
}

// The weather view's options ("type", "ifc", "tunits", "wunits", "Tdecimals", "Wdecimals",
// "wind", "tap", "tap2").
struct WeatherOptions
{
    int wtype = 1;     // 1 compact, 2 full
    int iwf = 0;       // forecast row: 1 hours, 2 days, other none
    int Tunits = 1;    // 1 Celsius, 2 Fahrenheit, other kelvin
    int Wunits = 1;    // 1 km/h, 2 Beaufort, other m/s
    int Tdecimals = 0;
    int Wdecimals = 0;
    int showextra = 1; // full type: 1 wind, 2 precipitation, other none
    bool tapSwitch1 = true;
    bool tapSwitch2 = true;
};
WeatherOptions readWeatherOptions(const QString &text);

// The present conditions and the forecast slots of one value.
struct WeatherSlots
{
    TWeatherRec current;
    std::array<TWeatherRec, 4> hours; // 3, 6, 9 and 12 hours ahead
    std::array<TWeatherRec, 4> days;  // 1 to 4 days ahead
};

// Reads a value (Base64 of a JSON document with "data": "current", "hourly", "daily") at
// time now (Unix seconds) into fresh slots. Nothing happens and the result is false when the
// text is no such document. foundCurrent tells whether present conditions were found.
bool readWeatherValue(const QString &base64, qint64 now, WeatherSlots &slots, bool &foundCurrent);

// Texts with the locale's decimal separator; unknown values give "- " (or an empty text).
QString formatTemperature(float kelvin, int units, int decimals, const QLocale &locale);
QString formatWindSpeed(float speed, int units, int decimals, const QLocale &locale);
QString formatRain(float mm, const QLocale &locale);
QString formatPercent(float percent, const QLocale &locale);
// The Beaufort force of a speed in m/s; a speed on a bound has the higher force.
int beaufortNumber(float speed);
// The language key of the compass sector ("WindN", "WindNNO" … "WindNNW"); empty when unknown.
QString windDirectionKey(float degrees);
