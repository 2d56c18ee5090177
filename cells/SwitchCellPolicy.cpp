/*
 * Holds the decisions of a switch row apart from its widgets: which pictures a style code stands
 * for, what the option text asks for, and what a tap or a status value means. styleNumber() is the
 * common gate for the numbered styles, so the pictures, the position icon and the parser agree on
 * which codes exist. Styles below firstBlindsStyle come from the icon table, and the rest get
 * picture names built from their number. The functions keep no state; the caller supplies the
 * shown state and the time since the last tap.
 */
#include "cells/SwitchCellPolicy.h"

#include "core/NumberRoutines.h"

#include <QStringList>

namespace {

// A row of the table sets both design names or neither, because only designOff is tested before
// both are used.
struct IconStyle
{
    int number; // "SW0nn"
    int classicOff, classicOn;
    const char *designOff, *designOn; // nullptr: design one tints the classic icons
};

// clang-format off
const IconStyle iconStyles[] = {
    {1, 1, 2, "d1in2168", "d1in2095"},   {2, 3, 5, "d1in2424", "d1in2423"},
    {3, 3, 4, "d1in2424", "d1in2423"},   {4, 4, 5, "d1in2424", "d1in2423"},
    {5, 7, 6, "d1in2688", "d1in2686"},   {6, 8, 10, nullptr, nullptr},
    {7, 8, 9, nullptr, nullptr},         {8, 9, 10, "d1in2690", "d1in2691"},
    {9, 11, 12, nullptr, nullptr},       {10, 13, 14, nullptr, nullptr},
    {11, 15, 16, nullptr, nullptr},      {12, 17, 18, nullptr, nullptr},
    {13, 19, 20, nullptr, nullptr},      {14, 21, 22, nullptr, nullptr},
    {15, 23, 24, nullptr, nullptr},      {16, 25, 26, "d1in1069", "d1in1066"},
    {17, 27, 28, "d1in2671", "d1in2673"}, {18, 29, 33, nullptr, nullptr},
    {19, 29, 32, nullptr, nullptr},      {20, 29, 31, nullptr, nullptr},
    {21, 29, 30, nullptr, nullptr},      {22, 30, 33, nullptr, nullptr},
    {23, 34, 35, "d1in2411", "d1in2410"}, {24, 36, 37, "d1in2317", "d1in2304"},
    {25, 38, 39, nullptr, nullptr},
};
// clang-format on

constexpr int firstBlindsStyle = 26;
constexpr int lastBlindsStyle = 30;

// The number nn of a code "SW0nn" with a known meaning; 0 otherwise.
int styleNumber(const QString &code)
{
    // The length must be exact and the digits plain ASCII: "SW007" gives 7, while "SW7" and
    // "SW031" give 0, as does "SW000".
    if (code.size() != 5 || !code.startsWith(QLatin1String("SW")))
        return 0;
    int n = 0;
    for (int i = 2; i < 5; ++i) {
        const char16_t c = code[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c - u'0');
    }
    return n <= lastBlindsStyle ? n : 0;
}

SwitchPicture iconPicture(int number)
{
    SwitchPicture p;
    p.icon = number;
    return p;
}

SwitchPicture namedPicture(const QString &name)
{
    SwitchPicture p;
    p.name = name;
    return p;
}

// "none" and texts that are no whole number keep the default.
int customIconValue(const QString &value)
{
    return value == QLatin1String("none") ? -1 : StrToIntSafe(value, -1);
}

} // namespace

QString switchStyleCode(const QString &options)
{
    // Only the first five characters can be the code, so it has to open the option text. An empty
    // result tells the callers that the row has no style.
    const QString code = options.left(5);
    if (isCustomSwitchStyle(code) || styleNumber(code) > 0)
        return code;
    return QString();
}

SwitchStylePictures switchStylePictures(const QString &styleCode, bool designOne)
{
    const int n = styleNumber(styleCode);
    if (n >= firstBlindsStyle) {
        // SW028 is the third blinds style and gives "blinds03-5" for off and "blinds03-1" for on,
        // the end pictures of the bands that positionBand() counts. This holds for both designs.
        const QString prefix =
            QStringLiteral("blinds%1-").arg(n - firstBlindsStyle + 1, 2, 10, QLatin1Char('0'));
        return {namedPicture(prefix + QLatin1Char('5')), namedPicture(prefix + QLatin1Char('1'))};
    }
    for (const IconStyle &s : iconStyles) {
        if (s.number != n)
            continue;
        if (designOne && s.designOff)
            return {namedPicture(QLatin1String(s.designOff)),
                    namedPicture(QLatin1String(s.designOn))};
        return {iconPicture(s.classicOff), iconPicture(s.classicOn)};
    }
    // Reached with number 0, which no table row has: an unknown or custom code gets default
    // pictures.
    return {};
}

