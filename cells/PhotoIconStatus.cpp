/*
 * Brings a pushed value to a floor-plan icon. The functions match the value's key, and its role
 * where that tells values apart, with the node's status group or options; then they read the text
 * as the type the kind needs and call the icon's show method. They keep nothing themselves: what
 * has to last beyond the call is stored in the node.
 */
#include "cells/PhotoIconStatus.h"

#include "cells/PhotoIconReads.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "widgets/IPhotoIcon.h"
#include "widgets/PhotoIconValues.h"

namespace {

bool isOwnValue(const TorvixPageComponent &node, const PhotoStatus &status)
{
    // The key alone is not enough: a set point whose "ct" names its own status group gets the same
    // key in roles 0 and 1, and only role 0 is the set value.
    return status.key == node.statusgroup && status.role == 0;
}

QString option(const TorvixPageComponent &node, const char *key)
{
    return ExtraValue(node.extra, QLatin1String(key));
}

} // namespace

void switchStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (isOwnValue(node, status))
        icon.showOnOff(status.value == QLatin1String("1"));
}

void dimmerStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (!isOwnValue(node, status))
        return;
    // A text that is no number reads as level 0 and so shows the dimmer off.
    const int level = StrToIntSafe(status.value, 0);
    icon.showOnOff(level > 0);
    node.setCurrentFValue(level);
    icon.showDimLevel(level);
}

void numberStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (isOwnValue(node, status))
        icon.showNumber(StrToFloatSafe(status.value, 0));
}

void controlStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    const double number = StrToFloatSafe(status.value, 0);
    if (isOwnValue(node, status))
        icon.showNumber(number);
    else if (status.role == 1 && status.key == option(node, "ct"))
        node.setCurrentFValue2(number);
}

void clockStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (isOwnValue(node, status))
        icon.showTime(StrToInt64Safe(status.value, 0));
}

void freeTextStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (isOwnValue(node, status))
        icon.showFreeText(status.value);
}

void coverStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (isOwnValue(node, status))
        icon.showCover(status.value);
}

void forecastStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    if (isOwnValue(node, status))
        icon.showInView(status.value);
}

void energyStatus(IPhotoIcon &icon, TorvixPageComponent &, const PhotoStatus &status)
{
    const QString all = allEnergyElementsKey();
    // mid(3) drops the leading "cid", so both forms of the key match.
    if (status.role == 0 && (status.key == all || status.key == all.mid(3)))
        icon.showInView(status.value);
}

void chargerStatus(IPhotoIcon &, TorvixPageComponent &node, const PhotoStatus &status)
{
    const QString station = chargerStatusKey(node.statusgroup);
    // Without the test for empty, a node that has no station key would take a value pushed with an
    // empty key.
    if (!station.isEmpty() && status.key == station)
        node.setCurrentSValue(status.value);
}

void colourStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    const char *channels[] = {"RSt", "GSt", "BSt"};
    // The range test has to come first, as it guards the index into channels: for role 3 the
    // condition ends before the array is read.
    if (status.role >= 0 && status.role <= 2 && status.key == option(node, channels[status.role]))
        icon.showChannel(status.role, StrToIntSafe(status.value, 0));
}

void thermostatStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    // The role is left out here, in line with the anyRole of thermostatKeys().
    if (status.key != QStringLiteral("rtc") + node.value)
        return;
    const QString state = QString::fromUtf8(QByteArray::fromBase64(status.value.toLatin1()));
    node.FSValue1 = state;
    // Keeps a state that is not reported (none) apart from one that is there but does not read as
    // a number (1).
    const auto number = [&state](const QString &name) -> std::optional<int> {
        bool found = false;
        const QString text = GetOptionValue(state, name, &found);
        return found ? std::optional<int>(StrToIntSafe(text, 1)) : std::nullopt;
    };
    icon.showThermostat(number(QStringLiteral("iconState")),
                        number(QStringLiteral("heatCoolState")));
}

void iconRowStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status)
{
    // The loop does not stop at the first match: if the value meets the conditions of states 0 and
    // 2, both codes go to the icon in that order, with state 2 last.
    for (int i = 0; i < photoIconRowCount(node); ++i) {
        const QString stat = ExtraValue(node.extra, QStringLiteral("icon%1stat").arg(i));
        const QString picture = ExtraValue(node.extra, QStringLiteral("icon%1icim").arg(i));
        if (const auto code = iconRowPicture(stat, picture, status.key, status.value))
            icon.showIconCode(*code);
    }
}
