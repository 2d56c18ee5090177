/*
 * Cuts keys and values out of the gateway's text answers by fixed character positions; a single
 * reply needs both of its line feeds, a batched one is read line by line.
 */
#include "gateway/StatusReplies.h"

#include <QStringList>

std::optional<StatusValue> parseSingleStatusReply(const QString &reply)
{
    const qsizetype firstBreak = reply.indexOf(QLatin1Char('\n'));
    if (firstBreak < 0)
        return std::nullopt;
    const QString line1 = reply.left(firstBreak);
    const qsizetype secondBreak = reply.indexOf(QLatin1Char('\n'), firstBreak + 1);
    if (secondBreak < 0)
        return std::nullopt;
    // The second line keeps its line feed, as the gateway's framing counts it.
    const QString line2 = reply.mid(firstBreak + 1, secondBreak - firstBreak);
    // 13 leaves at least one character of key behind the prefix, while 8 is the prefix and the
    // line feed, so an empty value is accepted.
    if (line1.size() < 13 || line2.size() < 8)
        return std::nullopt;
    return StatusValue{line1.mid(12), line2.mid(7, line2.size() - 8)};
}

QList<StatusValue> parseBatchedStatusReply(const QString &reply)
{
    QList<StatusValue> values;
    QString id;
    for (const QString &line : reply.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("id:"))) {
            id = line.mid(4);
        } else if (line.startsWith(QLatin1String("value:"))) {
            values.append({id, line.mid(7)});
            id.clear();
        }
    }
    return values;
}