int switchPositionIcon(const QString &styleCode)
{
    const int n = styleNumber(styleCode);
    // Gives the same family number as the blinds picture names, 1 for SW026 to 5 for SW030; 0
    // means that the style shows no position.
    return n >= firstBlindsStyle ? n - firstBlindsStyle + 1 : 0;
}

SwitchOptions parseSwitchOptions(const QString &options)
{
    SwitchOptions o;
    // These two are looked for anywhere in the text, even inside another option's value, and need
    // no "=".
    o.inverted = options.contains(QLatin1String("Inv"));
    o.readOnly = options.contains(QLatin1String("RO"));
    // Must be known before the loop, since "twobutton" counts only for a row with a style code.
    o.styleCode = switchStyleCode(options);
    for (const QString &item : options.split(QLatin1Char(','))) {
        const QStringList parts = item.split(QLatin1Char('='));
        // An item without "=" is skipped, and of "a=b=c" only "b" is taken as the value. When a
        // key comes twice, the later value replaces the earlier one.
        if (parts.size() < 2)
            continue;
        const QString &key = parts[0];
        const QString &value = parts[1];
        if (key == QLatin1String("confirm")) {
            // Everything but "0" turns this on, even an empty value, whereas the invert options
            // and "onlypos" need exactly "1".
            o.confirm = value != QLatin1String("0");
        } else if (key == QLatin1String("stop")) {
            o.stop = true;
            o.stopGroup = value;
        } else if (key == QLatin1String("twobutton")) {
            o.twoButton = !o.styleCode.isEmpty();
        } else if (key == QLatin1String("cicon1nr")) {
            o.custom.off.icon = customIconValue(value);
        } else if (key == QLatin1String("cicon1id")) {
            o.custom.off.imageId = customIconValue(value);
        } else if (key == QLatin1String("cicon1inv")) {
            o.custom.off.invert = value == QLatin1String("1");
        } else if (key == QLatin1String("cicon2nr")) {
            o.custom.on.icon = customIconValue(value);
        } else if (key == QLatin1String("cicon2id")) {
            o.custom.on.imageId = customIconValue(value);
        } else if (key == QLatin1String("cicon2inv")) {
            o.custom.on.invert = value == QLatin1String("1");
        } else if (key == QLatin1String("isJalz")) {
            o.isJalz = true;
        } else if (key == QLatin1String("onlypos")) {
            o.onlyPos = value == QLatin1String("1");
        } else if (key == QLatin1String("posID")) {
            o.posID = ComponentIdOf(value).value_or(0);
        } else if (key == QLatin1String("tiltID")) {
            o.tiltID = ComponentIdOf(value).value_or(0);
        }
    }
    // Checked after the loop because "onlypos" may stand before "posID" in the text; without a
    // position component there is no position to show alone.
    if (o.posID == 0)
        o.onlyPos = false;
    return o;
}

SwitchLook switchLook(bool hasPictures, bool twoButton, bool designOne)
{
    // Tested first, so a row that asks for two buttons but has no pictures is still a toggle.
    if (!hasPictures)
        return SwitchLook::Toggle;
    if (!twoButton)
        return SwitchLook::SingleIcon;
    return designOne ? SwitchLook::DesignTwoButtons : SwitchLook::ClassicTwoButtons;
}

QString onOffValue(bool on, bool inverted)
{
    // The comparison works as an exclusive or: on gives "1" normally and "0" when inverted.
    return on != inverted ? QStringLiteral("1") : QStringLiteral("0");
}

bool shownStateFromStatus(const QString &value, bool inverted)
{
    // The inverse of onOffValue(). Any text other than "1" counts as "0", so an inverted row shows
    // it as on.
    return (value == QLatin1String("1")) != inverted;
}

SwitchTap switchTap(bool hasStopGroup, bool moving, std::optional<qint64> msSinceLastTap,
                    bool shownOn)
{
    // A movement that began too long ago counts as finished, so the tap starts a new one instead
    // of stopping it. Without a known last tap the flag is believed.
    if (moving && msSinceLastTap && *msSinceLastTap > switchMoveTimeoutMs)
        moving = false;
    // A tap during a movement keeps the shown state. Any other tap flips it, and marks a movement
    // only when there is a stop group, so taps on such a row alternate between start and stop.
    if (hasStopGroup && moving)
        return {true, shownOn, false};
    return {false, !shownOn, hasStopGroup};
}

int positionBand(int pos)
{
    // The limits are tested from the top down, so each test needs only its lower bound: 85 falls
    // to band 2, and everything below 16, negatives included, to band 5.
    if (pos >= 86)
        return 1;
    if (pos >= 63)
        return 2;
    if (pos >= 39)
        return 3;
    if (pos >= 16)
        return 4;
    return 5;
}

QString positionPictureName(int family, int pos)
{
    // Family 3 at position 70 gives "blinds03-2". The zero is fixed text, so the family must be a
    // single digit, as switchPositionIcon() returns it.
    return QStringLiteral("blinds0%1-%2").arg(family).arg(positionBand(pos));
}
