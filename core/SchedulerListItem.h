#pragma once

#include <QString>
#include <memory>
#include <vector>

class QObject;
class SceneListItem;

// One action of a schedule entry.
struct SchedulerAction
{
    void CopyFrom(const SchedulerAction &source) { *this = source; }

    int nr = 0;
    int aid = 0;
    QString name;
    QString color = QStringLiteral("red");
    int sceneID = 0;
    int componentID = 0;
    int ivalue = 0;
    double fvalue = 0;
    int rvalue = 0;
    int gvalue = 0;
    int bvalue = 0;
    QString commandval;
    QString command;
    SceneListItem *sceneItem = nullptr; // not owned
    bool continues = false;
};

// The ARGB colour of an action colour name ("red", "blue", "yellow", "green", "orange",
// "purple"; any other name counts as red): shade 1 its fill, shade 2 the lighter tint of the
// hours it continues over.
quint32 getActionColor(const QString &color, int shade);

// One switching time of a schedule entry; sunrise or sunset make it follow the sun.
struct SchedulerTime
{
    void CopyFrom(const SchedulerTime &source) { *this = source; }
    // Today's sun times as hour * 100 + minute; sets hour and min of a sun-relative time.
    void updateTime(int sunriseTime, int sunsetTime);

    int sdid = 0;
    int action = 0;
    int wday = 0;
    bool sunrise = false;
    bool sunset = false;
    int diffmin = 0; // offset from the sun time in minutes
    int hour = 0;
    int min = 0;
};

// One schedule entry: when it runs (date, weekdays, time or sun time) and what it does.
class SchedulerListItem
{
public:
    // Line 1 tells when the entry runs, line 2 what it does.
    QString getDescString(int line) const;
    // ARGB colour of the description.
    quint32 getDescColor() const;
    // Copies the source with new copies of its times and actions; the copy is not changed and
    // has no parent, and keeps its own addnotallowed.
    void CopyFrom(const SchedulerListItem &source);

    std::vector<std::unique_ptr<SchedulerTime>> times;
    std::vector<std::unique_ptr<SchedulerAction>> actions;
    SceneListItem *sceneItemEnable = nullptr; // not owned
    SceneListItem *sceneItem = nullptr;       // not owned
    bool changed = false;
    QObject *parent = nullptr;
    int enabled = 1; // 0 disabled, 1 enabled, 3 shown greyed
    int enabledComponent = -1;
    int enabledOptions = 0;
    int nr = 0;
    // A scene (sceneID > 0) or a component (componentID > 0); -1 the scene itself, -2 send
    // time and date, -3 an action change, -5 to -8 scripts, -10 a command item of a scene.
    int sceneID = 0;
    int componentID = 0;
    int year = 0; // 0 means any, as do month and day
    int month = 0;
    int day = 0;
    int wday = 0;    // bit 1 Sunday, 2 Monday ... 64 Saturday; 0 and 127 every day
    int hour = -1;   // -1 any; 253 sunrise, 254 sunset when sunenabled
    int minute = -1; // -1 any; for a sun time the offset as 128 + minutes
    int ivalue = 0;
    int rvalue = 0;
    int gvalue = 0;
    int bvalue = 0;
    double fvalue = 0;
    int stype = 0; // 0 single entry, 1 day scheduler, 2 week scheduler
    int fromdd = 0;
    int todd = 0;
    int sunsettime = 1800;
    int sunrisetime = 600;
    bool sunenabled = false;
    bool addnotallowed = false;
    bool weeknday = false;
    bool candelete = false;
    QString commandval;
    QString name;
    QString command;

private:
    QString whenText() const;
    QString dateText() const;
    QString weekdayText() const;
    QString timeText() const;
    QString actionText() const;
    QString componentActionText() const;
};
