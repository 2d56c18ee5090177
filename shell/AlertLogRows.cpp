#include "shell/AlertLogRows.h"

QList<AlertLogRow> alertLogRows(const std::vector<AlertLogItem> &alerts)
{
    QList<AlertLogRow> rows;
    rows.append({clearLogTag, -1, QStringLiteral("Clear log"), {}, false});
    for (int i = int(alerts.size()) - 1; i >= 0; --i) {
        const AlertLogItem &alert = alerts[std::size_t(i)];
        rows.append({0, i, alert.Message, alert.When, alert.snapshot > 0});
    }
    return rows;
}
