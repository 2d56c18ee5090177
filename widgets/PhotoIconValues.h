#pragma once

#include "core/ColorRoutines.h"

#include <QString>
#include <QStringList>
#include <optional>

// How floor-plan icons show their values: number and time texts, the thermostat and
// design-one pictures, the dim level, free texts and icon-row states.

// How a text icon writes a number.
struct PhotoNumberStyle
{
    int decimals = 1;
    QString units, preunits; // free values only
    double factor = 1;
    double shift = 0;
};
// Writes the number a text icon shows: its text in the forms of its number (numberForms), from
// the full one to the shortest, each between the same unit texts; empty for a value that is
// not finite.
using PhotoNumberWriter = QStringList (*)(double value, const PhotoNumberStyle &style);
// "21.5 °C" with the style's decimals; "45.0 %", "1013 Pa", "251 lux" and "3.2 m/s" with
// fixed decimals; a free value: its pre-units, value × factor + shift with the style's
// decimals, and its units.
QStringList celsiusText(double value, const PhotoNumberStyle &style);
QStringList percentText(double value, const PhotoNumberStyle &style);
QStringList pascalText(double value, const PhotoNumberStyle &style);
QStringList luxText(double value, const PhotoNumberStyle &style);
QStringList windSpeedText(double value, const PhotoNumberStyle &style);
QStringList freeValueText(double value, const PhotoNumberStyle &style);

// How a text icon (a number, a time, a fixed or a free text on the plan) writes its text.
struct PhotoText
{
    // Writes a reported number; none: numbers leave the text as it is.
    PhotoNumberWriter number = nullptr;
    PhotoNumberStyle numberStyle;
    // The fixed text, shown instead of numbers; a free text puts its value in it.
    QString baseText;
    // A free text puts its value in for "[x]" rather than after the fixed text.
    bool knxText = false;
    // A clock: its format, and whether it ticks each second.
    bool clock = false;
    QString timeFormat;
    bool ticks = false;
    bool wraps = false;
    bool alignRight = false;
    // Its own font size as the option gives it; empty: the page's.
    QString fontSize;
};

// A time icon's format from its options ("date=0", "secs=0", "24h=0", "time=0", "US=1"):
// "dd-mm-yyyy", five spaces, "hh:nn:ss"; a 12-hour clock writes "h:nn:ss ampm".
QString photoTimeFormat(const QString &extra);
// Seconds since 1970 (taken as they are, with no time zone) in that format: "dd", "mm"
// (month), "yyyy", "hh", "h", "nn" (minutes), "ss" and "ampm"; empty for an empty format.
QString formatPhotoTime(qint64 seconds, const QString &format);
// The forms a time icon's format can be shortened to where its room is short, from the full
// one: without the seconds, then the time alone (a clock that shows the date too).
QStringList photoTimeForms(const QString &format);

// The named picture of a thermostat in mode m (heating or cooling state h); showEcoType 2
// picks the night-style economy picture.
QString rtcPictureName(int mode, int heatCool, int showEcoType);
// Whether the thermostat picture of that mode is tinted (modes 0 and 2 to 9).
bool rtcPictureTinted(int mode);
// The design-one picture that an icon code stands for; empty when the code keeps its numbered
// icon. A dimmer's light pictures, and a switch's by its type ("SW0..." at the start of its
// options).
QString dimmerDesignOnePicture(const QString &extra, int code);
QString switchDesignOnePicture(const QString &extra, int code);

// A page text colour counts as light when its channels add up to more than 384 or one of
// them is above 150: icon-row pictures are then taken inverted.
bool isLightColor(ArgbColor color);

// The dim level drawn: a sector from 120 degrees to 120 + 3 × level (100 % is 300 degrees),
// or a bar of 24 units × level / 100; the level is kept within 0 to 100.
struct DimShape
{
    int level = 0;
    qreal startAngle = 120;
    qreal endAngle = 120;
    qreal barUnits = 0;
};
DimShape dimShape(int level);

// What a free-text icon shows for a value: its fixed text ("*comma*" and "*eqsign*" written
// out) with "[x]" replaced by the value (knxtext), or followed by it; noInformation for the
// value "0" and for no value without a fixed text.
QString photoFreeText(const QString &baseText, const QString &value, bool knxtext,
                      const QString &noInformation);

// The picture an icon row shows for a status value: stat is "key-eq-compare-i" (or "-f"),
// picture "code-flag-id"; the picture's code when key and value match the condition.
std::optional<int> iconRowPicture(const QString &stat, const QString &picture, const QString &key,
                                  const QString &value);

// The address a web icon or web row shows, from its options "url" and "urlex" (hexadecimal UTF-8):
// "url" on the local route and "urlex" on the remote one when both are set, else the one
// that is. Only http and https addresses are taken; anything else gives an empty address.
QString photoWebAddress(const QString &urlHex, const QString &urlexHex, bool localRoute);
