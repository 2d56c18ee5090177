/*
 * Holds the dimmer row's decisions: reading its options, choosing what a tap does, and turning
 * positions, temperatures and text into values within range. parseDimmerOptions fills the
 * DimmerOptions that dimmerTap later weighs against the row's current state. dimmerTap changes
 * nothing itself; it returns an action for the caller to carry out, including a level to remember
 * and hand back as previous.
 */
#include "cells/DimmerCellPolicy.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"

#include <algorithm>
#include <cmath>

namespace {

// Absent and unreadable values have separate fallbacks: a missing "colortemp" gives 0, one that is
// not a number gives 1.
int intOption(const QString &options, const char *key, int absent, int notNumber)
{
    bool found = false;
    const QString value = GetOptionValue(options, QLatin1String(key), &found);
    if (!found)
        return absent;
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? number : notNumber;
}

// The digits right after "Step:" (at most three); 10 without any.
int stepAfterMarker(const QString &options)
{
    // "Step:5" gives 5, "Step:1000" stops after three digits and gives 100, and "Step:x" gives 10.
    const QLatin1String marker("Step:");
    const qsizetype at = options.indexOf(marker);
    if (at < 0)
        return 10;
    QString digits;
    for (qsizetype i = at + marker.size(); i < options.size() && digits.size() < 3; ++i) {
        if (!options.at(i).isDigit())
            break;
        digits += options.at(i);
    }
    return digits.isEmpty() ? 10 : digits.toInt();
}

} // namespace

DimmerOptions parseDimmerOptions(const QString &options)
{
    DimmerOptions o;
    const auto has = [&options](const char *text) { return options.contains(QLatin1String(text)); };
    GetOptionValue(options, QStringLiteral("onlyoff"), &o.onlyOff);
    GetOptionValue(options, QStringLiteral("noonoff"), &o.noOnOff);
    o.readOnly = has("RO");
    o.textTop = has("TextTop");
    o.textBottom = has("TextBottom");
    o.textCenter = has("TextCenter");
    o.textRight = has("TextRight");
    o.extended = has("Extended");
    o.onlyExt = has("OE");
    if (o.extended)
        o.buttonStep = stepAfterMarker(options);
    o.bitGroup = GetOptionValue(options, QStringLiteral("bitgroup"));
    o.hasColorTemp = GetOptionValue(options, QStringLiteral("hasColorTemp")) == QLatin1String("1");
    o.colorTempId =
        ComponentIdOf(GetOptionValue(options, QStringLiteral("colorTempID"))).value_or(0);
    o.colorTempVariant = intOption(options, "colortemp", 0, 1);
    o.ctMinK = intOption(options, "colortempmin", 2000, 2000);
    o.ctMaxK = intOption(options, "colortempmax", 6500, 6500);
    return o;
}

int kelvinForPosition(int position, int minK, int maxK)
{
    // The scale runs backwards, position 0 being maxK: in 2000 to 6500, position 25 gives 75 *
    // 4500 / 100 + 2000 = 5375, and positionForKelvin turns 5375 back into 25.
    return int(std::lround((100 - position) * double(maxK - minK) / 100 + minK));
}

int positionForKelvin(int kelvin, int minK, int maxK)
{
    if (maxK == minK)
        return 0;
    const double position = 100 - (kelvin - minK) * 100.0 / (maxK - minK);
    return int(std::lround(std::clamp(position, 0.0, 100.0)));
}

DimmerTap dimmerTap(const DimmerOptions &o, const DimmerTapState &state)
{
    DimmerTap tap;
    // The order of these tests sets the priority: a disabled row or "noonoff" overrules
    // everything, then the popup goes before the view switch, and only then does a tap change the
    // level.
    if (!state.enabled || o.noOnOff)
        return tap;
    if (o.hasColorTemp && o.colorTempVariant != 2) {
        tap.kind = DimmerTap::Kind::ShowPopup;
        return tap;
    }
    if (o.extended && !o.onlyExt) {
        tap.kind = DimmerTap::Kind::SwitchView;
        return tap;
    }
    if (o.bitGroup.isEmpty()) {
        tap.kind = DimmerTap::Kind::SetLevel;
        // A level of 50 still goes up to 100, while 51 goes to 0.
        tap.level = state.brightness > 50 || o.onlyOff ? 0 : 100;
        return tap;
    }
    // With a bit group, any level above 0 counts as on. A tap at 30 sends the bit off and
    // remembers 30; handed back as previous, it is the level the next tap restores. At 0 with
    // "onlyoff" the tap stays Nothing.
    if (state.brightness > 0) {
        tap.kind = DimmerTap::Kind::SetBit;
        tap.remember = state.brightness;
        tap.level = 0;
        tap.bitOn = false;
    } else if (!o.onlyOff) {
        tap.kind = DimmerTap::Kind::SetBit;
        tap.level = state.previous;
        tap.bitOn = true;
    }
    return tap;
}

std::optional<int> levelFromField(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Leading zeros go before the digits are counted, or "0005" would pass for more than 100. One
    // digit is kept, so "000" is 0.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // More digits than a level has is more than 100.
    return digits.size() > 3 ? 100 : std::min(digits.toInt(), 100);
}

std::optional<double> levelFromStatus(const QString &value)
{
    try {
        const double level = StrToFloatAnySep(value);
        // A NaN would come through the clamp unchanged, and an infinity would turn into an
        // ordinary looking 0 or 100.
        if (!std::isfinite(level))
            return std::nullopt;
        return std::clamp(level, 0.0, 100.0);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}
