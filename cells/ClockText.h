#pragma once

#include <QLocale>
#include <QString>

// What the clock row shows of its time.
struct ClockFormat
{
    bool seconds = true;
    bool hours24 = true;
    bool date = true;
    bool time = true;
    bool monthFirst = false; // the US order of the date

    // Flags named by the options ("secs", "24h", "date", "time", "US"): "1" sets one, any other
    // value clears it; a missing key leaves it.
    void read(const QString &options);
};

// The text of secs seconds after 1 January 1970 00:00, taken as they are (no time zone):
// "dd-mm-yyyy" (or "mm-dd-yyyy"), five spaces, then "hh:nn:ss" with the locale's time
// separator (or "h:nn:ss" and the locale's before- or after-noon text on the 12-hour clock).
// Empty with neither date nor time, and for a count beyond the calendar's reach.
QString clockText(qint64 secs, const ClockFormat &format, const QLocale &locale = QLocale());
