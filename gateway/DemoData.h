#pragma once

#include <QString>
#include <span>

// The built-in content of the simulated gateway: which status ids exist, what
// writes them, the central functions, the heating set points of the HVAC modes,
// the scene numbers of demo 3, the six scenes and the one schedule entry. The
// demo profiles address exactly these ids and group addresses.
namespace DemoData {

constexpr int statusCount = 101; // ids 0 to 100
constexpr int kindUnset = 0;
constexpr int kindInteger = 1;
constexpr int kindFloat = 2;

struct Status
{
    int id;
    int kind;
    const char *first; // stored without a status line
};
std::span<const Status> statuses();

// A write to group stores the written value in id. The scene call ("3/1/0",
// "0/0/0") and the function groups below are not in this map.
struct GroupWrite
{
    const char *group;
    int id;
};
std::span<const GroupWrite> groupMap();

// A write of any value to a central function group applies these values, in order.
struct Assignment
{
    int id;
    const char *value;
};
struct CentralFunction
{
    const char *group;
    std::span<const Assignment> values;
};
std::span<const CentralFunction> centralFunctions();

inline constexpr int sceneStatusId = 23;
// The clock rows read the simulated gateway's time here: seconds since 1970 of the local time.
inline constexpr int clockStatusId = 95;
inline constexpr int hvacModeStatusId = 78;
inline constexpr int setpointStatusId = 67;
inline constexpr const char *hvacModeGroup = "4/0/3";
inline constexpr const char *setpointGroup = "4/0/2";
bool isSceneCallGroup(const QString &group);
// The heating set point of HVAC mode texts "0" to "5"; empty for any other text.
QString setpointForMode(const QString &mode);
// Demo 3's scene buttons send other numbers: each rule applies to what the
// previous one left.
QString demo3SceneNumber(const QString &value);

struct ScenePart
{
    int sid;
    const char *nameKey; // translated when the demo controller is made
    int stype;           // 0 switch, 1 dimmer
};
// The twelve parts every scene has, in order.
std::span<const ScenePart> sceneParts();

struct PartValue
{
    int sid;
    int ival;
};
struct Scene
{
    int number;
    const char *nameKey;
    std::span<const PartValue> enabled; // the parts that take part, with their values
};
std::span<const Scene> scenes();

} // namespace DemoData
