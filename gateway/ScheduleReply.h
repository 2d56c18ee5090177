#pragma once

#include "core/SchedulerListItem.h"
#include "gateway/GatewayXml.h"

#include <memory>
#include <vector>

// The gateway's schedule list. Every entry carries the sun settings as they stood when it was
// read; the first entry also carries addnotallowed. An empty list holds one placeholder entry
// (stype -1) that carries them instead. A malformed reply gives an error and no entries.
struct SchedulesReply : ListReply
{
    std::vector<std::unique_ptr<SchedulerListItem>> schedules;
    bool sunabled = false;
    bool weeknday = false;
    bool addnotallowed = false;
    int sunrisetime = 0;
    int sunsettime = 0;
};

// The sun times of a reply that does not send them stay those of the last reply.
SchedulesReply parseschedulersXML(const QString &xml, int lastSunrisetime, int lastSunsettime);
