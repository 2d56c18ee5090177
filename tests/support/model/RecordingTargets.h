#pragma once

#include "model/IKanzo.h"

#include <QObject>
#include <QStringList>

namespace orvixtest {

// An asker of reads that keeps every value it gets as "key=value #tag".
class RecordingValueTarget : public QObject
{
public:
    void deliverStatusValue(const QString &key, const QString &value, int tag)
    {
        received << QStringLiteral("%1=%2 #%3").arg(key, value).arg(tag);
    }
    IKanzo::ValueReply reply() { return valueReplyTo(this); }
    QStringList received;
};

// A view tree root that keeps the status texts it is handed and counts refreshes.
class RecordingLayout : public QObject
{
public:
    void processStatusData(const QString &text) { statusTexts << text; }
    void RefreshValues() { ++refreshes; }
    void RefreshImages() {}
    bool hasPages() const { return true; }
    void resetVisEnToAppOpen() { ++resets; }
    bool alertShowing() const { return alertUp; }
    QStringList statusTexts;
    bool alertUp = false;
    int refreshes = 0;
    int resets = 0;
};

} // namespace orvixtest
