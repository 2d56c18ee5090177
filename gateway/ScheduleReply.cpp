/*
 * Reads the gateway's schedule list into SchedulerListItem objects, each with its own times and
 * actions. The walker hands its elements to readScheduleListElement: list-wide elements update the
 * reply, and a schedule element builds an entry that copies the sun settings the reply holds at
 * that moment. Sun elements therefore reach only the entries read after them. Once the walk has
 * succeeded, the list is made non-empty and its first entry gets the flag that forbids adding.
 */
#include "gateway/ScheduleReply.h"

#include "core/NumberRoutines.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<SchedulerTime> readTime(const QDomElement &element)
{
    // sunrise and sunset are set by the mere presence of their child; the other fields pass their
    // default as the fallback for a missing child.
    auto time = std::make_unique<SchedulerTime>();
    time->sdid = childInt(element, u"sdid"_s, time->sdid);
    time->action = childInt(element, u"action"_s, time->action);
    time->wday = childInt(element, u"wday"_s, time->wday);
    time->sunrise = hasChild(element, u"sunrise"_s);
    time->sunset = hasChild(element, u"sunset"_s);
    time->diffmin = childInt(element, u"diffmin"_s, time->diffmin);
    time->hour = childInt(element, u"hour"_s, time->hour);
    time->min = childInt(element, u"min"_s, time->min);
    return time;
}

std::unique_ptr<SchedulerAction> readAction(const QDomElement &element)
{
    auto action = std::make_unique<SchedulerAction>();
    action->nr = childInt(element, u"nr"_s, action->nr);
    action->aid = childInt(element, u"id"_s, action->aid);
    action->name = childText(element, u"name"_s, action->name);
    action->color = childText(element, u"color"_s, action->color);
    action->sceneID = childInt(element, u"sceneID"_s, action->sceneID);
    action->componentID = childInt(element, u"componentID"_s, action->componentID);
    action->ivalue = childInt(element, u"ivalue"_s, action->ivalue);
    action->fvalue = childFloat(element, u"fvalue"_s, action->fvalue);
    action->rvalue = childInt(element, u"rvalue"_s, action->rvalue);
    action->gvalue = childInt(element, u"gvalue"_s, action->gvalue);
    action->bvalue = childInt(element, u"bvalue"_s, action->bvalue);
    action->command = childText(element, u"command"_s, action->command);
    return action;
}

