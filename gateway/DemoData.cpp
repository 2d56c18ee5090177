/*
 * Supplies the fixed data of the demos: starting statuses, the statuses that group addresses
 * write, functions that set several statuses at once, and scenes made of parts. The tables refer
 * to each other by number, so a status or part number changed in one must be changed in the
 * others. The functions below hand out views of the constant tables or look up one value, and
 * nothing here changes while the program runs.
 */
#include "gateway/DemoData.h"

#include <array>

namespace DemoData {

namespace {

constexpr int I = kindInteger;
constexpr int F = kindFloat;

// The number is not a row index, because the numbering has gaps: 23 is followed by 28, which
// stands at index 23. Values are text, and the second column tells whether they are to be read as
// integer or float.
constexpr Status statusTable[] = {
    {1, F, "0"},       {2, F, "0"},      {3, F, "0"},    {4, F, "0"},      {5, F, "0"},
    {6, F, "0"},       {7, F, "0"},      {8, F, "0"},    {9, F, "0"},      {10, F, "0"},
    {11, F, "0"},      {12, F, "0"},     {13, F, "0"},   {14, F, "0"},     {15, F, "0"},
    {16, F, "0"},      {17, F, "0"},     {18, I, "0"},   {19, I, "0"},     {20, I, "0"},
    {21, I, "0"},      {22, I, "0"},     {23, I, "0"},   {28, I, "0"},     {29, I, "0"},
    {30, I, "0"},      {31, I, "0"},     {32, I, "0"},   {33, I, "0"},     {34, I, "0"},
    {35, I, "0"},      {36, I, "0"},     {37, I, "0"},   {38, I, "0"},     {39, I, "0"},
    {40, I, "0"},      {41, I, "0"},     {42, I, "0"},   {43, I, "0"},     {44, I, "0"},
    {45, I, "0"},      {46, I, "0"},     {58, I, "0"},   {59, F, "17.14"}, {60, F, "9139"},
    {61, F, "82452"},  {62, F, "10429"}, {63, F, "643"}, {64, F, "2.2"},   {65, F, "21.3"},
    {66, F, "36.5"},   {67, F, "19.0"},  {68, F, "0"},   {69, I, "0"},     {70, F, "0"},
    {71, I, "0"},      {72, I, "0"},     {73, I, "0"},   {74, I, "0"},     {75, I, "0"},
    {76, I, "0"},      {78, I, "0"},     {85, I, "140"}, {86, I, "0"},     {87, I, "255"},
    {88, F, "101122"},
};

// Each number on the right has its row in statusTable. The reverse does not hold: statuses such as
// 59 to 67, 78 and 88 have no group address here.
constexpr GroupWrite groupTable[] = {
    {"0/0/8", 1},   {"1/3/7", 2},  {"0/0/3", 3},   {"1/3/2", 4},   {"1/3/17", 5},  {"1/3/22", 6},
    {"1/3/27", 7},  {"0/0/13", 8}, {"0/1/2", 9},   {"0/4/2", 10},  {"0/3/2", 11},  {"1/0/2", 12},
    {"0/2/2", 13},  {"1/1/2", 14}, {"1/1/7", 15},  {"1/1/17", 16}, {"1/2/2", 17},  {"2/1/31", 18},
    {"0/4/5", 19},  {"0/1/5", 20}, {"0/4/7", 21},  {"1/3/30", 22}, {"1/2/0", 28},  {"1/2/5", 29},
    {"0/3/0", 30},  {"1/0/0", 31}, {"0/0/1", 32},  {"0/0/11", 33}, {"0/0/6", 34},  {"0/1/0", 35},
    {"1/1/15", 36}, {"1/1/5", 37}, {"1/1/0", 38},  {"0/2/0", 39},  {"0/4/0", 40},  {"1/3/10", 41},
    {"1/3/5", 42},  {"1/3/0", 43}, {"1/3/15", 44}, {"1/3/20", 45}, {"1/3/25", 46}, {"2/1/12", 58},
    {"1/3/12", 68}, {"1/2/7", 70}, {"0/5/0", 71},  {"2/0/1", 72},  {"2/1/0", 73},  {"2/1/1", 74},
    {"0/0/16", 75}, {"0/2/5", 76}, {"5/0/1", 85},  {"5/0/2", 86},  {"5/0/3", 87},
};

// Status 78 has no address in groupTable; among these tables only the central functions set it, to
// "3" here and to "1" in comingHome.
constexpr Assignment livingRoomOff[] = {
    {2, "0"},  {4, "0"},  {5, "0"},  {6, "0"},  {7, "0"},  {22, "0"}, {41, "0"},
    {42, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "0"}, {68, "0"}, {78, "3"},
};
constexpr Assignment kitchenOff[] = {
    {1, "0"},  {3, "0"},  {8, "0"},  {9, "0"},  {20, "0"}, {32, "0"},
    {33, "0"}, {34, "0"}, {35, "0"}, {75, "0"}, {78, "3"},
};
// Unlike the lists for living room and kitchen, this one leaves status 78 untouched.
constexpr Assignment bedroomOff[] = {{14, "0"}, {15, "0"}, {16, "0"}, {38, "0"}};
constexpr Assignment comingHome[] = {{4, "50"}, {2, "30"}, {1, "30"}, {3, "30"}, {78, "1"}};
// Repeats the three room lists, with 78 once at the end, and adds 39, 31, 17, 70 and 71. A status
// added to a room's list has to be added here as well.
constexpr Assignment allOff[] = {
    {2, "0"},  {4, "0"},  {5, "0"},  {6, "0"},  {7, "0"},  {22, "0"}, {41, "0"},
    {42, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "0"}, {68, "0"}, {1, "0"},
    {3, "0"},  {8, "0"},  {9, "0"},  {20, "0"}, {32, "0"}, {33, "0"}, {34, "0"},
    {35, "0"}, {75, "0"}, {14, "0"}, {15, "0"}, {16, "0"}, {38, "0"}, {39, "0"},
    {31, "0"}, {17, "0"}, {70, "0"}, {71, "0"}, {78, "3"},
};

constexpr CentralFunction functionTable[] = {
    {"4/0/4", livingRoomOff}, {"4/0/5", kitchenOff}, {"4/0/6", bedroomOff},
    {"4/0/8", comingHome},    {"4/0/7", allOff},
};

// The position is the mode number, so the order matters: mode "1" gives "21.0".
constexpr std::array<const char *, 6> modeSetpoints = {"19.0", "21.0", "18.0",
                                                       "17.0", "12.0", "16.0"};

// The order of the pairs matters, because demo3SceneNumber goes on comparing after a match. "20"
// becomes "23" only after the pair for "23" has been passed; the other way round it would end as
// "77". The right-hand numbers are those of sceneTable.
constexpr std::pair<const char *, const char *> demo3Scenes[] = {
    {"3", "47"}, {"2", "24"}, {"23", "77"}, {"20", "23"}, {"10", "54"}, {"12", "51"},
};

// Parts with 1 in the last column get levels such as 40 or 70 from the scenes below, while those
// with 0 are only set to 0 or 1.
constexpr ScenePart partTable[] = {
    {4, "DM Spots bookcase", 1}, {2, "DM Spots fireplace", 1}, {68, "DM Coffee table", 1},
    {22, "DM Television", 0},    {3, "DM Dining table", 1},    {1, "DM Spots", 1},
    {9, "DM Sink", 1},           {75, "DM Sockets", 0},        {14, "DM Wall lights", 1},
    {15, "DM Closet ligths", 1}, {38, "DM Color wall", 0},     {73, "DM Curtains", 0},
};

// The scenes come in pairs that set the same four parts, so calling one of a pair replaces every
// value the other has set: after romantic, television moves part 68 from 30 to 0 and part 22 from
// 0 to 1.
constexpr PartValue romantic[] = {{4, 40}, {2, 50}, {68, 30}, {22, 0}};
constexpr PartValue television[] = {{4, 70}, {2, 70}, {68, 0}, {22, 1}};
constexpr PartValue dining[] = {{3, 40}, {1, 40}, {9, 0}, {75, 0}};
constexpr PartValue cooking[] = {{3, 50}, {1, 60}, {9, 80}, {75, 1}};
constexpr PartValue wakeUp[] = {{14, 50}, {15, 50}, {38, 0}, {73, 0}};
constexpr PartValue bedroomRomantic[] = {{14, 20}, {15, 0}, {38, 1}, {73, 1}};

constexpr Scene sceneTable[] = {
    {23, "Scenario Living room romantic", romantic},
    {77, "Scenario Living room television", television},
    {47, "Scenario Kitchen dining", dining},
    {24, "Scenario Kitchen cooking", cooking},
    {54, "Scenario Bedroom wake up", wakeUp},
    {51, "Scenario Bedroom romantic", bedroomRomantic},
};

} // namespace

std::span<const Status> statuses()
{
    // The span views a table with static storage, so it stays valid for the whole run and copies
    // nothing.
    return statusTable;
}

std::span<const GroupWrite> groupMap()
{
    return groupTable;
}

std::span<const CentralFunction> centralFunctions()
{
    return functionTable;
}

bool isSceneCallGroup(const QString &group)
{
    // Neither address occurs in groupTable or functionTable, so a scene call can be recognised
    // only by this test.
    return group == QLatin1String("3/1/0") || group == QLatin1String("0/0/0");
}

QString setpointForMode(const QString &mode)
{
    for (size_t m = 0; m < modeSetpoints.size(); ++m) {
        // The comparison is by text: "5" gives "16.0", while "05", "6" or an empty mode matches
        // nothing and gives an empty string.
        if (mode == QString::number(m))
            return QLatin1String(modeSetpoints[m]);
    }
    return QString();
}

QString demo3SceneNumber(const QString &value)
{
    QString result = value;
    for (const auto &[from, to] : demo3Scenes) {
        if (result == QLatin1String(from))
            result = QLatin1String(to);
    }
    // A number without a pair comes back unchanged, so "47" stays "47".
    return result;
}

std::span<const ScenePart> sceneParts()
{
    return partTable;
}

std::span<const Scene> scenes()
{
    return sceneTable;
}

} // namespace DemoData
