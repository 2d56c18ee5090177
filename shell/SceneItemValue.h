#pragma once

#include "widgets/ISceneValue.h"

#include <functional>

class SceneListItem;

// A scene item as the scene editor's row reads and sets it. A part of a kind keeps its value
// in its own fields: a switch or an HVAC mode in the whole number, a temperature in the real
// number, a dimmer's colour temperature in the red one, a colour in red, green and blue; a
// command keeps a whole or real number, or its text. Each set previews the item while
// previewing() says so. The item must outlive the value (the editor rebuilds its rows when
// its items change).
class SceneItemValue : public ISceneValue
{
public:
    // opened: what a tap on the row does; none: nothing.
    SceneItemValue(SceneListItem &item, std::function<bool()> previewing,
                   std::function<void()> opened = {});

    bool isOn() const override;
    void setOn(bool on) override;
    SceneLevel level() const override;
    void setLevel(int position) override;
    std::optional<int> colourTemperature() const override;
    void setColourTemperature(int kelvin) override;
    ArgbColor colour() const override;
    void setColour(ArgbColor colour) override;
    QString choices() const override;
    void setChoice(int index, const QString &entry) override;
    QString text() const override;
    void setText(const QString &text) override;
    QString valueText() const override;
    void open() override;

private:
    bool isRealCommand() const;
    void previewWhenAsked();

    SceneListItem &m_item;
    std::function<bool()> m_previewing;
    std::function<void()> m_opened;
};

// The value text of a shutter part: position, and with slats the slat angle.
QString shutterPartText(const SceneListItem &item);
// The options bit that marks a shutter with slats or a dimmer with colour temperature.
bool hasSecondValue(const SceneListItem &item);
