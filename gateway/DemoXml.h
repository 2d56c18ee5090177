#pragma once

#include "gateway/DemoRecords.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The simulated gateway's list replies, in the gateway's own vocabulary, and
// its readers of the scene and schedule documents that the editors save.

QString demoScenesXml(const std::vector<TSceneinfo> &scenes);
QString demoSceneXml(const TSceneinfo &scene);
QString demoCommandsXml();
QString demoSchedulesXml(const std::vector<TScheduleinfo> &schedules);
// The schedule editor's action list: the parts of a scene.
QString demoScheduleActionsXml(const std::vector<TSceneInfoPart> &parts);

struct SavedScene
{
    int sceneId = 0;
    std::vector<std::pair<int, int>> values; // component id, value; a value below 0 disables
};
// Empty when a number is missing or not a whole number.
std::optional<SavedScene> readSavedScene(const QString &data);

struct SavedSchedule
{
    int nr = 0;
    bool remove = false;
    TScheduleinfo fields; // read only when not removing
};
// Empty when a number is missing or not a whole number.
std::optional<SavedSchedule> readSavedSchedule(const QString &data);

// What a statistics series of the demo gets: its sample set (1 to 5) and the
// reply's header up to the samples, for the day that starts at midnight (seconds
// since 1970 of the local wall-clock date).
struct DemoStatsReply
{
    int sampleSet = 1;
    QString header;
};
DemoStatsReply demoStatsReply(int sid, qint64 midnight);
