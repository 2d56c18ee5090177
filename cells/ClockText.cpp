/*
 * Turns a count of seconds into a clock's date and time text, in the parts a ClockFormat asks for.
 * The format starts from its defaults and read() changes the flags that an option string names, so
 * read() comes before the call to clockText. The date is written first and the time after it; the
 * locale supplies the separator and the before- or after-noon text.
 */
#include "cells/ClockText.h"

#include "core/OptionStrings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// About 3 million years either way: far beyond any clock, well within the calendar's reach.
constexpr qint64 largestSeconds = Q_INT64_C(100000000000000);

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The character that the locale puts between hours and minutes.
QString timeSeparator(const QLocale &locale)
{
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    // The search starts at the hour letter so that a mark before it, such as the space in "AP
    // h:mm", is not taken. Letters and quotes are passed over: "HH'h'mm" holds nothing else and
    // falls back to ":".
    const qsizetype hour = pattern.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    for (qsizetype i = hour < 0 ? 0 : hour; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    }
    return QStringLiteral(":");
}

} // namespace

void ClockFormat::read(const QString &options)
{
    const auto flag = [&options](const char *key, bool &field) {
        bool present = false;
        const QString value = GetOptionValue(options, QLatin1String(key), &present);
        if (present)
            field = value == QLatin1String("1");
    };
    flag("secs", seconds);
    flag("24h", hours24);
    flag("date", date);
    flag("time", time);
    flag("US", monthFirst);
}

QString clockText(qint64 secs, const ClockFormat &format, const QLocale &locale)
{
    // Tested before the conversion, which counts in milliseconds: the largest count times 1000 is
    // 1e17 and still fits 64 bits.
    if (secs > largestSeconds || secs < -largestSeconds || !(format.date || format.time))
        return {};
    const QDateTime at = QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
    if (!at.isValid())
        return {};
    QString text;
    if (format.date) {
        const QDate day = at.date();
        const QString dd = twoDigits(day.day());
        const QString mm = twoDigits(day.month());
        const QString yyyy = QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
        text = (format.monthFirst ? mm + QLatin1Char('-') + dd : dd + QLatin1Char('-') + mm) +
               QLatin1Char('-') + yyyy;
    }
    if (format.time) {
        if (format.date)
            text += QStringLiteral("     ");
        const QTime time = at.time();
        const QString separator = timeSeparator(locale);
        if (format.hours24) {
            text += twoDigits(time.hour());
        } else {
            // Hours 0 and 12 both leave the remainder 0 and read 12; 13 reads 1.
            const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
            text += QString::number(hour12);
        }
        text += separator + twoDigits(time.minute());
        if (format.seconds)
            text += separator + twoDigits(time.second());
        if (!format.hours24)
            text += QLatin1Char(' ') + (time.hour() < 12 ? locale.amText() : locale.pmText());
    }
    return text;
}
