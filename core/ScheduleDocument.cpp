/*
 * Writes a schedule entry as the text that saves it, or a schedule number as the text that deletes
 * it. prepareScheduleForSave changes the entry in place and has to run before
 * scheduleSaveDocument, which leaves the entry as it is and converts values only on their way out.
 * An entry and its actions carry the same kind of target, so both go through writtenComponent and
 * commandText. Texts are escaped with xmlElementText before the line helpers wrap them.
 */
#include "core/ScheduleDocument.h"

#include "core/NumberRoutines.h"
#include "core/SceneDocument.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include <cstdlib>

namespace {

constexpr int sunriseHour = 253;
constexpr int sunsetHour = 254;
constexpr int everyHourOrMinute = 255;
constexpr int sunOffsetBase = 128;
constexpr int vanishedCommand = -3;
constexpr int commandTarget = -10;

QString line(const char *name, const QString &text)
{
    return xmlElementLine(QLatin1String(name), text);
}

QString line(const char *name, int value)
{
    return xmlElementLine(QLatin1String(name), QString::number(value));
}

// The command text of a target: "identifier,value" for a command, empty otherwise. A
// command whose catalogue entry vanished keeps the identifier it was read with.
QString commandText(int componentID, const SceneListItem *item, const QString &command,
                    const QString &commandval)
{
    // The comma is written even when commandval is empty, as in "x,"; linkCommand in
    // core/ScheduleEditing.cpp splits that back into "x" and an empty value. A command target
    // without a linked item falls through to the empty text.
    if (componentID == commandTarget && item)
        return item->cid + QLatin1Char(',') + commandval;
    if (componentID == vanishedCommand && !command.isEmpty())
        return command + QLatin1Char(',') + commandval;
    return {};
}

// A vanished command is written as the command it was.
int writtenComponent(int componentID, const QString &command)
{
    return componentID == vanishedCommand && !command.isEmpty() ? commandTarget : componentID;
}

QString actionsBlock(const SchedulerListItem &entry)
{
    QString doc = QStringLiteral("<actions>\n");
    for (const auto &action : entry.actions) {
        doc += QLatin1String("<action>\n");
        doc += line("nr", action->nr);
        doc += line("id", action->aid);
        doc += line("name", xmlElementText(action->name));
        doc += line("color", xmlElementText(action->color));
        doc += line("sceneID", action->sceneID);
        doc += line("componentID", writtenComponent(action->componentID, action->command));
        doc += line("ivalue", action->ivalue);
        doc += line("fvalue", FloatToStrDot(action->fvalue));
        doc += line("rvalue", action->rvalue);
        doc += line("gvalue", action->gvalue);
        doc += line("bvalue", action->bvalue);
        // Takes the action's own componentID, not the one from writtenComponent: a vanished
        // command has no item, so under the written code -10 its text would come out empty.
        doc += line("command", xmlElementText(commandText(action->componentID, action->sceneItem,
                                                          action->command, action->commandval)));
        doc += QLatin1String("</action>\n");
    }
    return doc + QLatin1String("</actions>\n");
}

QString timesBlock(const SchedulerListItem &entry)
{
    QString doc = QStringLiteral("<times>\n");
    for (const auto &time : entry.times) {
        doc += QLatin1String("<time>\n");
        doc += line("sdid", time->sdid);
        // The action's place in entry.actions, counted from 1, so the order in which actionsBlock
        // writes the actions carries meaning.
        doc += line("action", time->action);
        doc += line("wday", time->wday);
        doc += line("hour", time->hour);
        doc += line("min", time->min);
        if (time->sunrise)
            doc += QLatin1String("<sunrise></sunrise>\n");
        if (time->sunset)
            doc += QLatin1String("<sunset></sunset>\n");
        if (time->sunrise || time->sunset)
            doc += line("diffmin", time->diffmin);
        doc += QLatin1String("</time>\n");
    }
    return doc + QLatin1String("</times>\n");
}

} // namespace

void prepareScheduleForSave(SchedulerListItem &entry, int sunOffset)
{
    // The shift by 128 keeps offsets down to -128 from going negative: -30 is stored as 98, and 30
    // as 158.
    if (entry.hour == sunriseHour || entry.hour == sunsetHour)
        entry.minute = sunOffset + sunOffsetBase;
    // Comes before the period test and can decide it: an entry with enabled 3 and component 0
    // leaves here with enabled 0, so its period is cleared below.
    if (entry.enabledComponent == 0) {
        entry.enabledComponent = -1;
        entry.enabled = 0;
    }
    if (entry.enabled == 3) {
        entry.enabledComponent = -2;
    } else {
        entry.fromdd = 0;
        entry.todd = 0;
    }
}

int newScheduleNumber(const std::vector<std::unique_ptr<SchedulerListItem>> &schedules)
{
    // Signs do not matter: 5 and -7 give -8, and an empty list gives -2.
    int n = 2;
    for (const auto &schedule : schedules) {
        if (std::abs(schedule->nr) >= n)
            n = std::abs(schedule->nr) + 1;
    }
    return -n;
}

QString scheduleSaveDocument(const SchedulerListItem &entry, int currentYear)
{
    int componentID = writtenComponent(entry.componentID, entry.command);
    int rvalue = entry.rvalue;
    // For these three, rvalue is worked out from the component and the entry's own rvalue is not
    // used: -7 gives -5 + 7 = 2. A vanished command is already -10 here and stays out of the
    // range.
    if (componentID >= -8 && componentID <= -6) {
        rvalue = -5 - componentID;
        componentID = -5;
    }
    // Under a sun time the minute holds the shifted offset, not a minute of the hour, so neither
    // value is replaced by 255.
    const bool sunTime = entry.hour == sunriseHour || entry.hour == sunsetHour;
    const int hour = !sunTime && entry.hour < 0 ? everyHourOrMinute : entry.hour;
    const int minute = !sunTime && entry.minute < 0 ? everyHourOrMinute : entry.minute;

    QString doc = QStringLiteral("<schedule>\n");
    doc += line("nr", entry.nr);
    doc += line("type", entry.stype);
    doc += line("name", xmlElementText(entry.name));
    doc += line("enabled", entry.enabled);
    doc += line("enabledComponent", entry.enabledComponent);
    doc += line("enabledComponentOptions", entry.enabledOptions);
    doc += line("enabledFrom", entry.fromdd);
    doc += line("enabledTo", entry.todd);
    doc += line("year", entry.year < currentYear ? 0 : entry.year);
    doc += line("month", entry.month);
    doc += line("day", entry.day);
    doc += line("wday", entry.wday);
    doc += line("hour", hour);
    doc += line("minute", minute);
    doc += line("sceneID", entry.sceneID);
    doc += line("componentID", componentID);
    doc += line("ivalue", entry.ivalue);
    doc += line("fvalue", FloatToStrDot(entry.fvalue));
    doc += line("rvalue", rvalue);
    doc += line("gvalue", entry.gvalue);
    doc += line("bvalue", entry.bvalue);
    doc += line("command", xmlElementText(commandText(entry.componentID, entry.sceneItem,
                                                      entry.command, entry.commandval)));
    // Both blocks are written for these types even when their lists are empty; other types get
    // neither.
    if (entry.stype == 1 || entry.stype == 2)
        doc += actionsBlock(entry) + timesBlock(entry);
    return doc + QLatin1String("</schedule>");
}

QString scheduleDeleteDocument(int nr)
{
    return QStringLiteral("<schedule>\n") + line("nr", nr) +
           QLatin1String("<delete></delete>\n</schedule>\n");
}
