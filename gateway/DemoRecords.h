#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// The records of the simulated gateway: its numbered status values, its scenes
// and its schedule entries. They live in memory only.

// One status id: unset, integer or single-precision float.
struct TStatusInfo
{
    quint8 t = 0; // 0 unset, 1 integer, 2 float
    qint32 i = 0;
    float f = 0;

    // Stores the text under the record's kind: an integer must be a whole
    // number (false otherwise, nothing stored); a float takes "." or ","
    // and never fails; an unset id stores nothing.
    bool setValue(const QString &s);
    // The value as the gateway would report it: a float reads back at single
    // precision with up to 15 significant digits (17.14 gives 17.1399993896484).
    QString getValue() const;
};

// A whole decimal number, as the gateway's own conversion reads it.
bool demoWholeNumber(const QString &text, int &value);

struct TSceneInfoPart
{
    int sid = 0; // the status id the part sets
    QString name;
    int stype = 0;   // 0 switch, 1 dimmer
    int enabled = 0; // 1: the part takes part in the scene
    int ival = 0;
    float fval = 0;

    void init(int isid, const QString &iname, int itype, int ien, int iival, float ifval);
};

struct TSceneinfo
{
    int sid = 0;
    QString name;
    std::vector<TSceneInfoPart> parts;

    // The built-in scene of that number; any other number gives an empty name and no parts.
    void init(int isid);
};

struct TScheduleinfo
{
    int sid = 0;
    QString name;
    int enabled = 0, enabledComp = 0, enabledCompOpt = 0, year = 0, month = 0, day = 0, wday = 0,
        hour = 0, minute = 0, sceneID = 0, compID = 0, ival = 0;
    float fval = 0;
    int rval = 0, gval = 0, bval = 0;
    int stype = 0;          // 0 standard, 1 day, 2 week
    int fromdd = 0, todd = 0; // the period of a schedule enabled by period
    QString actions, times; // the action and time elements of a day or week schedule, as saved
};
// The one entry the demo starts with.
TScheduleinfo firstDemoSchedule();
