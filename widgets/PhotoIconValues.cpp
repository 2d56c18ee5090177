/*
 * Turns raw values, option strings and codes into the texts, picture names, angles and addresses
 * that plan icons show. The functions keep no state between calls and report "nothing to show" by
 * an empty result or nullopt. Number writers share one helper that wraps the forms of a number in
 * unit texts. Times take two steps: options become a format string, and that string, or a
 * shortened form of it, is then filled in from a count of seconds.
 */
#include "widgets/PhotoIconValues.h"

#include "core/HttpWire.h"
#include "core/NumberRoutines.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace {

// The forms of the number between the unit texts, with the user's decimal separator.
QStringList framed(const QString &before, double value, int decimals, const QString &after)
{
    // The order of numberForms is kept, and when it gives no forms the list stays empty, so unit
    // texts never appear without a number.
    QStringList texts;
    for (const QString &number : numberForms(value, decimals, QLocale().decimalPoint()))
        texts << before + number + after;
    return texts;
}

// The named picture of an icon code in a table of codes; empty when the code has none.
struct NamedPicture
{
    int code;
    const char *name;
};
QString namedPicture(int code, std::initializer_list<NamedPicture> table)
{
    // The first entry with the code wins, so a code should stand only once in a table.
    for (const NamedPicture &entry : table) {
        if (entry.code == code)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

} // namespace

QStringList celsiusText(double value, const PhotoNumberStyle &style)
{
    return framed({}, value, style.decimals, QStringLiteral(" \u00B0C"));
}

QStringList percentText(double value, const PhotoNumberStyle &)
{
    // One decimal whatever the style says; only celsiusText and freeValueText read the style.
    return framed({}, value, 1, QStringLiteral(" %"));
}

QStringList pascalText(double value, const PhotoNumberStyle &)
{
    return framed({}, value, 0, QStringLiteral(" Pa"));
}

QStringList luxText(double value, const PhotoNumberStyle &)
{
    return framed({}, value, 0, QStringLiteral(" lux"));
}

QStringList windSpeedText(double value, const PhotoNumberStyle &)
{
    return framed({}, value, 1, QStringLiteral(" m/s"));
}

QStringList freeValueText(double value, const PhotoNumberStyle &style)
{
    // The factor is applied before the shift: 20 with factor 1.8 and shift 32 gives 68.
    return framed(style.preunits, value * style.factor + style.shift, style.decimals, style.units);
}

QString photoTimeFormat(const QString &extra)
{
    // Each part is on unless its option turns it off, so empty options give the full 24-hour form
    // with date and seconds. Turning off both date and time leaves an empty format.
    const bool seconds = !extra.contains(QLatin1String("secs=0"));
    const bool hours24 = !extra.contains(QLatin1String("24h=0"));
    const bool date = !extra.contains(QLatin1String("date=0"));
    const bool time = !extra.contains(QLatin1String("time=0"));
    const bool us = extra.contains(QLatin1String("US=1"));
    QString format;
    if (date)
        format = us ? QStringLiteral("mm-dd-yyyy") : QStringLiteral("dd-mm-yyyy");
    if (time) {
        if (date)
            format += QStringLiteral("     ");
        format += hours24 ? QStringLiteral("hh:") : QStringLiteral("h:");
        format += QStringLiteral("nn");
        if (seconds)
            format += QStringLiteral(":ss");
        if (!hours24)
            format += QStringLiteral(" ampm");
    }
    return format;
}

QStringList photoTimeForms(const QString &format)
{
    QStringList forms{format};
    QString shorter = format;
    shorter.remove(QLatin1String(":ss"));
    // A format without seconds is unchanged by the removal and must not be listed twice.
    if (shorter != forms.last())
        forms << shorter;
    // The date and the spaces after it go; the time stays.
    const qsizetype time = shorter.indexOf(QLatin1Char('h'));
    // Position 0 means there is no date to cut and -1 that there is no time. In "dd-mm-yyyy
    // hh:nn" the first 'h' is at 15, after ten characters of date and five spaces, which leaves
    // "hh:nn".
    if (time > 0)
        forms << shorter.mid(time);
    return forms;
}

QString formatPhotoTime(qint64 seconds, const QString &format)
{
    // Read as UTC so that the computer's time zone shifts nothing: 0 gives midnight on 01-01-1970.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QDate day = at.date();
    const QTime clock = at.time();
    const bool twelveHours = format.contains(QLatin1String("ampm"));
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString text;
    // Each pass takes one token and moves on by its length. "hh" has to be tested before the
    // single 'h', or a two-digit hour would be written as two hours.
    for (int i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(QLatin1String("yyyy"))) {
            text += QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(QLatin1String("ampm"))) {
            text += clock.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 4;
        } else if (rest.startsWith(QLatin1String("dd"))) {
            text += two(day.day());
            i += 2;
        } else if (rest.startsWith(QLatin1String("mm"))) {
            text += two(day.month());
            i += 2;
        } else if (rest.startsWith(QLatin1String("hh"))) {
            text += two(clock.hour());
            i += 2;
        } else if (rest.startsWith(QLatin1String("nn"))) {
            text += two(clock.minute());
            i += 2;
        } else if (rest.startsWith(QLatin1String("ss"))) {
            text += two(clock.second());
            i += 2;
        } else if (rest.startsWith(QLatin1Char('h'))) {
            // Maps 0 to 12, 12 to 12 and 13 to 1; a plain remainder by 12 would show midnight and
            // noon as 0.
            const int hour = twelveHours ? (clock.hour() + 11) % 12 + 1 : clock.hour();
            text += QString::number(hour);
            i += 1;
        } else {
            text += format.at(i);
            i += 1;
        }
    }
    return text;
}

