#pragma once

#include <QString>
#include <memory>
#include <vector>

class SchedulerListItem;

// The documents the schedule editor sends to the gateway ("/iphone/sschedule"): the save
// document carries one whole schedule, the delete document its number only. Lines end with a
// line feed, one element a line, no indentation. Texts (names, colours, commands) go in with
// "&", "<" and ">" written as entities and line breaks as spaces, so no text can add
// elements. Real numbers use "." whatever the locale.

// Fixes the values a save writes: a sun time takes its offset (sunOffset minutes, minute =
// offset + 128); an enabling component 0 means none (-1, the schedule disabled); a period
// schedule names no enabling component (-2) and any other has no period (0 to 0).
void prepareScheduleForSave(SchedulerListItem &entry, int sunOffset);

// The number a new schedule is saved with: -n, where n is at least 2 and above the absolute
// number of every schedule listed.
int newScheduleNumber(const std::vector<std::unique_ptr<SchedulerListItem>> &schedules);

// The save document of a prepared entry. Scripts (-6, -7, -8) travel as component -5 with
// their operation 1, 2, 3 in rvalue; "every hour" and "every minute" as 255; a year before
// currentYear as 0 (every year). Day and week schedules add their actions and times. A
// command whose catalogue entry vanished (-3) is written back as the command it was, so the
// gateway keeps it.
QString scheduleSaveDocument(const SchedulerListItem &entry, int currentYear);

// The delete document of schedule nr.
QString scheduleDeleteDocument(int nr);
