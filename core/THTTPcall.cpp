/*
 * Runs an HTTP request on a worker thread and reports the outcome through the owner's handlers.
 * The call object copies its settings into the worker, starts it, and reads the results only after
 * the queued finished signal. The worker builds the request, opens the connection, writes and
 * reads the reply, and does all of it a second time when a Digest challenge arrives. A redirect
 * that may be followed replaces the finished worker with a new one, so a worker runs only once.
 */
#include "core/THTTPcall.h"
#include "core/OrvixConfig.h"
#include "core/RelayRoute.h"

#include <QDeadlineTimer>

namespace {

// An exact match: a reply of text/html counts as binary, and the handler then finds it in
// BodyStream, not in Body.
bool isTextType(const QString &mediaType)
{
    return mediaType == QLatin1String("text/plain") ||
           mediaType == QLatin1String("application/xml");
}

} // namespace

THTTPcallThread::THTTPcallThread()
{
    setObjectName(QStringLiteral("THTTPcall"));
}

THTTPcallThread::~THTTPcallThread()
{
    // Closing the transport ends blocked I/O, so the wait is short. The wait must come before the
    // members die, because run() still uses m_transport.
    Disconnect();
    wait();
}

void THTTPcallThread::SetAuth(const QString &user, const QString &password)
{
    username = user;
    this->password = password;
    // Sent with the first request already; once authline holds a challenge, requestBytes prefers
    // Digest.
    BasicAuthString = basicAuthString(user, password);
}

void THTTPcallThread::Connect(const QString &host, int port, const QString &target, bool https)
{
    // Clears an earlier stop, so this has to run before the thread starts, not after a
    // Disconnect() that should count.
    stop = false;
    Fhttps = https;
    FHostname = host;
    FPort = port;
    ClientURI = target;
}

void THTTPcallThread::Disconnect()
{
    // The flag is set before the close, so whoever is woken by the close already sees it.
    // HandleCallResult reads it too and then stays silent.
    stop = true;
    m_transport.close();
}

QString THTTPcallThread::BuildDigestAuthorization(const QString &target, const QString &method,
                                                  const QByteArray &body) const
{
    return digestAuthorizationLine(authline, username, password, method, target, body,
                                   digestCnonce(2));
}

void THTTPcallThread::run()
{
    FActive = true;
    int result = attempt();
    if (result == RepeatWithDigest) // a second challenge is refused by readReply
        result = attempt();
    StatusCode = result;
    FActive = false;
}

int THTTPcallThread::attempt()
{
    // If the repeat with Digest fails before its reply, the head of the challenge must not remain
    // here as if it were the answer.
    FHeaders.clear();
    if (FHostname.isEmpty())
        return HttpCallResult::NoHost;
    // Built before connecting, so a request that cannot be formed costs no connection.
    const QByteArray request = requestBytes();
    if (request.isEmpty())
        return HttpCallResult::NoHost;
    int result = open();
    if (result == HttpCallResult::Success) {
        result = m_transport.writeAll(request, OrvixConfig::get().httpReadTimeoutMs)
                     ? readReply()
                     : int(HttpCallResult::Failed);
    }
    m_transport.disconnect(); // no keep-alive: every attempt has its own connection
    return result;
}

int THTTPcallThread::open()
{
    const int timeoutMs = OrvixConfig::get().httpConnectTimeoutMs;
    // Checked before the cast to quint16, which would quietly turn 65616 into port 80. The relay
    // path needs the range as well, since it passes FPort on.
    if (FPort < 1 || FPort > 0xFFFF)
        return HttpCallResult::ConnectFailed;
    if (useOCS) {
        const int result = openRelayTunnel(timeoutMs);
        if (result != HttpCallResult::Success)
            return result;
    } else if (!m_transport.connectTcp(FHostname, quint16(FPort), timeoutMs)) {
        return HttpCallResult::ConnectFailed;
    }
    if (!Fhttps)
        return HttpCallResult::Success;
    // Through the relay too, TLS runs end to end with the host, named by the URL.
    TlsOptions options;
    options.mode = TlsOptions::Mode::SystemCas;
    options.hostName = FHostname;
    options.caFile = httpCallCaFile(FHostname, FPort, OrvixConfig::get());
    return m_transport.startTls(options, timeoutMs) ? int(HttpCallResult::Success)
                                                    : int(HttpCallResult::ConnectFailed);
}

