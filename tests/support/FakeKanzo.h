#pragma once

#include "core/TorvixSettings.h"
#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/ImageIndex.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <utility>
#include <vector>

namespace orvixtest {

// Records what pages and cells ask of the controller and of the main window, in one list
// so that a test sees writes and navigation in their order, and installs itself as the
// process-wide controller and main window while it lives.
class FakeKanzo : public IKanzo, public IMainWindow
{
public:
    struct Read
    {
        QString statusgroup;
        QPointer<QObject> target;
        int tag;
        ValueReply value = {}; // of a status read or an energy element
    };
    struct Write
    {
        QString group, eis, value;
    };
    struct CidWrite
    {
        QString value;
        quint64 cid;
        int valuetype;
    };

    FakeKanzo()
    {
        setKanzo(this);
        setMainWindow(this);
    }
    ~FakeKanzo() override
    {
        setKanzo(nullptr);
        setMainWindow(nullptr);
    }

    void getValueForGroup(const QString &statusgroup, ValueReply value, int tag) override
    {
        reads.append({statusgroup, value.asker(), tag, value});
    }
    void setValueForGroup(const QString &group, const QString &eis, const QString &value,
                          QObject *) override
    {
        writes.append({group, eis, value});
    }
    void getStatistics(int sid, TextReply samples) override { statistics.append({sid, samples}); }
    void getSonosImage(const QString &urls, BytesReply art) override
    {
        sonosImages.append({urls, art.asker(), 0});
        sonosArt.append(art);
        imageRequester = art.asker();
    }
    void setSonosImageRequester(QObject *requester) override { imageRequester = requester; }
    QObject *sonosImageRequester() const override { return imageRequester; }
    void setValueForCID(const QString &value, quint64 cid, int valuetype, QObject *) override
    {
        cidWrites.append({value, cid, valuetype});
    }
    void getSEMjson(ValueReply element, quint64 sid) override
    {
        semReads.append({QString::number(sid), element.asker(), 0, element});
    }
    void getSEMelements(TextReply elements) override
    {
        semReads.append({QStringLiteral("0"), elements.asker(), 0});
    }
    void getSEMhtml(TextReply html, bool combinedfases, int phase, int chart) override
    {
        calls << QStringLiteral("getSEMhtml %1 %2 %3").arg(combinedfases).arg(phase).arg(chart);
        semChartTarget = html.asker();
    }
    void execOnSEM(ValueReply element, quint64 sid, const QString &command) override
    {
        semCommands.append(
            {QString::number(sid) + QLatin1Char(' ') + command, element.asker(), 0, element});
    }
    void getLocalImage(const TImageInfo &Item) override { imageRequests.append(Item); }
    void initMultiSend() override { calls << "initMultiSend"; }
    void doMultiSend() override { calls << "doMultiSend"; }
    void initMultiRequest() override
    {
        calls << "initMultiRequest";
        batchOpen = true;
        readsBeforeBatch = reads.size();
    }
    void doMultiRequest() override
    {
        calls << "doMultiRequest";
        batchOpen = false;
        SettleNotice batch = std::exchange(openBatch, {});
        // A batch without reads sends nothing, and is done with at once.
        if (reads.size() > readsBeforeBatch)
            sentBatches.push_back(std::move(batch));
    }
    void whenBatchSettles(AskerReply<> settled) override
    {
        if (batchOpen)
            openBatch.add(std::move(settled));
        else
            settled.deliver();
    }
    // The gateway is done with every batch sent so far.
    void settleBatches() { sentBatches.clear(); }
    void RemoveAllSenders(QObject *) override { calls << "RemoveAllSenders"; }
    void UserAction() override { calls << "UserAction"; }
    void GotoAccount(int index) override { calls << QStringLiteral("GotoAccount %1").arg(index); }
    void GotoMenu(int code) override { calls << QStringLiteral("GotoMenu %1").arg(code); }
    void GotoPageNr(int pageNr) override { calls << QStringLiteral("GotoPageNr %1").arg(pageNr); }
    void learnScene(int sceneID) override { calls << QStringLiteral("learnScene %1").arg(sceneID); }
    void resetVisiblePageComponents() override { calls << "resetVisiblePageComponents"; }
    int currentAccountNr() const override { return accountNr; }
    int demoNumber() const override { return demo; }
    TorvixSettings *currentAccount() override
    {
        return accountNr >= 0 && accountNr < accounts.size() ? &accounts[accountNr] : nullptr;
    }
    void saveSettings() override { calls << "saveSettings"; }
    void rescaleLayout() override { calls << "rescaleLayout"; }
    void updateStatusIcon() override { calls << "updateStatusIcon"; }
    bool multiGetStarted() const override { return batchOpen; }
    bool isConnected() const override { return connected; }
    bool onLocalRoute() const override { return localRoute; }
    IStatusIconHeader *currentStatusIconHeader() const override { return statusHeader; }
    void setStatusIconHeader(IStatusIconHeader *header) override { statusHeader = header; }
    TorvixAlerts *alertDefinitions() override { return alerts; }
    void alertShown() override { calls << "alertShown"; }
    void getSnapShot(int snapshot, int snapdevice, PictureReply picture) override
    {
        snapshots.append(
            {QStringLiteral("%1 %2").arg(snapshot).arg(snapdevice), picture.asker(), 0});
    }
    void PageOpened(int p) override { calls << QStringLiteral("PageOpened %1").arg(p); }

    // "group type value" of every group write.
    QStringList writeLines() const
    {
        QStringList lines;
        for (const Write &w : writes)
            lines << w.group + QLatin1Char(' ') + w.eis + QLatin1Char(' ') + w.value;
        return lines;
    }
    // The group writes, then the other calls but the user's activity.
    QStringList sentLines() const
    {
        QStringList lines = writeLines();
        for (const QString &call : calls) {
            if (call != QLatin1String("UserAction"))
                lines << call;
        }
        return lines;
    }

    // The reads as "<status key>#<tag>", in the order they were asked.
    QStringList readsAsText() const
    {
        QStringList text;
        for (const Read &read : reads)
            text << read.statusgroup + '#' + QString::number(read.tag);
        return text;
    }

    QList<Read> reads;
    QList<Read> semReads;    // element id as statusgroup
    QList<Read> semCommands; // "id command" as statusgroup
    QList<Write> writes;
    QList<CidWrite> cidWrites;
    struct StatisticsRead
    {
        int sid;
        TextReply samples;
    };
    QList<StatisticsRead> statistics;
    QStringList calls;
    QList<TorvixSettings> accounts;
    IStatusIconHeader *statusHeader = nullptr;
    QList<TImageInfo> imageRequests;
    QList<Read> snapshots;      // "snapshot device" as statusgroup
    QList<Read> sonosImages;    // the art's address as statusgroup
    QList<BytesReply> sonosArt; // each art request's reply, in the same order
    QPointer<QObject> imageRequester;
    int accountNr = 0;
    int demo = 0;
    bool batchOpen = false;
    qsizetype readsBeforeBatch = 0;
    SettleNotice openBatch;                // told when the batch open now settles
    std::vector<SettleNotice> sentBatches; // of the batches sent and not settled yet
    bool connected = false;
    bool localRoute = true;
    QPointer<QObject> semChartTarget;
    TorvixAlerts *alerts = nullptr;
};

} // namespace orvixtest
