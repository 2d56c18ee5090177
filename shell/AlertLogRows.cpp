/*
 * Turns the delivered alerts into list rows below a leading row that clears the log. Each row
 * keeps its alert's index, which leads back to the delivered list although the order is reversed.
 */
#include "shell/AlertLogRows.h"

#include <QDateTime>
#include <QLocale>

QString alertWhenText(const QString &when, const QLocale &locale)
{
    const QDateTime moment = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment.isValid() ? locale.toString(moment, QLocale::ShortFormat) : when;
}

QList<AlertLogRow> alertLogRows(const std::vector<AlertLogItem> &alerts, const QLocale &locale)
{
    QList<AlertLogRow> rows;
    rows.append({clearLogTag, -1, QStringLiteral("Clear log"), {}, false});
    // The index is signed so that it can pass below 0 and end the loop; an empty list starts at -1
    // and adds nothing.
    for (int i = int(alerts.size()) - 1; i >= 0; --i) {
        const AlertLogItem &alert = alerts[std::size_t(i)];
        rows.append({0, i, alert.Message, alertWhenText(alert.When, locale), alert.snapshot > 0});
    }
    return rows;
}