int THTTPcallThread::openRelayTunnel(int timeoutMs)
{
    const RelayRoute route = currentRelayRoute(stop);
    // Kept on the worker even when the fetch failed, so that the code stays readable after the
    // call.
    EC = route.code;
    hash = route.hash;
    if (EC != 0)
        return HttpCallResult::Failed;
    ErrorNr = 0;
    if (route.relayPort < 1 || route.relayPort > 0xFFFF ||
        !m_transport.connectTcp(route.relayHost, quint16(route.relayPort), timeoutMs))
        return HttpCallResult::ConnectFailed;
    ErrorNr = OCSBeforeConnect(route, timeoutMs);
    // A stop that arrives during the handshake counts as a failure even when the handshake itself
    // returned 0.
    if (ErrorNr != 0 || stop) {
        m_transport.disconnect();
        return HttpCallResult::ConnectFailed;
    }
    return HttpCallResult::Success;
}

int THTTPcallThread::OCSBeforeConnect(const RelayRoute &route, int timeoutMs)
{
    // The relay joins us to the URL's host and port behind the gateway.
    return joinThroughRelay(m_transport, route, FHostname, FPort, stop, timeoutMs);
}

QByteArray THTTPcallThread::requestBytes() const
{
    HttpCallRequest request;
    // The body comes first because the method may depend on it: with no explicit method, a body
    // makes the request a POST. The Digest answer below is computed from both, so it has to follow
    // them.
    request.body = postbody.toUtf8();
    request.method = httpCallMethod(method, !request.body.isEmpty());
    request.target = ClientURI;
    request.host = FHostname;
    if (!authline.isEmpty())
        request.authorization = BuildDigestAuthorization(ClientURI, request.method, request.body);
    else if (!BasicAuthString.isEmpty())
        request.authorization = QStringLiteral("Authorization: Basic ") + BasicAuthString;
    return httpCallRequestBytes(request);
}

int THTTPcallThread::readReply()
{
    if (!readHttpReplyHead(m_transport, FHeaders,
                           QDeadlineTimer(OrvixConfig::get().httpReadTimeoutMs)))
        return HttpCallResult::Failed;
    const HttpReplyHead head = parseHttpReplyHead(FHeaders);
    // Stored before the checks, so a failure report carries the code as well.
    HTTPcode = head.status;
    if (!head.valid)
        return HttpCallResult::Failed;
    switch (httpReplyStep(head, !authline.isEmpty())) {
    case HttpReplyStep::Redirect:
        RedirectURI = head.location;
        return HttpCallResult::Redirect;
    case HttpReplyStep::AnswerDigest:
        // Keeping the challenge does two things: the next requestBytes() answers it, and the next
        // httpReplyStep() is told that one was already answered.
        authline = head.digestChallenge;
        return RepeatWithDigest;
    case HttpReplyStep::Refused:
        return HttpCallResult::BadStatus;
    case HttpReplyStep::ReadBody:
        break;
    }
    ContentType = head.mediaType;
    return readBody(head);
}

int THTTPcallThread::readBody(const HttpReplyHead &head)
{
    QByteArray body;
    const QDeadlineTimer deadline(OrvixConfig::get().httpReadTimeoutMs);
    // The body is read into a local and published only on success, so a body that broke off never
    // shows up in BodyStream.
    if (const QString error = readHttpBody(m_transport, head, maxBodyBytes, deadline, body);
        !error.isEmpty())
        return HttpCallResult::BodyFailed;
    BodyStream = body;
    CLength = body.size();
    return HttpCallResult::Success;
}

THTTPcall::THTTPcall(QObject *owner)
    : QObject(owner)
    , FOwner(owner)
{
    makeThread();
}

