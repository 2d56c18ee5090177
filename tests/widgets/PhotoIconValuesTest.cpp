/*
 * Pins down the values shown by photo icons: number and clock texts, thermostat pictures, dimmer
 * geometry, free texts, icon row matches and web addresses. The tests call free functions, mostly
 * through tables of inputs and expected results, with SCOPED_TRACE telling which row failed. The
 * shared fixture fixes the default locale, which the number texts depend on, and puts the former
 * one back afterwards.
 */
#include "widgets/PhotoIconValues.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Numbers are written with the program's number format settings: "." here.
class PhotoIconValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is kept here for TearDown;
        // otherwise later tests in the same binary would run with the C locale.
        saved = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

TEST_F(PhotoIconValues, NumberTexts)
{
    const PhotoNumberStyle oneDecimal{1};
    // Decimals, text after, text before, factor and shift, in that order: 100 becomes 100 * 0.1 +
    // 2 = 12, written "~12 W".
    PhotoNumberStyle power{0, QStringLiteral(" W"), QStringLiteral("~"), 0.1, 2};
    struct Case
    {
        const char *name;
        PhotoNumberWriter writer;
        double value;
        PhotoNumberStyle style;
        QString text;
    } cases[] = {
        {"celsius", &celsiusText, 21.456, oneDecimal, QStringLiteral("21.5 \u00B0C")},
        {"celsius", &celsiusText, 21.456, PhotoNumberStyle{0}, QStringLiteral("21 \u00B0C")},
        {"percent", &percentText, 45, PhotoNumberStyle{3}, QStringLiteral("45.0 %")},
        {"pascal", &pascalText, 1013.4, oneDecimal, QStringLiteral("1013 Pa")},
        {"lux", &luxText, 250.6, oneDecimal, QStringLiteral("251 lux")},
        {"wind", &windSpeedText, 3.24, oneDecimal, QStringLiteral("3.2 m/s")},
        // value × factor + shift with its own decimals, between its unit texts.
        {"free", &freeValueText, 100, power, QStringLiteral("~12 W")},
        {"free", &freeValueText, 2.5, PhotoNumberStyle{2, {}, {}, 1, 0}, QStringLiteral("2.50")},
    };
    // The writers treat the decimals differently: percentText writes one although three are asked
    // for, and pascalText and luxText write whole numbers although one is asked for.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A writer returns a list of forms, the fullest first. value(0) gives an empty text on an
        // empty list, so the row fails instead of the process.
        EXPECT_EQ(c.writer(c.value, c.style).value(0), c.text);
    }
    // Decimals out of any sensible range from a damaged option are kept in range.
    EXPECT_EQ(celsiusText(1, PhotoNumberStyle{-4}), QStringList{QStringLiteral("1 \u00B0C")});
    // A number too long for its icon has shorter forms that read as the same number: factor 0.1
    // and shift 2 make 1E+308 a 308-digit number.
    const PhotoNumberStyle scaled{0, QStringLiteral(" W"), {}, 0.1, 2};
    EXPECT_EQ(freeValueText(1e308, scaled), QStringList{QStringLiteral("1E+307 W")});
    // Precision goes step by step: two decimals, one, none, then a single digit with an exponent.
    // The unit stays in each form.
    EXPECT_EQ(freeValueText(123456.78, PhotoNumberStyle{2, QStringLiteral(" W"), {}, 1, 0}),
              (QStringList{"123456.78 W", "123456.8 W", "123457 W", "1E+5 W"}));
}

TEST_F(PhotoIconValues, TimeFormatsFromOptions)
{
    struct Case
    {
        const char *extra;
        const char *format;
    } cases[] = {
        {"", "dd-mm-yyyy     hh:nn:ss"},
        {"US=1,secs=0", "mm-dd-yyyy     hh:nn"},
        {"date=0,24h=0", "h:nn:ss ampm"},
        {"time=0", "dd-mm-yyyy"},
        {"date=0,time=0", ""},
    };
    // Options left out keep their defaults, so an empty text means day first, 24 hours and seconds
    // shown. With both date and time off the format is empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(photoTimeFormat(QString::fromLatin1(c.extra)), QString::fromLatin1(c.format));
    }
}

