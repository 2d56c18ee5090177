/*
 * Checks the functions that turn a base64 weather document and an option string into filled slots,
 * options and display texts. The helpers build a document, readWeatherValue sorts its entries into
 * present, hour and day slots by their distance from a given time, and the assertions read those
 * slots. Its return value tells whether the document could be read, while the found flag tells
 * whether present conditions were in it. Time and locale are passed in, so results depend on
 * neither the system clock nor the user's language.
 */
#include "views/WeatherData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

constexpr qint64 now = 1797375600;

QString encoded(const QJsonObject &data)
{
    return QString::fromLatin1(
        QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson().toBase64());
}

// Temperatures are in kelvin. The plain number suits present and hourly entries; a test that needs
// a day's range overwrites it with an object.
QJsonObject entry(qint64 dt, double temp, const QString &icon)
{
    return QJsonObject{
        {QStringLiteral("dt"), dt},
        {QStringLiteral("temp"), temp},
        {QStringLiteral("weather"), QJsonArray{QJsonObject{{QStringLiteral("icon"), icon}}}}};
}

TEST(WeatherTextsTest, BeaufortForcesTakeTheHigherForceOnABound)
{
    // The values sit on or just beside a bound: 20.79 is still force 8 and 20.8 already 9. Force
    // 12 has no upper end.
    const std::pair<float, int> cases[] = {{0.49f, 0}, {0.5f, 1},   {3.39f, 2},  {17.2f, 8},
                                           {20.8f, 9}, {20.79f, 8}, {32.7f, 12}, {60, 12}};
    for (const auto &[speed, force] : cases)
        EXPECT_EQ(beaufortNumber(speed), force) << speed;
}

TEST(WeatherTextsTest, WindDirectionsBySector)
{
    // Sectors are 22.5 degrees wide and centred on their direction, so north ends at 11.25, which
    // already counts as the next sector, and begins again before 349. 400 is not wrapped round to
    // 40, but gives north.
    const std::pair<float, const char *> cases[] = {
        {0, "WindN"},   {11.25f, "WindNNO"}, {90, "WindO"}, {180, "WindZ"},
        {349, "WindN"}, {270, "WindW"},      {-5, "WindN"}, {400, "WindN"}};
    for (const auto &[degrees, key] : cases)
        EXPECT_EQ(windDirectionKey(degrees), QString::fromLatin1(key)) << degrees;
    // -999 marks an unknown value, which must not be taken for north as -5 is.
    EXPECT_TRUE(windDirectionKey(-999).isEmpty());
}

TEST(WeatherTextsTest, UnitsAndDecimalsFollowTheOptions)
{
    const QLocale german(QLocale::German);
    const QLocale english(QLocale::English);
    EXPECT_EQ(formatTemperature(273.15f, 2, 0, english), QStringLiteral("32°"));
    EXPECT_EQ(formatTemperature(293.65f, 1, 1, german), QStringLiteral("20,5°"));
    // Unit 3 keeps the kelvin number and drops the degree sign.
    EXPECT_EQ(formatTemperature(280, 3, 0, english), QStringLiteral("280"));
    EXPECT_EQ(formatTemperature(-999, 1, 0, english), QStringLiteral("- "));
    // Speeds come in metres per second: 10 * 3.6 = 36.0 km/h, with the decimal comma of the
    // locale.
    EXPECT_EQ(formatWindSpeed(10, 1, 1, german), QStringLiteral("36,0 km/h"));
    EXPECT_EQ(formatWindSpeed(10, 2, 0, english), QStringLiteral("5 Bft"));
    EXPECT_EQ(formatWindSpeed(2.5f, 3, 1, english), QStringLiteral("2.5 m/s"));
    EXPECT_EQ(formatWindSpeed(-999, 1, 0, english), QStringLiteral("- "));
    EXPECT_EQ(formatRain(1.6f, english), QStringLiteral("2 mm"));
    EXPECT_EQ(formatPercent(40, english), QStringLiteral("40 %"));
    EXPECT_TRUE(formatRain(-999, english).isEmpty());
}

TEST(WeatherOptionsTest, DefaultsAndBadNumbers)
{
    const WeatherOptions none = readWeatherOptions(QString());
    EXPECT_EQ(none.wtype, 1);
    EXPECT_EQ(none.iwf, 0);
    const WeatherOptions o = readWeatherOptions(
        QStringLiteral("type=2,ifc=x,tunits=2,wind=2,tap=0,tap2=7,Tdecimals=1,type=3,wtype=1"));
    EXPECT_EQ(o.wtype, 3); // a later item wins; "wtype" is no key
    EXPECT_EQ(o.iwf, 1);   // a bad number takes its default
    EXPECT_EQ(o.Tunits, 2);
    EXPECT_EQ(o.showextra, 2);
    EXPECT_FALSE(o.tapSwitch1);
    EXPECT_FALSE(o.tapSwitch2);
    EXPECT_EQ(o.Tdecimals, 1);
}

