#pragma once

#include "core/ColorRoutines.h"

#include <QString>
#include <optional>

// A scene item's type as the scene editor tells its rows apart: a command's value type (0 and
// 1 none, 2 whole number, 3 real number, 4 text, 5 choice) or a part's component type (0
// switch, 1 dimmer, 2 to 4 send value, 5 colour, 31 HVAC mode, 32 temperature, 36 shutter,
// -1 and -2 scenarios, -5 to -8 scripts).
struct SceneItemType
{
    bool command = false;
    int type = 0;
    constexpr bool operator==(const SceneItemType &) const = default;
};

constexpr SceneItemType scenePart(int type)
{
    return {false, type};
}

constexpr SceneItemType sceneCommand(int type)
{
    return {true, type};
}

// A scene slider: where it stands and how it reads.
struct SceneLevel
{
    int position = 0;
    // The slider's range; a maximum not above the minimum leaves the slider's own range.
    int minimum = 0;
    int maximum = 0;
    // The position counts tenths of the number shown.
    bool tenths = false;
    // Shown after the number.
    QString unit;
    bool operator==(const SceneLevel &) const = default;
};

// The slider of a real number: its positions are tenths of the number, within the number's
// range rounded outwards to tenths; a range not given (its maximum not above its minimum) runs
// from 0 to 100.
SceneLevel realNumberLevel(double value, double minimum, double maximum);
// The number a position of the slider stands for.
double levelNumber(const SceneLevel &level, int position);
// How it reads beside the slider: in the user's locale, with one decimal for tenths, and the
// unit.
QString levelText(const SceneLevel &level, int position);

// The scene item a row of the scene editor stands for, as the row reads and sets it. The
// editor gives each of its rows one, which the row keeps; a row that has one edits the item
// instead of sending to the gateway. Each set also shows the item on the gateway while the
// editor's live preview is on. A row uses the reads and sets of its kind only.
class ISceneValue
{
public:
    virtual ~ISceneValue() = default;

    virtual bool isOn() const = 0;
    virtual void setOn(bool on) = 0;
    virtual SceneLevel level() const = 0;
    virtual void setLevel(int position) = 0;
    // In kelvin; none when the item has no colour temperature.
    virtual std::optional<int> colourTemperature() const = 0;
    virtual void setColourTemperature(int kelvin) = 0;
    virtual ArgbColor colour() const = 0;
    virtual void setColour(ArgbColor colour) = 0;
    // The entries to choose from, comma-separated.
    virtual QString choices() const = 0;
    // The entry picked from choices(), at index.
    virtual void setChoice(int index, const QString &entry) = 0;
    // A text field's text (a number as the user writes it), or the entry chosen.
    virtual QString text() const = 0;
    // A number item keeps its value when the text is no number.
    virtual void setText(const QString &text) = 0;
    // The value beside the caption of a row that edits in a popup (a shutter's position);
    // empty: none.
    virtual QString valueText() const = 0;
    // The row was tapped: the editor opens what the item offers (a group's sub-list, a
    // shutter's popup) or takes the item as picked.
    virtual void open() = 0;
};