// A clock too long for its room leaves out its seconds, then its date.
TEST_F(PhotoIconValues, TimeFormsDropSecondsThenTheDate)
{
    EXPECT_EQ(photoTimeForms("dd-mm-yyyy     hh:nn:ss"),
              (QStringList{"dd-mm-yyyy     hh:nn:ss", "dd-mm-yyyy     hh:nn", "hh:nn"}));
    // The am/pm mark outlives the seconds, and without a date there is no third form. The two
    // formats below have nothing to leave out and come back as their own single form.
    EXPECT_EQ(photoTimeForms("h:nn:ss ampm"), (QStringList{"h:nn:ss ampm", "h:nn ampm"}));
    EXPECT_EQ(photoTimeForms("hh:nn"), QStringList{"hh:nn"});
    EXPECT_EQ(photoTimeForms("dd-mm-yyyy"), QStringList{"dd-mm-yyyy"});
}

TEST_F(PhotoIconValues, TimesAreWrittenWithoutTimeZone)
{
    // 2024-03-05 14:07:09, as the gateway counts it.
    const qint64 at = 1709647629;
    // The hour is the one the number has in UTC, so the result must not move with the time zone of
    // the machine running the test.
    EXPECT_EQ(formatPhotoTime(at, "dd-mm-yyyy     hh:nn:ss"), "05-03-2024     14:07:09");
    EXPECT_EQ(formatPhotoTime(at, "h:nn ampm"), "2:07 pm");
    // Fourteen hours earlier is 00:07:09 on the same day, an hour that a 12 hour clock writes as
    // 12 and not 0.
    EXPECT_EQ(formatPhotoTime(at - 14 * 3600, "h:nn ampm"), "12:07 am");
    EXPECT_EQ(formatPhotoTime(at, "mm-dd-yyyy"), "03-05-2024");
    EXPECT_EQ(formatPhotoTime(at, ""), "");
}

TEST_F(PhotoIconValues, ThermostatPictures)
{
    struct Case
    {
        int mode, heatCool, eco;
        const char *name;
        bool tinted;
    } cases[] = {
        {0, -1, 1, "rtc007", true}, {0, 0, 1, "rtc002", true},   {0, 3, 1, "rtc009", true},
        {2, 0, 1, "rtc018", true},  {3, 0, 1, "rtc014", true},   {4, 0, 1, "IM475", true},
        {5, 0, 1, "rtc011", true},  {5, 0, 2, "rtc012", true},   {6, 0, 1, "rtc013", true},
        {7, 0, 1, "rtc003", true},  {8, 0, 1, "rtc005", true},   {9, 0, 1, "rtc019", true},
        {1, 0, 1, "rtc006", false}, {-2, 0, 1, "rtc006", false}, {10, 0, 1, "rtc006", false},
    };
    // In these rows the mode picks the picture, refined by heatCool in mode 0 and by eco in mode
    // 5, where 1 gives rtc011 and 2 gives rtc012. Modes 1, -2 and 10 share rtc006, the one picture
    // that is not tinted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(rtcPictureName(c.mode, c.heatCool, c.eco), QString::fromLatin1(c.name));
        EXPECT_EQ(rtcPictureTinted(c.mode), c.tinted);
    }
}

TEST_F(PhotoIconValues, LightTextColours)
{
    // 0x90 is 144, below the limit of 150 for one channel, so here the sum decides; 0x97 is 151
    // and passes by itself. The alpha byte has to stay out of both checks, or 0xFF404040 would
    // count as light.
    EXPECT_TRUE(isLightColor(0xFF909090)) << "channels add up to 432";
    EXPECT_FALSE(isLightColor(0xFF404040)) << "192, no channel above 150";
    EXPECT_TRUE(isLightColor(0xFF970000)) << "one channel above 150";
}