THTTPcall::~THTTPcall()
{
    if (Thread)
        Thread->release();
}

void THTTPcall::makeThread()
{
    Thread = new THTTPcallThread;
    // The signal is raised on the worker thread; the queued connection moves the handling to this
    // object's thread, and Qt drops it if the call is deleted first.
    connect(Thread, &QThread::finished, this, &THTTPcall::HandleCallResult, Qt::QueuedConnection);
    ThreadActive = true;
}

void THTTPcall::setOnFinished(QObject *receiver, THTTPcallEvent handler)
{
    m_finishedReceiver = receiver;
    m_onFinished = receiver ? std::move(handler) : THTTPcallEvent();
}

void THTTPcall::setOnFailed(QObject *receiver, THTTPcallFailedEvent handler)
{
    m_failedReceiver = receiver;
    m_onFailed = receiver ? std::move(handler) : THTTPcallFailedEvent();
}

void THTTPcall::clearEvents()
{
    setOnFinished(nullptr, {});
    setOnFailed(nullptr, {});
}

void THTTPcall::SetAuth(const QString &user, const QString &password)
{
    Thread->SetAuth(user, password);
}

void THTTPcall::Connect(const QString &url, bool useRelay, const QString &method)
{
    // A finished worker stays in place, so a second Connect is ignored even after the outcome was
    // reported.
    if (Thread->isRunning() || Thread->isFinished())
        return; // one request per call
    start(splitHttpUrl(url), useRelay, method);
}

void THTTPcall::start(const HttpUrl &url, bool useRelay, const QString &method)
{
    m_url = url;
    // The worker reads these plain fields without a lock, so they must all be set before
    // Thread->start().
    Thread->postbody = post;
    Thread->useOCS = useRelay;
    Thread->method = method;
    Thread->maxBodyBytes = maxBodyBytes;
    Thread->Connect(m_url.host, m_url.port, m_url.target, m_url.https);
    Thread->start();
}

void THTTPcall::Disconnect()
{
    if (Thread && ThreadActive)
        Thread->Disconnect();
}

void THTTPcall::HandleCallResult()
{
    ThreadActive = false;
    // This also discards a success whose signal was still queued when Disconnect() came.
    if (Thread->stop)
        return; // cancelled: the owner knows
    switch (Thread->StatusCode) {
    case HttpCallResult::Success:
        reportSuccess();
        return;
    case HttpCallResult::Redirect:
        followRedirect();
        return;
    default:
        reportFailure(Thread->StatusCode);
    }
}

void THTTPcall::followRedirect()
{
    // Resolved against m_url, the address just fetched, not the one first given to Connect.
    const HttpUrl next = httpRedirectTarget(m_url, Thread->RedirectURI);
    if (!mayFollowHttpRedirect(m_url, next, !post.isEmpty(), m_redirects)) {
        reportFailure(HttpCallResult::Redirect);
        return;
    }
    ++m_redirects;
    // Read before release(), after which the old worker must not be touched. start() copies post
    // and maxBodyBytes again from the call.
    const bool useRelay = Thread->useOCS;
    const QString method = Thread->method;
    Thread->release();
    makeThread();
    start(next, useRelay, method);
}

void THTTPcall::reportSuccess()
{
    ContentType = Thread->ContentType;
    BodyStream = Thread->BodyStream;
    // For 12 bytes of text/plain the handler gets bodyText true and the decoded string; for an
    // image it gets false and an empty Body.
    const bool bodyText = isTextType(ContentType) && Thread->CLength > 0;
    const QString body = bodyText ? QString::fromUtf8(BodyStream) : QString();
    // A copy: the handler may delete the call.
    const THTTPcallEvent handler = m_onFinished;
    if (handler && m_finishedReceiver)
        handler(this, Thread->StatusCode, Thread->HTTPcode, bodyText, body);
}

void THTTPcall::reportFailure(int statusCode)
{
    const THTTPcallFailedEvent handler = m_onFailed;
    if (handler && m_failedReceiver)
        handler(this, statusCode, Thread->HTTPcode);
}
