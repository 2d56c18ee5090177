#pragma once

#include "gateway/ILayoutRoot.h"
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
class RecordingLayout : public QObject, public ILayoutRoot
{
public:
    void processStatusData(const QString &text) override { statusTexts << text; }
    void RefreshValues() override { ++refreshes; }
    void RefreshImages() override {}
    void GotoPageNr(int) override {}
    void iconsVisibilityUpdate() override {}
    bool hasPages() const override { return true; }
    void resetVisEnToAppOpen() override { ++resets; }
    bool alertShowing() const override { return alertUp; }
    QStringList statusTexts;
    bool alertUp = false;
    int refreshes = 0;
    int resets = 0;
};

} // namespace orvixtest