TEST_F(PhotoIconValues, DimLevelIsKeptWithinItsRange)
{
    struct Case
    {
        int level, kept;
        qreal end, bar;
    } cases[] = {{0, 0, 120, 0},
                 {50, 50, 270, 12},
                 {100, 100, 420, 24},
                 {250, 100, 420, 24},
                 {-30, 0, 120, 0}};
    // The end angle starts at 120 and grows by 3 for each level, the bar by 0.24: level 50 gives
    // 120 + 150 = 270 and 12. The level is clamped to 0 to 100 first, so 250 gives the shape of
    // 100.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        const DimShape shape = dimShape(c.level);
        EXPECT_EQ(shape.level, c.kept);
        EXPECT_DOUBLE_EQ(shape.startAngle, 120);
        EXPECT_DOUBLE_EQ(shape.endAngle, c.end);
        EXPECT_DOUBLE_EQ(shape.barUnits, c.bar);
    }
}

TEST_F(PhotoIconValues, FreeTexts)
{
    const QString none = QStringLiteral("none");
    struct Case
    {
        const char *base, *value;
        bool knx;
        QString shown;
    } cases[] = {
        {"Level [x] m", "3", true, QStringLiteral("Level 3 m")},
        {"Level [x] m", "", true, QStringLiteral("Level [x] m")},
        {"Power: ", "12", false, QStringLiteral("Power: 12")},
        {"Power: ", "0", false, none},
        {"a*comma*b*eqsign*c", "", false, QStringLiteral("a,b=c")},
        {"", "", false, none},
    };
    // With knx set the value replaces [x], and an empty value leaves the mark standing. Without
    // knx the value is appended, but "0" gives the fallback text, as does an empty base with an
    // empty value.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(
            photoFreeText(QString::fromLatin1(c.base), QString::fromLatin1(c.value), c.knx, none),
            c.shown);
    }
}

TEST_F(PhotoIconValues, IconRowStates)
{
    // The condition holds key, comparison, value and type, and the picture number is the first
    // part of the second text: key 78 with value 1 gives 431.
    EXPECT_EQ(iconRowPicture("78-eq-1-i", "431-0-0", "78", "1"), 431);
    EXPECT_EQ(iconRowPicture("78-eq-1-i", "431-0-0", "78", "2"), std::nullopt);
    EXPECT_EQ(iconRowPicture("78-eq-1-i", "431-0-0", "79", "1"), std::nullopt) << "other key";
    EXPECT_EQ(iconRowPicture("78-eq-1.5-f", "12-0-0", "78", "1.5"), 12);
    EXPECT_EQ(iconRowPicture("78-eq-1", "431-0-0", "78", "1"), std::nullopt) << "too few parts";
    // The picture text needs its three parts too; with two there is no picture.
    EXPECT_EQ(iconRowPicture("78-eq-1-i", "431-0", "78", "1"), std::nullopt);
    EXPECT_EQ(iconRowPicture("78-ne-1-i", "431-0-0", "78", "1"), std::nullopt);
    // A value that is no number compares as 1.
    EXPECT_EQ(iconRowPicture("78-eq-1-i", "431-0-0", "78", "on"), 431);
}

TEST_F(PhotoIconValues, WebAddressesAreHttpOnly)
{
    // photoWebAddress takes its addresses hex-encoded, so this lets the table hold readable text.
    const auto hex = [](const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); };
    struct Case
    {
        QString url, urlex;
        bool local;
        const char *address;
    } cases[] = {
        {hex("http://192.168.1.5/"), hex("https://example.org/"), true, "http://192.168.1.5/"},
        {hex("http://192.168.1.5/"), hex("https://example.org/"), false, "https://example.org/"},
        {{}, hex("https://example.org/"), true, "https://example.org/"},
        {hex("file:///etc/passwd"), {}, true, ""},
        {hex("javascript:alert(1)"), {}, true, ""},
        {hex("http://192.168.1.5/"), hex("file:///etc/passwd"), false, ""},
        {{}, {}, true, ""},
    };
    // The first address is used when local is set and it is not empty, otherwise the second. A
    // refused second address gives an empty text and does not fall back to the first, as the sixth
    // row shows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(photoWebAddress(c.url, c.urlex, c.local), QString::fromLatin1(c.address));
    }
}

} // namespace
