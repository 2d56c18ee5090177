/*
 * Checks the text a clock shows for a count of seconds since 1970, an option string and a locale.
 * Each table row passes through ClockFormat::read and then clockText, once in English and once in
 * German; a second test covers a locale with another time separator.
 */
#include "cells/ClockText.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTextTest, FormatsAndLocales)
{
    struct Row
    {
        qint64 secs;
        const char *options;
        const char *english;
        const char *german;
    };
    // 47109 seconds are 13 hours, 5 minutes and 9 seconds, so one value shows both the 24-hour and
    // the 12-hour form. Day 40 after 1 January is 10 February, which tells the US order from the
    // other. The last count overflows 64 bits once turned into milliseconds, and the expected text
    // is empty.
    const Row rows[] = {
        {0, "", "01-01-1970     00:00:00", "01-01-1970     00:00:00"},
        {47109, "24h=0", "01-01-1970     1:05:09 PM", "01-01-1970     1:05:09 PM"},
        {3600 * 11, "24h=0,date=0,secs=0", "11:00 AM", "11:00 AM"},
        {0, "24h=0,date=0", "12:00:00 AM", "12:00:00 AM"},
        {47109, "date=0,secs=0", "13:05", "13:05"},
        {47109, "date=1,time=0", "01-01-1970", "01-01-1970"},
        {86400 * 40, "US=1,time=0", "02-10-1970", "02-10-1970"},
        {47109, "date=0,time=0", "", ""},
        {47109, "secs=yes,date=2", "13:05", "13:05"}, // any value but "1" clears
        // Past 2038: the first second of 2100.
        {Q_INT64_C(4102444800), "", "01-01-2100     00:00:00", "01-01-2100     00:00:00"},
        {-86400, "time=0", "31-12-1969", "31-12-1969"},
        {Q_INT64_C(9000000000000000000), "", "", ""},
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QLocale german(QLocale::German, QLocale::Germany);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        // A new format for each row, so that no option of an earlier row carries over.
        ClockFormat format;
        format.read(QString::fromLatin1(r.options));
        EXPECT_EQ(clockText(r.secs, format, english), QLatin1String(r.english));
        // German writes its time with ":" and has no before- and after-noon words of its own.
        QString germanText = QString::fromLatin1(r.german);
        // AM and PM in the table are placeholders: the expected text takes the words from Qt's own
        // locale data, whatever they are there.
        germanText.replace(QLatin1String("AM"), german.amText());
        germanText.replace(QLatin1String("PM"), german.pmText());
        EXPECT_EQ(clockText(r.secs, format, german), germanText);
    }
}

TEST(ClockTextTest, TheLocalesTimeSeparator)
{
    ClockFormat format;
    format.read(QStringLiteral("date=0"));
    // Finnish writes "13.05.09".
    EXPECT_EQ(clockText(47109, format, QLocale(QLocale::Finnish, QLocale::Finland)),
              QStringLiteral("13.05.09"));
}

} // namespace
