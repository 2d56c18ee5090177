/*
 * Holds the popup's arithmetic and lookup tables in functions that keep no state. A touch on the
 * ring becomes a set point, a set point becomes the filled fraction of the ring, and the distance
 * to the gateway's set point becomes a number of step commands. The functions for mode buttons
 * share one numbering from 1, so their tables have to be changed together.
 */
#include "cells/ThermostatRing.h"

#include "core/Localisation.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

double angleOfPoint(double dy, double dx)
{
    if (dx > 0)
        return std::atan(dy / dx);
    if (dx < 0)
        return std::atan(dy / dx) + M_PI;
    return dy >= 0 ? M_PI / 2 : -M_PI / 2;
}

std::optional<double> ringSetPointAt(QPointF point, double side, double tempMin, double tempMax)
{
    const double R = side / 2;
    const double dx = point.x() - R;
    const double dy = point.y() - R;
    const double d = std::hypot(dx, dy);
    // With a side of 200 the distance must lie between 70 and 125, ends excluded. The negated form
    // also turns away NaN coordinates.
    if (!(d > 0.7 * R && d < 1.25 * R))
        return std::nullopt;
    double theta = angleOfPoint(dy, dx);
    // The cut at 2 radians lies inside the bottom gap, so the track becomes one unbroken range
    // from -7pi/6 to pi/6 instead of jumping on its left side.
    if (theta > 2)
        theta -= 2 * M_PI;
    // 0 at the lower left end of the track, 0.5 at the top, 1 at the lower right end.
    const double r = (theta + 7 * M_PI / 6) / (4 * M_PI / 3);
    if (r < 0 || r > 1)
        return std::nullopt;
    // Doubling before rounding gives half degrees: 16 to 26 at r = 0.52 is 21.2, doubled 42.4,
    // rounded 42, so 21. Rounding can pass an end such as 25.8, hence the clamp, whose min and max
    // also allow swapped ends.
    const double v = std::nearbyint(2 * (tempMin + (tempMax - tempMin) * r)) / 2;
    return std::clamp(v, std::min(tempMin, tempMax), std::max(tempMin, tempMax));
}

double ringFraction(double setPoint, double tempMin, double tempMax)
{
    if (tempMax == tempMin)
        return 0;
    return std::clamp((setPoint - tempMin) / (tempMax - tempMin), 0.0, 1.0);
}

SetPointSteps setPointSteps(double gatewaySetPoint, double chosen, double stepSize)
{
    // Without the gateway's set point there is nothing to count the steps from.
    const bool known = gatewaySetPoint > -100 && gatewaySetPoint < 200;
    const double difference = gatewaySetPoint - chosen;
    // A NaN step fails the comparison too, and a difference that is not finite must not reach the
    // conversion to int below.
    if (!known || !(stepSize > 0) || !std::isfinite(difference))
        return {};
    // Decimal set points are not exact in binary: 0.3 / 0.1 must still be three steps.
    const int count = int(std::floor(std::abs(difference) / stepSize + 1e-6));
    if (count == 0)
        return {};
    // From 20 to 21.7 in steps of 0.5 the difference is -1.7, which gives three steps up; the
    // remaining 0.2 is not sent.
    return {count, difference > 0 ? -1 : 1};
}

int popupModeIndex(const ThermostatStatus &status)
{
    if (!status.canOperate)
        return -2;
    switch (status.iconState) {
    case 0:
    case 4:
        return 3;
    case 2:
        return 1;
    case 3:
        return 5;
    case 5:
        return 2;
    case 6:
        return 4;
    default:
        return -1;
    }
}

ThermostatCommand popupModeCommand(int button, bool hvacControl)
{
    if (hvacControl)
        return {RtcCommand::HvacMode, hvacModeOfButton(button)};
    static constexpr std::array<int, 5> commands{RtcCommand::Off, RtcCommand::Economy,
                                                 RtcCommand::Comfort, RtcCommand::Away,
                                                 RtcCommand::BuildingProtection};
    if (button < 1 || button > 5)
        return {};
    return {commands[size_t(button - 1)], 0};
}

int popupIconStateForMode(int button, bool hvacControl)
{
    if (hvacControl)
        return button == 1 ? 2 : 0;
    // The inverse of popupModeIndex: button 4 gives state 6, which maps back to button 4. A change
    // to one needs the same change in the other.
    static constexpr std::array<int, 5> states{2, 5, 0, 6, 3};
    return button >= 1 && button <= 5 ? states[size_t(button - 1)] : 0;
}

QString fanSpeedText(int currentFanSpeed, int setFanSpeed)
{
    if (setFanSpeed == -1) {
        const QString now = currentFanSpeed == -2 ? QStringLiteral("-")
                                                  : QString::number(currentFanSpeed);
        return now + QStringLiteral(" / ") + Translate(QStringLiteral("AUTO"));
    }
    if (setFanSpeed >= 0 && setFanSpeed <= 100)
        return QString::number(setFanSpeed);
    return QStringLiteral("-");
}

int popupHeight(bool hasFan, bool showMode)
{
    return (hasFan ? 635 : 505) - (showMode ? 0 : 120);
}

std::array<ModeButtonPlace, 6> modeRowPlaces(std::array<bool, 6> shown, int selected,
                                             bool hvacControl, int rowWidth)
{
    constexpr int fullButton = 80;
    constexpr int fullGap = 40;
    constexpr int smallestButton = 56;
    if (!hvacControl) {
        shown[2] = true;
        shown[5] = false;
    }
    // This check needs the final shown flags: without HVAC control, button 6 has just been hidden
    // and so cannot stay selected.
    if (selected < 1 || selected > 6 || !shown[size_t(selected - 1)])
        selected = 0;
    const int count = int(std::count(shown.begin(), shown.end(), true));
    // The selected button grows by an eighth of a button into the room on each side.
    const auto rowSpan = [count](double button, double gap) {
        return count * button + (count - 1) * gap + button / 4;
    };
    double button = fullButton;
    double gap = fullGap;
    if (count > 0 && rowSpan(button, gap) > rowWidth) {
        // Five buttons in 400 need 580, so 80 shrinks to 55 and is raised to 56. The buttons and
        // the selected one's growth take 294, and the remaining 106 gives four gaps of 26.
        const double factor = rowWidth / rowSpan(button, gap);
        button = std::max<double>(smallestButton, std::floor(fullButton * factor));
        gap = count > 1 ? std::floor((rowWidth - rowSpan(button, 0)) / (count - 1)) : 0;
    }
    const int size = int(button);
    const int grow = size / 8;
    int x = (rowWidth - (count * size + (count - 1) * int(gap))) / 2;
    std::array<ModeButtonPlace, 6> places;
    for (size_t n = 0; n < 6; ++n) {
        if (!shown[n])
            continue;
        const bool isSelected = int(n) + 1 == selected;
        // Full-size buttons start at y = 10, so the selected one, grown by 10, just reaches the
        // row's top.
        const QRect normal(x, (modeRowHeight - size) / 2 - 10, size, size);
        places[n] = {true, isSelected,
                     isSelected ? normal.adjusted(-grow, -grow, grow, grow) : normal};
        x += size + int(gap);
    }
    return places;
}
