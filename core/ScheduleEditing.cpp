/*
 * Holds the editing rules for schedules: what a schedule or an action acts on, the list of actions
 * with their times, and the conversion of offsets, clock taps, weekdays and period dates. targetOf
 * gives entries and actions one common shape, so chooseTarget and linkTarget serve both; what they
 * write through it lands in the entry or action itself. chooseTarget fills a target from an item,
 * while linkTarget finds the item again from stored numbers. Times refer to actions by position,
 * which removeAction and appendAction keep valid.
 */
#include "core/ScheduleEditing.h"

#include "core/NumberRoutines.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include <QDate>
#include <QRegularExpression>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int commandTarget = -10;
constexpr int vanishedCommand = -3;

// The last part of the list that matches.
template <typename Match> SceneListItem *lastPart(const QList<SceneListItem *> &parts, Match match)
{
    SceneListItem *found = nullptr;
    for (SceneListItem *part : parts) {
        if (part && match(*part))
            found = part;
    }
    return found;
}

// The value a command runs with is the one its text carries: a number command shows that.
void takeCommandValue(ScheduleTarget target, int kind)
{
    if (kind == 2)
        target.ivalue = StrToIntSafe(target.commandval, target.ivalue);
    else if (kind == 3)
        target.fvalue = StrToFloatSafe(target.commandval, target.fvalue);
}

void linkCommand(ScheduleTarget target, const QList<SceneListItem *> &commands)
{
    const int comma = target.command.indexOf(QLatin1Char(','));
    // Splits a command that still carries its value: "x,30" becomes "x" and "30". Without a comma
    // the commandval held so far stays, so linking an entry a second time does no harm.
    if (comma > 0) {
        target.commandval = target.command.mid(comma + 1);
        target.command = target.command.left(comma);
    }
    for (SceneListItem *root : commands) {
        if (SceneListItem *hit = root ? root->findCommandItem(target.command) : nullptr) {
            target.sceneItem = hit;
            takeCommandValue(target, hit->rtype);
            return;
        }
    }
    // No root knows the command. Its identifier and value stay in the target, because the save
    // document writes them back from there.
    target.componentID = vanishedCommand;
}

struct ActionColour
{
    const char *name;
    quint32 fill;
    quint32 continuation;
};

// The order counts: the first row also serves names that are not in the table, and newActionColor
// picks rows by index.
constexpr ActionColour actionColours[] = {
    {"red", 0xFFFC0D1B, 0xFFF9616A},    {"blue", 0xFF36ADF5, 0xFF7BC7F5},
    {"yellow", 0xFFFCCA43, 0xFFF9DA83}, {"green", 0xFF6CDA4B, 0xFF9DE488},
    {"orange", 0xFFFA9339, 0xFFF8B67D}, {"purple", 0xFFC676DC, 0xFFD6A6E4},
};

// Values are not compared: two actions that set one component to different values have the same
// target.
bool sameTarget(const SchedulerAction &a, const SchedulerAction &b)
{
    return a.sceneID == b.sceneID && a.componentID == b.componentID && a.command == b.command;
}

} // namespace

// The order has to follow the members of ScheduleTarget. Several neighbours are plain integers, so
// two of them swapped would still compile. The same holds for the SchedulerAction version.
ScheduleTarget targetOf(SchedulerListItem &e)
{
    return {e.componentID, e.sceneID, e.command, e.commandval, e.ivalue,
            e.fvalue,      e.rvalue,  e.gvalue,  e.bvalue,     e.sceneItem};
}

ScheduleTarget targetOf(SchedulerAction &a)
{
    return {a.componentID, a.sceneID, a.command, a.commandval, a.ivalue,
            a.fvalue,      a.rvalue,  a.gvalue,  a.bvalue,     a.sceneItem};
}

bool chooseTarget(ScheduleTarget target, SceneListItem *item)
{
    if (!item)
        return false;
    if (item->iscommand) {
        target.componentID = commandTarget;
        target.sceneItem = item;
        target.command = item->cid;
        switch (item->rtype) {
        case 2:
            // The value is kept as a number and as text; the text is what the save document writes
            // after the identifier.
            target.ivalue = item->ival();
            target.commandval = QString::number(item->ival());
            break;
        case 3:
            target.fvalue = item->fval();
            target.commandval = FloatToStrDot(item->fval());
            break;
        case 4:
        case 5:
            target.commandval = item->sval();
            break;
        default:
            target.commandval.clear();
        }
        return true;
    }
    // Refuses an item that still has the default kind and id, before anything in the target has
    // changed.
    if (item->rtype == -1 && item->id == 0)
        return false;
    target.sceneItem = item;
    target.command.clear();
    target.commandval.clear();
    // Cleared ahead of the switch because the script kinds set it there. Among the zeros after the
    // switch, it would wipe out their operation number.
    target.rvalue = 0;
    switch (item->rtype) {
    case -6:
    case -7:
    case -8:
        target.componentID = item->rtype;
        target.sceneID = item->id;
        target.rvalue = -5 - item->rtype;
        break;
    case -2:
        target.componentID = -2;
        target.sceneID = 0;
        break;
    case -1:
        target.componentID = -1;
        target.sceneID = item->id;
        break;
    // Here the item's id names the component itself; the script and scene cases above put the id
    // into sceneID instead.
    default:
        target.componentID = item->id;
        target.sceneID = 0;
    }
    target.ivalue = 0;
    target.fvalue = 0;
    target.gvalue = 0;
    target.bvalue = 0;
    return true;
}

