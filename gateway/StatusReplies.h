#pragma once

#include <QList>
#include <QString>
#include <optional>

// Parsers of the gateway's answers to status reads.

struct StatusValue
{
    QString key;
    QString value;
    bool operator==(const StatusValue &) const = default;
};

// A single read's answer: a first line of 12 characters of prefix and the key, a
// second line of 7 characters of prefix and the value. Nothing when it is shorter.
std::optional<StatusValue> parseSingleStatusReply(const QString &reply);

// A batched read's answer: "id:" and "value:" lines; every "value:" line gives the
// pair with the id seen last (empty when none), and starts a new pair.
QList<StatusValue> parseBatchedStatusReply(const QString &reply);