QString rtcPictureName(int mode, int heatCool, int showEcoType)
{
    switch (mode) {
    case 0:
        return heatCool < 0    ? QStringLiteral("rtc007")
               : heatCool == 0 ? QStringLiteral("rtc002")
                               : QStringLiteral("rtc009");
    case 2:
        return QStringLiteral("rtc018");
    case 3:
        return QStringLiteral("rtc014");
    case 4:
        return QStringLiteral("IM475");
    case 5:
        return showEcoType == 2 ? QStringLiteral("rtc012") : QStringLiteral("rtc011");
    case 6:
        return QStringLiteral("rtc013");
    case 7:
        return QStringLiteral("rtc003");
    case 8:
        return QStringLiteral("rtc005");
    case 9:
        return QStringLiteral("rtc019");
    default:
        // Mode 1 lands here along with unknown modes; these are exactly the modes that
        // rtcPictureTinted leaves untinted, so a new case above needs a look there too.
        return QStringLiteral("rtc006");
    }
}

bool rtcPictureTinted(int mode)
{
    return mode == 0 || (mode >= 2 && mode <= 9);
}

QString dimmerDesignOnePicture(const QString &, int code)
{
    return namedPicture(code, {{1, "d1in2168"}, {2, "d1in2095"}});
}

QString switchDesignOnePicture(const QString &extra, int code)
{
    if (!extra.startsWith(QLatin1String("SW0")))
        return {};
    // These codes mean the same for every switch type and are looked up first; the tables by type
    // below use only codes that are not in this one.
    QString name = namedPicture(code, {{1, "d1in2168"},
                                       {2, "d1in2095"},
                                       {25, "d1in1069"},
                                       {26, "d1in1066"},
                                       {27, "d1in2671"},
                                       {28, "d1in2673"},
                                       {34, "d1in2411"},
                                       {35, "d1in2410"},
                                       {36, "d1in2317"},
                                       {37, "d1in2304"}});
    if (!name.isEmpty())
        return name;
    // The same code can mean different pictures by type: 4 is "d1in2423" for SW003 but "d1in2424"
    // for SW004.
    const auto type = [&](const char *prefix) { return extra.startsWith(QLatin1String(prefix)); };
    if (type("SW002"))
        return namedPicture(code, {{3, "d1in2424"}, {5, "d1in2423"}});
    if (type("SW003"))
        return namedPicture(code, {{3, "d1in2424"}, {4, "d1in2423"}});
    if (type("SW004"))
        return namedPicture(code, {{4, "d1in2424"}, {5, "d1in2423"}});
    if (type("SW005"))
        return namedPicture(code, {{6, "d1in2686"}, {7, "d1in2688"}});
    if (type("SW008"))
        return namedPicture(code, {{9, "d1in2690"}, {0, "d1in2691"}});
    return {};
}

