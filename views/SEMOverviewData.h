#pragma once

#include "core/ColorRoutines.h"

#include <QRectF>
#include <QString>
#include <optional>

// The options of an energy flow overview ("hasbattery", "hasprod", "wind": on above 0;
// "iconnr", kept only). Items "key=value" apart by commas; later items win.
struct SEMOverviewOptions
{
    bool hasBat = false;
    bool hasProd = false;
    bool hasWind = false;
    int iconnr = 1;
};
SEMOverviewOptions readSEMOverviewOptions(const QString &optionText);

// The six values of the energy flows, in kW (battery content D in the unit of capacity E).
struct SEMEnergyValues
{
    float A = 0; // grid: positive from the grid to the house
    float B = 0; // production: positive from the production to the house
    float C = 0; // battery: positive the battery gives, negative it takes
    float D = 0; // battery content
    float E = 0; // battery capacity
    float F = 0; // consumption of the house
};
// Reads a value (Base64 of a JSON object with the numbers "A" to "F") over the values before:
// a key that is missing or not a JSON number keeps its value. Empty when the value is not
// Base64 of a JSON object.
std::optional<SEMEnergyValues> readSEMEnergyValues(const QString &value,
                                                   const SEMEnergyValues &before);

// The colour family of the flow arrows: light (teal), dark (grey-blue), green and plum.
enum class SEMArrowStyle { Light, Dark, Green, Plum };
// Design one takes its scheme's family (6 plum, 5 green, 4 dark, else light); the classic style
// takes light arrows on a light text colour, dark ones otherwise.
SEMArrowStyle semArrowStyle(bool designOne, int scheme, ArgbColor fgColor);
// The colour the arrows of a family are painted in.
ArgbColor semArrowColor(SEMArrowStyle style);
// Which way a flow runs across its column: +1 to the right, -1 to the left, 0 no flow (only an
// exact 0). The grid (left of the house) runs right for a positive value, the production (right
// of the house) left.
int semGridDirection(float a);
int semProductionDirection(float b);

// The battery level in percent: D × 100 / E, or 50 without a capacity.
float semBatteryLevel(float content, float capacity);
// The still battery picture of a level ("sem_bat_s0" to "sem_bat_s4").
QString semBatteryPicture(float level);
// The bars a charging or discharging battery shows (1 to 4, by quarter).
int semBatteryBars(float level);

// Texts, with the user's locale for the decimal separator.
QString semPowerText(float kw);       // "0.5 kW" of the magnitude; empty for 0
QString semLevelText(float level);    // "25%"
QString semConsumptionText(float kw); // "Consumption 1.2 kW" (translated)
QString semKilowattText(float kw);    // "1.2 kW"

// Where the parts of an overview W × H lie; UI scale g. Pictures are square, centred in their
// column; an arrow is a band 0.9 of its column wide.
struct SEMOverviewGeometry
{
    QRectF usage, usageIcon, usageLabel;
    QRectF grid, gridIcon, gridArrow, gridArrowIcon, gridLabel;
    QRectF home, homeIcon, homeDisc;
    QRectF prodArrow, prodArrowIcon, prodLabel, prod, prodIcon;
    QRectF battery, batteryIcon, batteryLevel, batteryPower;
};
SEMOverviewGeometry semOverviewGeometry(qreal W, qreal H, bool hasProd, qreal g);
