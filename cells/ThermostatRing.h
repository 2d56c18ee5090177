#pragma once

#include "cells/ThermostatStatus.h"

#include <QPointF>
#include <QRect>
#include <array>
#include <optional>

// The decisions of the thermostat popup: where a touch on the ring puts the set point, how
// far the ring is filled, how many step commands a set point change takes, which mode
// button stands for the state and where the mode buttons sit in their row.
//
// The ring's track runs 240 degrees clockwise from the lower left (150 degrees, measured
// clockwise from the positive x axis with y pointing down) over the top (270) to the lower
// right (30); the gap at the bottom takes no touches.

constexpr double ringStartAngle = 150;
constexpr double ringSweep = 240;

// Arc tangent of dy/dx in the half-turn of dx's sign: -pi/2 to 3pi/2.
double angleOfPoint(double dy, double dx);
// The set point for a touch at point on a ring whose touch area is a square of side: only
// touches between 0.7 and 1.25 of the radius and outside the gap count. The value is rounded
// to the half degree and kept within the ring's ends.
std::optional<double> ringSetPointAt(QPointF point, double side, double tempMin, double tempMax);
// How far the ring is filled for the set point: 0 at tempMin, 1 at tempMax; 0 when the two
// ends are equal.
double ringFraction(double setPoint, double tempMin, double tempMax);

// The step commands (command 4) that bring the gateway's set point to the chosen one: whole
// steps only, a part of a step sends nothing, and nothing while the gateway's set point is
// unknown.
struct SetPointSteps
{
    int count = 0;
    int direction = 0; // 1 up, -1 down
    bool operator==(const SetPointSteps &) const = default;
};
SetPointSteps setPointSteps(double gatewaySetPoint, double chosen, double stepSize);

// The mode button (1 to 5) of the status's state: 3 for comfort (0 and 4), 1 off (2),
// 5 building protection (3), 2 economy (5), 4 away (6); -1 for none and -2 while the
// thermostat cannot be operated.
int popupModeIndex(const ThermostatStatus &status);
// What mode button n sends, and the state it shows at once.
ThermostatCommand popupModeCommand(int button, bool hvacControl);
int popupIconStateForMode(int button, bool hvacControl);

// "2 / AUTO", "- / AUTO", "3", or "-" for a speed that is neither automatic nor 0 to 100.
QString fanSpeedText(int currentFanSpeed, int setFanSpeed);

// The popup's content height: 635 with a fan, 505 without, 120 less without mode buttons.
int popupHeight(bool hasFan, bool showMode);

// The mode row, 120 high: buttons 80 wide with gaps of 40, the selected one a quarter larger
// and centred on its place, all centred as a group. Where they do not fit the row's width,
// buttons and gaps shrink evenly, the buttons down to 56 (still easy to tap) and then only
// the gaps, so no button overlaps another or leaves the row.
constexpr int modeRowHeight = 120;
struct ModeButtonPlace
{
    bool shown = false;
    bool selected = false;
    QRect rect;
    bool operator==(const ModeButtonPlace &) const = default;
};
// shown: buttons 1 to 6; selected: 1 to 6 or anything else for none (a hidden button
// selects nothing). Without HVAC control button 3 is always shown and button 6 never.
std::array<ModeButtonPlace, 6> modeRowPlaces(std::array<bool, 6> shown, int selected,
                                             bool hvacControl, int rowWidth);
