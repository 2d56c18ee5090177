/*
 * Builds a forecast by formula from one time stamp, with no stored state. Temperatures are in
 * kelvin and follow a daily sine for the present and hourly entries, while the daily ones use
 * small repeating offsets. Icons join a condition code and a letter for day or night. The parts
 * are gathered into one JSON object under "data" and returned as Base64.
 */
#include "gateway/DemoWeather.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

namespace {

constexpr double kelvin = 273.15;

QJsonArray picture(const QString &code, qint64 when)
{
    // The hour is local time, so "02" gives "02d" from 7:00 to 19:59 and "02n" otherwise.
    const int hour = QDateTime::fromSecsSinceEpoch(when).time().hour();
    const QString part = hour >= 7 && hour < 20 ? QStringLiteral("d") : QStringLiteral("n");
    return QJsonArray{QJsonObject{{QStringLiteral("icon"), QString(code + part)}}};
}

// A mild day: coolest before sunrise, warmest mid-afternoon.
double temperatureAt(qint64 when)
{
    const QTime t = QDateTime::fromSecsSinceEpoch(when).time();
    const double hours = t.hour() + t.minute() / 60.0;
    // Crosses the mean of 14 °C at 9:00 and 21:00, with 19 °C at 15:00 and 9 °C at 3:00.
    return kelvin + 14 + 5 * qSin((hours - 9) / 24 * 2 * M_PI);
}

} // namespace

QString demoWeatherValue(qint64 now)
{
    // Each code lasts three hours, and the six start over after 18: n = 20 gives 20 / 3 = 6, which
    // wraps to index 0.
    static const QString hourCodes[] = {QStringLiteral("01"), QStringLiteral("02"),
                                        QStringLiteral("03"), QStringLiteral("04"),
                                        QStringLiteral("10"), QStringLiteral("09")};
    // Indexed directly by the day, so it needs one entry for each pass of the daily loop.
    static const QString dayCodes[] = {QStringLiteral("02"), QStringLiteral("10"),
                                       QStringLiteral("01"), QStringLiteral("03"),
                                       QStringLiteral("11"), QStringLiteral("04")};
    const qint64 current = now - 300;
    const QJsonObject present{{QStringLiteral("dt"), current},
                              {QStringLiteral("temp"), temperatureAt(current)},
                              {QStringLiteral("wind_speed"), 4.2},
                              {QStringLiteral("wind_deg"), 235},
                              {QStringLiteral("weather"), picture(QStringLiteral("02"), current)}};
    QJsonArray hourly;
    // Cuts off the part of the hour gone by, so that entries fall on full hours of Unix time.
    const qint64 hour = now - now % 3600;
    // Both ends count: 25 entries, from the current hour to the same hour a day later.
    for (int n = 0; n <= 24; ++n) {
        const qint64 when = hour + n * 3600;
        hourly.append(QJsonObject{
            {QStringLiteral("dt"), when},
            {QStringLiteral("temp"), temperatureAt(when)},
            {QStringLiteral("wind_speed"), 3.0 + n % 5},
            {QStringLiteral("wind_deg"), 200 + 5 * n},
            {QStringLiteral("weather"), picture(hourCodes[(n / 3) % 6], when)}});
    }
    QJsonArray daily;
    // 12:00 UTC of the current UTC day: now rounded down to a multiple of 86400 s, plus 43200.
    const qint64 noon = now - now % 86400 + 43200;
    for (int n = 0; n <= 5; ++n) {
        const qint64 when = noon + n * 86400;
        daily.append(QJsonObject{
            {QStringLiteral("dt"), when},
            {QStringLiteral("temp"), QJsonObject{{QStringLiteral("day"), kelvin + 17 + n % 3},
                                                 {QStringLiteral("min"), kelvin + 9 + n % 2},
                                                 {QStringLiteral("max"), kelvin + 19 + n % 4}}},
            {QStringLiteral("wind_speed"), 4.2},
            {QStringLiteral("wind_deg"), 235},
            {QStringLiteral("pop"), 0.1 * (n + 2)},
            {QStringLiteral("rain"), 0.8 * n},
            {QStringLiteral("weather"),
             QJsonArray{QJsonObject{{QStringLiteral("icon"), QString(dayCodes[n] + QStringLiteral("d"))}}}}});
    }
    const QJsonObject data{{QStringLiteral("current"), present},
                           {QStringLiteral("hourly"), hourly},
                           {QStringLiteral("daily"), daily}};
    const QJsonDocument document(QJsonObject{{QStringLiteral("data"), data}});
    return QString::fromLatin1(document.toJson(QJsonDocument::Compact).toBase64());
}