void linkTarget(ScheduleTarget target, const QList<SceneListItem *> &commands,
                const QList<SceneListItem *> &parts)
{
    const int code = target.componentID;
    // Reset first, so that a target whose item is no longer listed ends with null and not with the
    // item of an earlier link.
    target.sceneItem = nullptr;
    if (code == commandTarget) {
        linkCommand(target, commands);
    } else if (code == -1 && target.sceneID >= 1) {
        target.sceneItem = lastPart(
            parts, [&](const SceneListItem &p) { return p.rtype == -1 && p.id == target.sceneID; });
    } else if (code >= -8 && code <= -5 && target.sceneID >= 1) {
        target.sceneItem = lastPart(parts, [&](const SceneListItem &p) {
            return p.rtype == code && p.id == target.sceneID;
        });
    } else if (code >= 1) {
        // The kind is tested with the id, so a scene or script with the same number is not taken
        // for the component.
        target.sceneItem =
            lastPart(parts, [&](const SceneListItem &p) { return p.rtype >= 0 && p.id == code; });
    }
}

void linkSchedule(SchedulerListItem &entry, const QList<SceneListItem *> &commands,
                  const QList<SceneListItem *> &parts)
{
    linkTarget(targetOf(entry), commands, parts);
    for (const auto &action : entry.actions)
        linkTarget(targetOf(*action), commands, parts);
    // Without an enabling component, sceneItemEnable keeps what it held.
    if (entry.enabledComponent > 0) {
        entry.sceneItemEnable = lastPart(parts, [&](const SceneListItem &p) {
            return p.rtype >= 0 && p.id == entry.enabledComponent;
        });
    }
}

quint32 actionColor(const QString &name, int which)
{
    const ActionColour *chosen = &actionColours[0];
    for (const ActionColour &colour : actionColours) {
        if (name == QLatin1String(colour.name))
            chosen = &colour;
    }
    return which == 2 ? chosen->continuation : chosen->fill;
}

QString newActionColor(int count)
{
    // Count 0 gives "red" and 5 "purple"; higher counts stay at "purple" and do not start over.
    const int index = std::clamp(count, 0, int(std::size(actionColours)) - 1);
    return QLatin1String(actionColours[index].name);
}

// Marks one group only, that of the earliest action whose target occurs again. With targets A, B,
// B, A the first and last are marked and the two B stay unmarked. Old marks are cleared first, so
// it can run again after each change to the list.
void markContinuingActions(SchedulerListItem &entry)
{
    for (const auto &action : entry.actions)
        action->continues = false;
    const auto &actions = entry.actions;
    for (size_t first = 0; first < actions.size(); ++first) {
        bool shared = false;
        for (size_t other = first + 1; other < actions.size(); ++other) {
            if (sameTarget(*actions[first], *actions[other])) {
                actions[other]->continues = true;
                shared = true;
            }
        }
        if (shared) {
            actions[first]->continues = true;
            return;
        }
    }
}

int actionPosition(const SchedulerListItem &entry, const SchedulerAction *action)
{
    for (size_t n = 0; n < entry.actions.size(); ++n) {
        if (entry.actions[n].get() == action)
            return int(n) + 1;
    }
    return 0;
}

std::unique_ptr<SchedulerAction> removeAction(SchedulerListItem &entry,
                                              const SchedulerAction *action)
{
    const int position = actionPosition(entry, action);
    if (position == 0)
        return nullptr;
    // The times of the removed action must go before the others are renumbered. Removing action 2
    // from times for 1, 2 and 3 leaves 1 and 2, the latter being the old 3. In the other order,
    // the old 3 would become 2 first and be erased as well.
    std::erase_if(entry.times, [&](const auto &time) { return time->action == position; });
    for (const auto &time : entry.times) {
        if (time->action > position)
            --time->action;
    }
    // Moved out before the erase, which would otherwise destroy the action; the caller now owns
    // it.
    std::unique_ptr<SchedulerAction> removed = std::move(entry.actions[size_t(position - 1)]);
    entry.actions.erase(entry.actions.begin() + (position - 1));
    return removed;
}

