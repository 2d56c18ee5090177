#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The decisions of the dimmer row, apart from its widgets.

// A dimmer's options (the row icon is read by ReadPageCellIcon). Flags without "=" are
// plain substrings, compared case-sensitively: "RO", "TextTop", "TextBottom", "TextCenter",
// "TextRight", "Extended", "OE", "Step:"; the others are key=value items.
struct DimmerOptions
{
    bool onlyOff = false; // "onlyoff": a tap only switches off
    bool noOnOff = false; // "noonoff": a tap does nothing
    bool readOnly = false;
    bool textTop = false;
    bool textBottom = false;
    bool textCenter = false;
    bool textRight = false;
    bool extended = false; // a tap switches between slider and plus/minus view
    bool onlyExt = false;  // the plus/minus view only
    int buttonStep = 10;   // "Step:" and up to three digits, with "Extended"
    QString bitGroup;      // on/off group address
    bool hasColorTemp = false;
    quint64 colorTempId = 0;
    int colorTempVariant = 0; // 2: a slider in the row; others: a colour dot and the popup
    int ctMinK = 2000;
    int ctMaxK = 6500;
};
DimmerOptions parseDimmerOptions(const QString &options);

// The colour temperature slider runs 0 (the range's cold end) to 100 (its warm end).
int kelvinForPosition(int position, int minK, int maxK);
// The position of a temperature, within 0..100; a range without width gives 0.
int positionForKelvin(int kelvin, int minK, int maxK);

// What a tap on the row does.
struct DimmerTap
{
    enum class Kind {
        Nothing,
        ShowPopup,  // the colour temperature popup
        SetLevel,   // the slider to level, sent as brightness
        SetBit,     // the slider to level, bitOn sent on the bit group
        SwitchView, // between the slider view and the plus/minus view
    };
    Kind kind = Kind::Nothing;
    int level = 0;
    bool bitOn = false;
    // The level to come back to on the next tap through the bit group.
    std::optional<int> remember;
};
struct DimmerTapState
{
    bool enabled = true;
    int brightness = 0;
    int previous = 0; // the level before the last switch-off through the bit group
};
DimmerTap dimmerTap(const DimmerOptions &options, const DimmerTapState &state);

// The value field keeps only its digits, read as a level within 0..100; none without digits.
std::optional<int> levelFromField(const QString &text);
// A brightness from status, within 0..100; none when it is not a number.
std::optional<double> levelFromStatus(const QString &value);
