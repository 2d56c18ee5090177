#pragma once

#include <QString>

// Translated names shown in the editors and schedule descriptions.

// Component kind codes as the gateway lists them; empty for an unknown code.
QString ComponentTypeName(int code);
// Modes 0 to 4; empty otherwise.
QString HvacModeName(int mode);
// 1 = January ... 12; "*" otherwise.
QString ShortMonthName(int month);
// 1 = Sunday ... 7 = Saturday; "*" otherwise.
QString ShortDayName(int day);
// Offset of a sun-relative time, coded as 128 + minutes, e.g. " +30 mins".
QString TimeOffsetText(int value);