bool isLightColor(ArgbColor color)
{
    const int r = (color >> 16) & 0xFF;
    const int g = (color >> 8) & 0xFF;
    const int b = color & 0xFF;
    // The sum catches even greys that no single channel would: 130, 130, 130 adds up to 390 and is
    // light, while 128 three times is exactly 384 and is not.
    return r + g + b > 384 || r > 150 || g > 150 || b > 150;
}

DimShape dimShape(int level)
{
    DimShape shape;
    shape.level = std::clamp(level, 0, 100);
    // Computed from the clamped level, so 50 ends at 270 degrees and 140 is drawn like 100, at
    // 420. The floating-point constants keep small levels from rounding away: level 1 is 0.24 bar
    // units.
    shape.endAngle = 3.0 * shape.level + 120;
    shape.barUnits = 24.0 * shape.level / 100;
    return shape;
}

QString photoFreeText(const QString &baseText, const QString &value, bool knxtext,
                      const QString &noInformation)
{
    QString fixedText = baseText;
    // Done before the value goes in, so a value that contains these marks is shown as it came.
    fixedText.replace(QLatin1String("*comma*"), QLatin1String(","));
    fixedText.replace(QLatin1String("*eqsign*"), QLatin1String("="));
    // Comes before the test for "0", so here a zero is put into the text like any other value.
    if (knxtext && !value.isEmpty())
        return QString(fixedText).replace(QLatin1String("[x]"), value);
    if (value == QLatin1String("0"))
        return noInformation;
    if (!value.isEmpty())
        return fixedText + value;
    return fixedText.isEmpty() ? noInformation : fixedText;
}

std::optional<int> iconRowPicture(const QString &stat, const QString &picture, const QString &key,
                                  const QString &value)
{
    const QStringList condition = stat.split(QLatin1Char('-'));
    const QStringList shown = picture.split(QLatin1Char('-'));
    // The size checks come first because the parts are read by index, here and below.
    if (condition.size() <= 3 || shown.size() <= 2 || condition.at(0) != key ||
        condition.at(1) != QLatin1String("eq"))
        return std::nullopt;
    // Stays false for a compare type other than "i" or "f". Floats must be exactly equal; there is
    // no tolerance.
    bool match = false;
    if (condition.at(3) == QLatin1String("i"))
        match = StrToIntSafe(condition.at(2), 0) == StrToIntSafe(value, 1);
    else if (condition.at(3) == QLatin1String("f"))
        match = StrToFloatSafe(condition.at(2), 0) == StrToFloatSafe(value, 1);
    if (!match)
        return std::nullopt;
    return StrToIntSafe(shown.at(0), 0);
}

QString photoWebAddress(const QString &urlHex, const QString &urlexHex, bool localRoute)
{
    const QString url = HexToText(urlHex);
    const QString urlex = HexToText(urlexHex);
    QString address;
    if (!url.isEmpty() && !urlex.isEmpty())
        address = localRoute ? url : urlex;
    else
        address = url.isEmpty() ? urlex : url;
    // Checked after the choice: a chosen address that is refused gives an empty result, without
    // falling back to the other one.
    return isWebUrl(address) ? address : QString();
}
