#pragma once

#include "core/GatewayCertificate.h"
#include "core/RelayRoute.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class GatewayFramer;
class PersistentPacing;
class TorvixConThread;
class TorvixConnectorSocket;
class TorvixRequest;
class TorvixSettings;

// The events of a connection thread, always called on the main thread.
class TorvixConListener
{
public:
    virtual ~TorvixConListener() = default;
    virtual void onConnected(TorvixConThread *thread) = 0;
    virtual void onConnectFailed(TorvixConThread *thread) = 0;
    virtual void onDisconnected(TorvixConThread *thread) = 0;
    virtual void onStatusUpdate(TorvixConThread *thread, const QString &text) = 0;
    virtual void onRequestResponse(TorvixConThread *thread, TorvixRequest *request) = 0;
    virtual void onRequestFailed(TorvixConThread *thread, TorvixRequest *request) = 0;
    virtual void onLog(TorvixConThread *thread, const QString &text) = 0;
    virtual void onSSLCertFailed(TorvixConThread *thread, TorvixRequest *request) = 0;
    // A gateway certificate was checked; the result belongs to thread->account.
    virtual void onCertificateChecked(TorvixConThread *thread, const CertificateCheck &check) = 0;
};

// The gateway's version from the last persistent start (2005000 when it gave
// none); 0 before the first persistent connection.
extern std::atomic<int> GatewayVersion;

// The worker behind every gateway exchange: one persistent connection (one
// route of the connector), or one single request. Configured on the main
// thread before it starts; every event reaches the main thread through the
// listener. The object deletes itself once a started run has ended and its
// events have been delivered.
class TorvixConThread : public QThread
{
    Q_OBJECT
public:
    explicit TorvixConThread(QObject *parent = nullptr);
    // Stops the run and waits for it to end.
    ~TorvixConThread() override;

    // Set on the main thread before the run starts.
    QString CertStr;
    QString Username, Password, SharedKey;
    QString Host;
    int Port = 2199;
    int manMVC = -1; // the validation code the user entered for this gateway
    bool useOCS = false;
    // Where a run through the relay gets its connection hash and the relay's address: the
    // account is read and its hash counted on the main thread (see RelayRoute.h), never by
    // the run itself.
    RelayRouteSource relayRoute;
    // The account the run is for, to tell whose a certificate check was; main thread only
    // (the run never touches the account, which the main thread may change meanwhile).
    std::weak_ptr<TorvixSettings> account;
    // Main thread only; none drops the events.
    TorvixConListener *Listener = nullptr;
    // The listener takes the run's log lines (each handed over while the run waits). Without
    // it the run makes none: a persistent connection's every poll answer would otherwise wake
    // the main thread for nothing.
    bool logged = false;

    std::atomic<bool> persist = false;
    std::atomic<bool> connected = false;
    std::atomic<bool> stopping = false;
    std::atomic<bool> inBackground = false;
    std::atomic<int> ErrorNr = 0;
    std::atomic<int> StatusCode = 0;
    TorvixRequest *singlerequest = nullptr; // not owned

    void startPersistant();
    void doPost(TorvixRequest *request);
    // Queues a request for the persistent connection; false when the run has
    // ended (or was abandoned) and will post nothing more.
    bool addPost(TorvixRequest *request);
    bool isConnected() const { return connected; }
    // Stops the run and closes the connection for good; main thread.
    void CloseCon();
    // Asks the run to end (QThread::requestInterruption) and ends its wait for bytes, so that
    // it ends now rather than when its next poll is due.
    void interrupt();
    // Takes back every request this thread still owes: answered but not yet
    // delivered, and not answered (queued or in flight). It reports none of
    // them later and takes no more.
    struct OwedRequests
    {
        QList<TorvixRequest *> answered;
        QList<TorvixRequest *> unanswered;
    };
    OwedRequests takeOwedRequests();
    bool wasStarted() const { return m_started; }

protected:
    void run() override;

private:
    bool connectRoute();
    void runSingle();
    void runPersistentLoop();
    bool pacePass(PersistentPacing &pacing, qint64 nowMs);
    bool takeBytes(GatewayFramer &framer, PersistentPacing &pacing, const QByteArray &bytes,
                   qint64 nowMs);
    bool takeReply(const QByteArray &block);
    void takeStatus(const QByteArray &block);
    void endRun();
    void failWithSocketResult();

    // Hand-overs to the main thread.
    void queueEvent(std::function<void(TorvixConListener *)> event);
    void handOver(std::function<void(TorvixConListener *)> event);
    void connectionEvent();
    void deliverResponses();
    void log(const QString &line);

    std::unique_ptr<TorvixConnectorSocket> con;
    QString statusString;
    QMutex statusStringMutex;
    // Requests of the persistent connection, guarded by m_requestsLock.
    QMutex m_requestsLock;
    QList<TorvixRequest *> SendList;
    TorvixRequest *m_inFlight = nullptr;
    QList<TorvixRequest *> DoneList;
    bool m_accepting = true;
    bool m_singleDelivered = false;
    bool m_started = false;
};
