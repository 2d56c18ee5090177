#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class SceneListItem;
class SchedulerListItem;
struct SchedulerAction;

// The decisions of the schedule editor that need no screen: how targets are chosen and
// found, how actions are added and removed, and how the date, time and offset controls
// step.

// What a schedule entry or one of its actions does when it fires: a part, scene, script,
// command or "Send time/date" (componentID) with its value. A view onto the fields of either
// record.
struct ScheduleTarget
{
    int &componentID;
    int &sceneID;
    QString &command;
    QString &commandval;
    int &ivalue;
    double &fvalue;
    int &rvalue;
    int &gvalue;
    int &bvalue;
    SceneListItem *&sceneItem;
};
ScheduleTarget targetOf(SchedulerListItem &entry);
ScheduleTarget targetOf(SchedulerAction &action);

// Makes item (a command, part, scene, script or "Send time/date") the target, with the
// item's default value for a command and zero values otherwise. False for the chooser's
// back entry (kind -1 with id 0), which is no target.
bool chooseTarget(ScheduleTarget target, SceneListItem *item);

// Finds the catalogue item of a target read from the gateway: a command (-10) among the
// command roots (the text splits into identifier and value at its first comma; without a
// match the target becomes -3 and keeps both), a scene (-1), a script (-5 to -8) or a
// component (> 0) among the parts; the last matching part wins.
void linkTarget(ScheduleTarget target, const QList<SceneListItem *> &commands,
                const QList<SceneListItem *> &parts);
// linkTarget for the entry and each of its actions, and the enabling part of the entry.
void linkSchedule(SchedulerListItem &entry, const QList<SceneListItem *> &commands,
                  const QList<SceneListItem *> &parts);

// The colour of an action colour name, ARGB: which 1 the fill, 2 the continuation; a name
// not known counts as red.
quint32 actionColor(const QString &name, int which);
// The colour given to a new action after count actions.
QString newActionColor(int count);
// Marks continues on the first group of actions (in list order) that share one target, and
// clears it everywhere else.
void markContinuingActions(SchedulerListItem &entry);
// The 1-based position of action in the entry's list, 0 when it is not listed.
int actionPosition(const SchedulerListItem &entry, const SchedulerAction *action);
// Takes action out of the entry (found by identity) with every time that runs it; the times
// of later actions follow them one position down. The caller gets the action back; nullptr
// when it was not listed (a new action cancelled).
std::unique_ptr<SchedulerAction> removeAction(SchedulerListItem &entry,
                                              const SchedulerAction *action);
// The number of a new action: past the count and past every number still listed, since the
// actions keep their numbers when one before them is removed.
int newActionNumber(const SchedulerListItem &entry);
// Appends a new action (one not listed yet) with the next free id, unless its target is a
// vanished command (-3). False (the action is dropped) when it was not appended.
bool appendAction(SchedulerListItem &entry, std::unique_ptr<SchedulerAction> action);

// The offset box steps by 15 but reaches only -120, -60, -30, -15, 0, 15, 30, 60 and 120:
// the value after a step from previous to value.
int correctedOffset(int value, int previous);
// A tap on the clock face (200 by 200, centre 100, 100): the hour (0 to 11) and minute (in
// steps of 5) it points at; nothing outside the dial.
struct ClockTime
{
    int hour = 0;
    int minute = 0;
    bool operator==(const ClockTime &) const = default;
};
std::optional<ClockTime> clockTapTime(double x, double y);
// The weekday mask after a tap on the day whose bit is bit (0 Sunday ... 6 Saturday); a mask
// of 0 stands for every day.
int toggledWeekday(int mask, int bit);
// The mask the day buttons show: 0 means every day.
int shownWeekdays(int mask);

// A bound of a schedule's period: year * 10000 + month * 100 + day, where a part of 0 stands
// for every (24-12-* is Christmas Eve of every year); 0 is no bound. As the period fields show
// it: day, month and year joined by "-", a part of 0 written "*" ("5-1-2026", "*-*-*").
QString periodDateText(int value);
// The bound a typed text names: day, month and year in this order, each a number or "*",
// separated by "-", "/", "." or spaces ("5-1-2026", "05.01.2026", "24/12/*"); an empty text
// or three "*" is no bound (0). None when the text names no day there is (31-2-2026), has a
// year not of four digits, or is not complete.
std::optional<int> parsePeriodDate(const QString &text);
