#pragma once

#include "core/TorvixConThread.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TorvixConnector;

// Turns the connection threads' events into the connector's events.
class TConListener : public TorvixConListener
{
public:
    TorvixConnector *parent = nullptr; // none: every event is ignored
    int saveEN = 0;                    // the first failed route's error number
    int saveSC = 0;                    // and its status code

    void onConnected(TorvixConThread *thread) override;
    void onConnectFailed(TorvixConThread *thread) override;
    void onDisconnected(TorvixConThread *thread) override;
    void onStatusUpdate(TorvixConThread *thread, const QString &text) override;
    void onRequestResponse(TorvixConThread *thread, TorvixRequest *request) override;
    void onRequestFailed(TorvixConThread *thread, TorvixRequest *request) override;
    void onLog(TorvixConThread *thread, const QString &text) override;
    void onSSLCertFailed(TorvixConThread *thread, TorvixRequest *request) override;
    void onCertificateChecked(TorvixConThread *thread, const CertificateCheck &check) override;

private:
    // Raises the connector's onRequestFailed; reportFollows when the thread will fail the
    // request once more.
    void reportFailure(TorvixConThread *thread, TorvixRequest *request, bool reportFollows);
};

// The controller's one entry to the gateway: races a persistent connection on
// the local route against one on the remote route, keeps the first that comes
// up, and sends each request over it or on a single-request thread. Main
// thread only; its events are raised on the main thread.
class TorvixConnector : public QObject
{
    Q_OBJECT
public:
    using TSProc = std::function<void(const QString &text)>;
    using TFProc = std::function<void(int error, int status, const QString &text)>;
    using TISProc = std::function<void(int status, const QString &text)>;
    using TRProc = std::function<void(TorvixRequest *req)>;
    using TNProc = std::function<void()>;
    // The result of a gateway certificate check for one account (alive during
    // the call, but perhaps no longer in the account list): MVC becomes
    // check.certificateId; adoptFingerprint asks to store check.hex as the
    // account's appcert and save; fetchFingerprint asks to fetch it.
    using TCProc =
        std::function<void(const TorvixSettings *account, const CertificateCheck &check)>;

    explicit TorvixConnector(QObject *owner = nullptr);
    ~TorvixConnector() override;

    QList<QPointer<TorvixConThread>> singleConnectors;
    QPointer<TorvixConThread> activeCon;
    QPointer<TorvixConThread> localCon;
    QPointer<TorvixConThread> remoteCon;
    TConListener Listener;
    int status = 5; // 5 created, 1 connecting, 2 connected, 4 disconnected
    bool local = true;

    // A line for the program's log, its route first ("local: ", "remote: ", "active: "): a
    // connection made, failed or ended, a request failed, or the connection's own line ("*"
    // first: a relay hash, an answer owed too long, a block too long).
    TSProc onLog;
    TFProc onConnectionFailed;
    TISProc onConnectionSucces;
    TSProc onConnectionDisconnected;
    TRProc onRequestFailed;
    TRProc onRequestSucces;
    TSProc onStatusData;
    TNProc onSSLFail;
    TCProc onCertificateChecked;

    void Connect();
    void Disconnect();
    void Reconnect();
    void CloseCon();
    void RequestEx(TorvixRequest *request, bool usePersistent, int route);
    void Request(TorvixRequest *request, bool usePersistent);
    void RequestS(TorvixRequest *request, const QString &host, int port, bool useRelay,
                  const QString &username, const QString &password, const QString &sharedKey,
                  const QString &certificate);
    void setBackground(bool background);
    // The account requests go to from now on. Shared with the account list, so a
    // settings reload or a deletion there never frees the record a request still uses.
    void setAccount(std::shared_ptr<TorvixSettings> account);
    const std::shared_ptr<TorvixSettings> &account() const { return m_account; }

private:
    friend class TConListener;

    TorvixConThread *makeThread(const QString &username, const QString &password,
                                const QString &sharedKey, const QString &certificate);
    // A thread with the current account's credentials and fingerprint.
    TorvixConThread *makeAccountThread();
    void startSingle(TorvixConThread *thread, TorvixRequest *request);
    void ReleaseConThread(TorvixConThread *thread);
    void forget(TorvixConThread *thread);
    void endSingle(TorvixConThread *thread);
    // Requests made while the connection was being made.
    void sendWaitingRequests();
    void failWaitingRequests(int errorNr);
    void failRequest(TorvixRequest *request, int errorNr);
    static void discardUnstarted(TorvixConThread *thread);
    // Raises onLog, naming the thread's role.
    void roleLog(TorvixConThread *thread, const QString &text);
    QString roleOf(TorvixConThread *thread) const;

    std::shared_ptr<TorvixSettings> m_account;
    QList<TorvixRequest *> m_waitingRequests;
};
