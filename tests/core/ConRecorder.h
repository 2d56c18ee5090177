/*
 * Gives connection tests a request builder and a listener that turns callbacks into texts they can
 * search or compare. Events go through note(), log lines straight into their own list, and both
 * paths run checkThread(). A single callback on a wrong thread therefore marks the whole
 * recording.
 */
#pragma once

#include "core/TorvixConThread.h"
#include "core/TorvixRequest.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <memory>

namespace orvixtest {

// A gateway request as the controller would make it.
inline std::unique_ptr<TorvixRequest> gatewayRequest(const QString &path,
                                                     const QStringList &body = {})
{
    auto request = std::make_unique<TorvixRequest>();
    request->postcom = path;
    request->postver = 2;
    request->postbody = body;
    return request;
}

// Records a connection thread's events as short texts, and checks that each
// arrives on the main thread.
class ConRecorder : public TorvixConListener
{
public:
    QStringList events;
    QList<CertificateCheck> checks;
    // Kept apart from events, so that log output does not disturb a comparison of the event order.
    QStringList logLines;
    // Nothing here resets it, so a test can look once at the end.
    bool offMainThread = false;

    // Compares whole texts: a failed request is found only with its path and error number, as in
    // "failed /x 5".
    bool saw(const QString &event) const { return events.contains(event); }

    void onConnected(TorvixConThread *) override { note(QStringLiteral("connected")); }
    void onConnectFailed(TorvixConThread *thread) override
    {
        note(QStringLiteral("connect failed %1").arg(thread->ErrorNr));
    }
    void onDisconnected(TorvixConThread *) override { note(QStringLiteral("disconnected")); }
    void onStatusUpdate(TorvixConThread *, const QString &text) override
    {
        note(QStringLiteral("status ") + text);
    }
    void onRequestResponse(TorvixConThread *, TorvixRequest *request) override
    {
        note(QStringLiteral("response ") + request->postcom);
    }
    void onRequestFailed(TorvixConThread *, TorvixRequest *request) override
    {
        note(QStringLiteral("failed %1 %2").arg(request->postcom).arg(request->ErrorNr));
    }
    void onLog(TorvixConThread *, const QString &line) override
    {
        checkThread();
        logLines << line;
    }
    void onSSLCertFailed(TorvixConThread *, TorvixRequest *) override
    {
        note(QStringLiteral("certificate failed"));
    }
    void onCertificateChecked(TorvixConThread *, const CertificateCheck &check) override
    {
        // Stored before the event is noted, so whoever sees the event also finds its check.
        checks << check;
        note(QStringLiteral("certificate checked"));
    }

private:
    void note(const QString &event)
    {
        checkThread();
        events << event;
    }
    void checkThread()
    {
        // Needs an existing QCoreApplication, whose thread counts as the main thread.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offMainThread = true;
    }
};

} // namespace orvixtest