int newActionNumber(const SchedulerListItem &entry)
{
    // Starting from the list's size keeps the number above the count even when the listed numbers
    // are lower. Numbers 2 and 7 give 8, and an empty list gives 1.
    int highest = int(entry.actions.size());
    for (const auto &listed : entry.actions)
        highest = std::max(highest, listed->nr);
    return highest + 1;
}

bool appendAction(SchedulerListItem &entry, std::unique_ptr<SchedulerAction> action)
{
    // A vanished command passed in is freed when this returns false, as the parameter owns it.
    if (!action || action->componentID == vanishedCommand ||
        actionPosition(entry, action.get()) != 0)
        return false;
    int highest = 0;
    for (const auto &listed : entry.actions)
        highest = std::max(highest, listed->aid);
    // One above the highest aid, so 1 and 4 give 5. The action goes to the end, which leaves the
    // positions held by the times correct.
    action->aid = highest + 1;
    entry.actions.push_back(std::move(action));
    return true;
}

// Carries a value that lands between 30, 60 and 120 on to the next of them. Only 45 depends on
// previous: coming from 30 it gives 60, coming from 60 it gives 30. 75 goes up to 120 and 105 down
// to 60 in any case. Negative values mirror this, and other values pass unchanged.
int correctedOffset(int value, int previous)
{
    switch (value) {
    case 45:
        return previous < 45 ? 60 : 30;
    case 75:
        return 120;
    case 105:
        return 60;
    case -45:
        return previous < -45 ? -30 : -60;
    case -75:
        return -120;
    case -105:
        return -60;
    default:
        return value;
    }
}

std::optional<ClockTime> clockTapTime(double x, double y)
{
    const double dx = x - 100;
    const double dy = y - 100;
    // The face has its centre at (100, 100) and radius 100; a tap on the rim or beyond gives no
    // time.
    if (std::hypot(dx, dy) >= 100)
        return std::nullopt;
    // Keeps the division below from a zero dx. With y growing downwards, above the centre is 0:00
    // and below it, or the centre itself, 6:00.
    if (dx == 0)
        return ClockTime{dy < 0 ? 0 : 6, 0};
    // The arctangent covers the right half only, as -3 to 3 hours around 3 o'clock; the left half
    // needs 6 more. (150, 100) gives 3, and (50, 100) gives 9.
    double h = std::atan(dy / dx) * 6 / M_PI + 3;
    if (dx < 0)
        h += 6;
    int hour = int(h);
    // A tick is five minutes. For h = 2.97, 35.64 rounds to 36, so tick is 0 and the hour must
    // rise from 2 to 3 to give 3:00 rather than 2:00. Just before twelve this reaches 12, which
    // then wraps to 0.
    const int ticks = int(std::lround(h * 12));
    const int tick = ticks % 12;
    if (tick == 0 && ticks > h * 12)
        hour += 1; // rounded up to the full hour
    if (hour >= 12)
        hour -= 12;
    return ClockTime{hour, tick * 5};
}

int toggledWeekday(int mask, int bit)
{
    // Starts from the days shown: with mask 0, switching bit 2 gives 127 ^ 4 = 123. Switching off
    // the last day left gives 0, which again shows as all days.
    return shownWeekdays(mask) ^ (1 << bit);
}

int shownWeekdays(int mask)
{
    return mask == 0 ? 127 : mask;
}

// Takes the number apart as year * 10000 + month * 100 + day: 20240305 gives "5-3-2024" and 1200
// gives "*-12-*".
QString periodDateText(int value)
{
    const auto part = [](int number) {
        return number == 0 ? QStringLiteral("*") : QString::number(number);
    };
    return part(value % 100) + QLatin1Char('-') + part(value / 100 % 100) + QLatin1Char('-') +
           part(value / 10000);
}

std::optional<int> parsePeriodDate(const QString &text)
{
    // Empty text is a valid period end without any date, 0; nullopt is kept for text that is not a
    // date.
    if (text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*(\d{1,2}|\*)\s*[-/. ]\s*(\d{1,2}|\*)\s*[-/. ]\s*(\d{4}|\*)\s*$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int n) {
        // A typed 0 counts the same as "*".
        return match.captured(n) == QLatin1String("*") ? 0 : match.captured(n).toInt();
    };
    const int day = number(1);
    const int month = number(2);
    const int year = number(3);
    // A year such as 0500 is refused; periodDateText would show it with three digits, which the
    // pattern above does not accept.
    if (month > 12 || (year != 0 && year < 1000))
        return std::nullopt;
    // A day must be one of its month (of a leap year, where the year is every year).
    const int longest = month == 0 ? 31 : QDate(year == 0 ? 2000 : year, month, 1).daysInMonth();
    if (day > longest)
        return std::nullopt;
    return year * 10000 + month * 100 + day;
}
