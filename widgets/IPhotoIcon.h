#pragma once

#include <QString>
#include <optional>

// A floor-plan icon as its row kind's status function sees it (cells/PhotoIconStatus.h): what
// a pushed value can make it show. The icon itself lives with the floor-plan page.
class IPhotoIcon
{
public:
    virtual ~IPhotoIcon() = default;

    // The on or the off picture.
    virtual void showOnOff(bool on) = 0;
    // The picture of an icon code (the state of an icon row).
    virtual void showIconCode(int code) = 0;
    // A dimmer's level (0 to 100) as its sector or bar.
    virtual void showDimLevel(int level) = 0;
    // A number in the icon's text.
    virtual void showNumber(double value) = 0;
    // A clock's seconds in the icon's format.
    virtual void showTime(qint64 seconds) = 0;
    // One channel of a colour light (0 red, 1 green, 2 blue); the level is kept within 0 to
    // 255.
    virtual void showChannel(int channel, qint64 level) = 0;
    // A thermostat's mode and its heating or cooling state, those that are given.
    virtual void showThermostat(std::optional<int> mode, std::optional<int> heatCool) = 0;
    // A free text's value, in or after the icon's fixed text.
    virtual void showFreeText(const QString &value) = 0;
    // The album cover at an address (shorter texts are no address: no cover).
    virtual void showCover(const QString &address) = 0;
    // The data of the view it hosts (a forecast, every energy element's data).
    virtual void showInView(const QString &data) = 0;
};