TEST(WeatherValueTest, PresentConditionsAndSlotsByTheirTimes)
{
    struct Case
    {
        const char *what;
        QJsonObject data;
        bool found;
        QString icon;
    };
    // The limit of 1800 s is exclusive for the current entry but inclusive for hourly ones, so an
    // hourly entry of the same age can stand in for a rejected current one.
    const Case cases[] = {
        {"current ten minutes ahead", {{"current", entry(now + 600, 280, "01d")}}, true, "01d"},
        {"current 1800 s old", {{"current", entry(now - 1800, 280, "01d")}}, false, ""},
        {"hourly exactly 1800 s away",
         {{"current", entry(now - 1800, 280, "01d")},
          {"hourly", QJsonArray{entry(now - 1800, 281, "02d")}}},
         true,
         "02d"},
        {"the nearer hourly entry",
         {{"hourly", QJsonArray{entry(now - 1000, 1, "03d"), entry(now + 200, 2, "04d")}}},
         true,
         "04d"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh slots for each case keep an icon from an earlier one from passing as a result.
        WeatherSlots slots;
        bool found = false;
        ASSERT_TRUE(readWeatherValue(encoded(c.data), now, slots, found));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(slots.current.iconcode, c.icon);
    }
}

TEST(WeatherValueTest, HourSlotsWithinHalfAnHour)
{
    // The slots aim at 3 and 6 hours ahead. The first entry is exactly 1800 s late and still fits;
    // the second is 1860 s late, and its slot keeps the time 0.
    const QJsonObject data{{"hourly", QJsonArray{entry(now + 3 * 3600 + 1800, 290, "10d"),
                                                 entry(now + 6 * 3600 + 1860, 291, "11d")}}};
    WeatherSlots slots;
    bool found = false;
    ASSERT_TRUE(readWeatherValue(encoded(data), now, slots, found));
    EXPECT_EQ(slots.hours[0].iconcode, QStringLiteral("10d"));
    EXPECT_FLOAT_EQ(slots.hours[0].curtemp, 290);
    EXPECT_EQ(slots.hours[1].ts, 0u); // 31 minutes off: no slot
    EXPECT_FALSE(weatherKnown(slots.hours[0].rainchance));
}

TEST(WeatherValueTest, TodaysDailyEntryFillsWhatThePresentLacks)
{
    QJsonObject today = entry(now + 3600, 0, "13d");
    // The day value of 275 differs from the present 272, so the test shows which of them ends up
    // in curtemp.
    today[QStringLiteral("temp")] = QJsonObject{{"day", 275}, {"min", 270}, {"max", 278}};
    today[QStringLiteral("snow")] = 2.5;
    // The chance is a fraction here and a percentage in the slot: 0.4 becomes 40.
    today[QStringLiteral("pop")] = 0.4;
    QJsonObject current = entry(now - 60, 272, "01d");
    current[QStringLiteral("wind_speed")] = 3;
    const QJsonObject data{{"current", current},
                           {"daily", QJsonArray{today, entry(now + 86400 + 3000, 280, "02d")}}};
    WeatherSlots slots;
    bool found = false;
    ASSERT_TRUE(readWeatherValue(encoded(data), now, slots, found));
    EXPECT_EQ(slots.current.iconcode, QStringLiteral("01d")); // not replaced by today's
    EXPECT_FLOAT_EQ(slots.current.curtemp, 272);
    EXPECT_FLOAT_EQ(slots.current.mintemp, 270);
    EXPECT_FLOAT_EQ(slots.current.maxtemp, 278);
    EXPECT_FLOAT_EQ(slots.current.rainmm, 2.5f);
    EXPECT_FLOAT_EQ(slots.current.rainchance, 40);
    EXPECT_EQ(slots.days[0].iconcode, QStringLiteral("02d"));
}

TEST(WeatherValueTest, OddDocumentsNeitherFailNorChangeAnything)
{
    WeatherSlots slots;
    // A recognisable value that must survive each failed read.
    slots.current.curtemp = 300;
    bool found = true;
    for (const QString &text :
         {QStringLiteral("not base64 !"), QString::fromLatin1(QByteArray("[1,2]").toBase64()),
          QString::fromLatin1(QByteArray("{\"data\":3}").toBase64()), QString()}) {
        EXPECT_FALSE(readWeatherValue(text, now, slots, found)) << text.toStdString();
        EXPECT_FLOAT_EQ(slots.current.curtemp, 300);
    }
    // Readable as a document, yet no entry has a usable time: the read succeeds and found is reset
    // to false.
    const QJsonObject odd{{"current", QJsonObject{{"temp", 1}}},
                          {"hourly", QJsonObject{{"dt", 1}}},
                          {"daily", QJsonArray{1, "x", QJsonObject{{"dt", "soon"}}}}};
    EXPECT_TRUE(readWeatherValue(encoded(odd), now, slots, found));
    EXPECT_FALSE(found);
}

} // namespace