// Every child element of the list element is one entry.
template <typename Entry, typename Reader>
void readEntries(const QDomElement &list, std::vector<std::unique_ptr<Entry>> &entries, Reader read)
{
    // A missing list element arrives as a null QDomElement, which has no children, so the loop
    // ends at once and entries stays empty. Tag names are not checked.
    for (QDomElement child = list.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        entries.push_back(read(child));
}

void readSettings(const QDomElement &element, SchedulerListItem &item)
{
    item.nr = childInt(element, u"nr"_s, item.nr);
    item.name = childText(element, u"name"_s, item.name);
    item.year = childInt(element, u"year"_s, item.year);
    item.month = childInt(element, u"month"_s, item.month);
    item.day = childInt(element, u"day"_s, item.day);
    item.wday = childInt(element, u"wday"_s, item.wday);
    item.hour = childInt(element, u"hour"_s, item.hour);
    item.minute = childInt(element, u"minute"_s, item.minute);
    item.sceneID = childInt(element, u"sceneID"_s, item.sceneID);
    item.componentID = childInt(element, u"componentID"_s, item.componentID);
    item.ivalue = childInt(element, u"ivalue"_s, item.ivalue);
    item.fvalue = childFloat(element, u"fvalue"_s, item.fvalue);
    item.rvalue = childInt(element, u"rvalue"_s, item.rvalue);
    item.gvalue = childInt(element, u"gvalue"_s, item.gvalue);
    item.bvalue = childInt(element, u"bvalue"_s, item.bvalue);
    item.enabledComponent = childInt(element, u"enabledComponent"_s, item.enabledComponent);
    item.enabledOptions = childInt(element, u"enabledComponentOptions"_s, item.enabledOptions);
    item.command = childText(element, u"command"_s, item.command);
    item.stype = childInt(element, u"type"_s, item.stype);
    item.todd = childInt(element, u"todd"_s, item.todd);
    // A date range shows the entry greyed, whatever its own enabled flag says.
    if (hasChild(element, u"fromdd"_s)) {
        item.fromdd = childInt(element, u"fromdd"_s, item.fromdd);
        // 3 replaces the entry's own flag, which is then not read; without fromdd the flag is
        // taken as sent.
        item.enabled = 3;
    } else {
        item.enabled = childInt(element, u"enabled"_s, item.enabled);
    }
}

// Scripts are sent as component -5 with their number in rvalue; the editor knows them as
// components -6 to -8.
int scriptComponent(int componentID, int rvalue)
{
    // For example, -5 with rvalue 2 becomes -7, while -5 with rvalue 4 stays -5.
    if (componentID == -5 && rvalue >= 1 && rvalue <= 3)
        return -5 - rvalue;
    return componentID;
}

void takeSunSettings(SchedulerListItem &item, const SchedulesReply &reply)
{
    // Used for the entries read and for the placeholder, so the receiver finds the sun settings in
    // either.
    item.sunenabled = reply.sunabled;
    item.weeknday = reply.weeknday;
    item.sunsettime = reply.sunsettime;
    item.sunrisetime = reply.sunrisetime;
}

std::unique_ptr<SchedulerListItem> readSchedule(const QDomElement &element,
                                                const SchedulesReply &reply)
{
    auto item = std::make_unique<SchedulerListItem>();
    readSettings(element, *item);
    readEntries(element.firstChildElement(u"times"_s), item->times, readTime);
    readEntries(element.firstChildElement(u"actions"_s), item->actions, readAction);
    takeSunSettings(*item, reply);
    // Needs both componentID and rvalue, so it runs after readSettings; rvalue itself stays as
    // sent.
    item->componentID = scriptComponent(item->componentID, item->rvalue);
    item->candelete = true;
    return item;
}

void readScheduleListElement(const QDomElement &element, SchedulesReply &reply)
{
    const QString tag = element.tagName();
    if (tag == u"addnotallowed") {
        reply.addnotallowed = true;
    } else if (tag == u"sun") {
        // This one element switches on both flags; without it they stay false.
        reply.sunabled = true;
        reply.weeknday = true;
    } else if (tag == u"sunrisetime") {
        // The fallback is the present value, which parseschedulersXML preset from the last reply.
        reply.sunrisetime = StrToIntSafe(element.text(), reply.sunrisetime);
    } else if (tag == u"sunsettime") {
        reply.sunsettime = StrToIntSafe(element.text(), reply.sunsettime);
    } else if (tag == u"schedule") {
        reply.schedules.push_back(readSchedule(element, reply));
    }
}

} // namespace

SchedulesReply parseschedulersXML(const QString &xml, int lastSunrisetime, int lastSunsettime)
{
    SchedulesReply reply;
    // Preset before the walk, because the entries copy these times while it runs. With 400 passed
    // in and no sunrisetime sent, every entry gets 400.
    reply.sunrisetime = lastSunrisetime;
    reply.sunsettime = lastSunsettime;
    const bool parsed = walkGatewayXml(
        xml, u"parseschedulersXML"_s, reply.error,
        [&reply](const QDomElement &element) { readScheduleListElement(element, reply); });
    // Leaving here keeps the list empty after a failure, which tells it apart from a valid reply
    // without schedules, where the placeholder is added.
    if (!parsed)
        return reply;
    if (reply.schedules.empty()) {
        auto placeholder = std::make_unique<SchedulerListItem>();
        // This type marks the placeholder; its candelete keeps the default, whereas readSchedule
        // sets it for real entries.
        placeholder->stype = -1;
        takeSunSettings(*placeholder, reply);
        reply.schedules.push_back(std::move(placeholder));
    }
    // front() is valid here because the placeholder has filled an empty list.
    reply.schedules.front()->addnotallowed = reply.addnotallowed;
    return reply;
}
