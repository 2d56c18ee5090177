#pragma once

#include "core/HttpCallWire.h"
#include "core/OrvixConfig.h"
#include "core/SecureTransport.h"
#include "core/WorkerThread.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>

class THTTPcall;
struct RelayRoute;

// Raised on the main thread when a call succeeded.
using THTTPcallEvent = std::function<void(THTTPcall *Sender, int StatusCode, int HTTPCode,
                                          bool BodyText, const QString &Body)>;
// Raised on the main thread when a call failed (StatusCode below 1); a
// cancelled call raises nothing.
using THTTPcallFailedEvent = std::function<void(THTTPcall *Sender, int StatusCode, int HTTPCode)>;

// The worker of one HTTP call: one request (GET or POST) with Basic or one
// Digest answer, over TCP or TLS, straight or through the relay service.
// Everything but Disconnect() runs on the thread or before it starts; the
// call reads the results after it ended.
class THTTPcallThread : public WorkerThread
{
    Q_OBJECT
public:
    THTTPcallThread();
    ~THTTPcallThread() override;

    void SetAuth(const QString &user, const QString &password);
    void Connect(const QString &host, int port, const QString &target, bool https);
    // From any thread: stops the call; a blocked connect or read returns at once.
    void Disconnect();
    void requestStop() override { Disconnect(); }
    QString BuildDigestAuthorization(const QString &target, const QString &method,
                                     const QByteArray &body) const;

    QString hash; // the relay connection hash of this call
    QString username, password;
    QString authline; // the whole Digest challenge line once one arrived
    int ErrorNr = 0;  // the relay handshake's outcome
    int EC = 0;       // the relay hash fetch's error code
    std::atomic<bool> stop = false;
    bool Fhttps = false;
    std::atomic<bool> FActive = false;
    QString BasicAuthString;
    QString ClientURI;
    QList<QByteArray> FHeaders; // the reply head, status line first
    QString FHostname;
    int FPort = 80;
    bool useOCS = false;
    int StatusCode = HttpCallResult::Failed;
    int HTTPcode = 0;
    qint64 CLength = 0; // the size of the body read
    qint64 maxBodyBytes = OrvixConfig::get().httpMaxBodyBytes; // a larger body fails the call
    QByteArray BodyStream; // the body; empty when the reply had none
    QString postbody;
    QString method; // explicit method; empty: POST with a body, GET without
    QString ContentType;
    QString RedirectURI;

protected:
    void run() override;

private:
    enum { RepeatWithDigest = 0 };
    int attempt();
    int open();
    int openRelayTunnel(int timeoutMs);
    // The relay handshake on the open plain connection; 0 when joined.
    int OCSBeforeConnect(const RelayRoute &route, int timeoutMs);
    QByteArray requestBytes() const;
    int readReply();
    int readBody(const HttpReplyHead &head);

    SecureTransport m_transport;
};

// One HTTP request on its own worker thread. The owner sets post and the
// events, then calls Connect once; the outcome arrives on the main thread.
// Deleting the call cancels it; nothing is reported after that.
class THTTPcall : public QObject
{
    Q_OBJECT
public:
    // The call is a child of owner, so no late result can outlive it.
    explicit THTTPcall(QObject *owner = nullptr);
    ~THTTPcall() override;

    // The handler runs only while receiver lives; it may delete the call.
    void setOnFinished(QObject *receiver, THTTPcallEvent handler);
    void setOnFailed(QObject *receiver, THTTPcallFailedEvent handler);
    void clearEvents();

    void SetAuth(const QString &user, const QString &password);
    // url "http[s]://host[:port][/path]"; method empty = POST with post, else GET.
    void Connect(const QString &url, bool useRelay, const QString &method = QString());
    // Cancels the call: nothing is reported after it.
    void Disconnect();

    QObject *FOwner = nullptr;
    THTTPcallThread *Thread = nullptr;
    bool ThreadActive = false;
    QString URI;  // free for the caller
    QString post; // the form body; empty sends none
    QObject *Sender = nullptr;
    QByteArray BodyStream; // the body after success; empty when there was none
    QString ContentType;   // the reply's media type after success
    int sid = 0;
    // The largest body taken; set before Connect for less than http/maxBodyBytes.
    qint64 maxBodyBytes = OrvixConfig::get().httpMaxBodyBytes;

private:
    void makeThread();
    void start(const HttpUrl &url, bool useRelay, const QString &method);
    void HandleCallResult();
    void followRedirect();
    void reportSuccess();
    void reportFailure(int statusCode);

    QPointer<QObject> m_finishedReceiver;
    THTTPcallEvent m_onFinished;
    QPointer<QObject> m_failedReceiver;
    THTTPcallFailedEvent m_onFailed;
    HttpUrl m_url; // where the current thread goes
    int m_redirects = 0;
};
