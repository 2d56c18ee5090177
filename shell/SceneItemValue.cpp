/*
 * Reads and writes a scene item through one interface, choosing the field by whether the item is a
 * command and by its rtype. No value is cached: getters read the item anew, and setters store into
 * it before they call previewWhenAsked, so that a preview finds the new value. What a field means
 * depends on the item: the red one may hold a colour channel, a colour temperature or a slat
 * angle.
 */
#include "shell/SceneItemValue.h"

#include "cells/ColorLightPolicy.h"
#include "core/LocalisedNames.h"
#include "core/NumberRoutines.h"
#include "core/SceneListItem.h"

#include <QLocale>
#include <QStringList>

namespace {

constexpr int shutterKind = 36;
constexpr int hvacModeKind = 31;

// The number as the user writes it: shortest form, the user's decimal separator.
QString localNumber(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString hvacChoices()
{
    // The position in this list is the mode itself: setChoice stores the index as the whole number
    // and text() turns it back into a name, so the order must stay.
    QStringList names;
    for (int mode = 0; mode <= 4; ++mode)
        names << HvacModeName(mode);
    return names.join(QLatin1Char(','));
}

} // namespace

bool hasSecondValue(const SceneListItem &item)
{
    // Tests the bit of value 2: options 2, 3 and 6 have it, 4 does not (4 / 2 is even).
    return (item.options / 2) % 2 == 1;
}

QString shutterPartText(const SceneListItem &item)
{
    // Position 40 with angle 30 gives "40% / 30°".
    QString text = QString::number(item.ival()) + QLatin1Char('%');
    if (hasSecondValue(item))
        text += QLatin1String(" / ") + QString::number(item.rval()) + QChar(0x00B0);
    return text;
}

SceneItemValue::SceneItemValue(SceneListItem &item, std::function<bool()> previewing,
                               std::function<void()> opened)
    : m_item(item)
    , m_previewing(std::move(previewing))
    , m_opened(std::move(opened))
{}

bool SceneItemValue::isOn() const
{
    return m_item.ival() != 0;
}

void SceneItemValue::setOn(bool on)
{
    m_item.setIval(on ? 1 : 0);
    previewWhenAsked();
}

bool SceneItemValue::isRealCommand() const
{
    return m_item.iscommand && m_item.rtype == 3;
}

SceneLevel SceneItemValue::level() const
{
    if (isRealCommand())
        return realNumberLevel(m_item.fval(), m_item.fvalmin, m_item.fvalmax);
    // A command's number has no unit of its own; a dimmer's is a percentage.
    if (m_item.iscommand)
        return {.position = m_item.ival(), .minimum = m_item.ivalmin, .maximum = m_item.ivalmax};
    return {.position = m_item.ival(), .unit = QStringLiteral("%")};
}

void SceneItemValue::setLevel(int position)
{
    // A real number's position is a step on the scale that level() describes, so it is converted
    // with that same scale before it is stored.
    if (isRealCommand())
        m_item.setFval(levelNumber(level(), position));
    else
        m_item.setIval(position);
    previewWhenAsked();
}

std::optional<int> SceneItemValue::colourTemperature() const
{
    // A command reports no colour temperature, even with the options bit set.
    if (m_item.iscommand || !hasSecondValue(m_item))
        return std::nullopt;
    return m_item.rval();
}

void SceneItemValue::setColourTemperature(int kelvin)
{
    m_item.setRval(kelvin);
    previewWhenAsked();
}

ArgbColor SceneItemValue::colour() const
{
    // Each channel is cut to its low 8 bits and the alpha is opaque: 255, 128 and 0 give
    // 0xFFFF8000.
    return 0xFF000000u | (ArgbColor(m_item.rval() & 0xFF) << 16) |
           (ArgbColor(m_item.gval() & 0xFF) << 8) | ArgbColor(m_item.bval() & 0xFF);
}

void SceneItemValue::setColour(ArgbColor colour)
{
    m_item.setRval(channelOf(colour, 0));
    m_item.setGval(channelOf(colour, 1));
    m_item.setBval(channelOf(colour, 2));
    previewWhenAsked();
}

QString SceneItemValue::choices() const
{
    return m_item.iscommand ? m_item.svalcvs : hvacChoices();
}

void SceneItemValue::setChoice(int index, const QString &entry)
{
    if (m_item.iscommand)
        m_item.setSval(entry);
    else
        m_item.setIval(index);
    previewWhenAsked();
}

QString SceneItemValue::text() const
{
    if (m_item.iscommand)
        return m_item.sval();
    if (m_item.rtype == hvacModeKind)
        return HvacModeName(m_item.ival());
    return localNumber(m_item.fval());
}

void SceneItemValue::setText(const QString &text)
{
    if (m_item.iscommand) {
        m_item.setSval(text);
    } else {
        try {
            m_item.setFval(StrToFloatAnySep(text));
        } catch (const ConversionError &) {
            return; // not a number (yet): the part keeps its value
        }
    }
    previewWhenAsked();
}

QString SceneItemValue::valueText() const
{
    if (!m_item.iscommand && m_item.rtype == shutterKind)
        return shutterPartText(m_item);
    return {};
}

void SceneItemValue::open()
{
    if (m_opened)
        m_opened();
}

void SceneItemValue::previewWhenAsked()
{
    // Asked anew at each set, so switching previews on or off takes effect without rebuilding the
    // row; an empty function means no preview.
    if (m_previewing && m_previewing())
        m_item.preview();
}
