#include "core/TorvixConThread.h"

#include "core/GatewayFramer.h"
#include "core/GatewayWire.h"
#include "core/MainThreadHandOver.h"
#include "core/OrvixConfig.h"
#include "core/PersistentPacing.h"
#include "core/ProgramClock.h"
#include "core/TorvixConnectorSocket.h"
#include "core/TorvixRequest.h"

#include <exception>
#include <optional>

std::atomic<int> GatewayVersion = 0;

namespace {

// How long a connection in the background stays idle before it polls.
constexpr qint64 backgroundIdleMs = 500;

// A run ended on a result of its own (or was stopped); unwinds to the end.
struct RunEnded
{
};

// A request's path, version and body as sent on the persistent connection.
struct OutgoingPost
{
    QString path;
    int version = 0;
    int subVersion = -1;
    QStringList body;
};

const QStringList *bodyLinesOf(const TorvixRequest &request)
{
    // An empty body is sent as "no list": one empty body line.
    return request.postbody.isEmpty() ? nullptr : &request.postbody;
}

} // namespace

TorvixConThread::TorvixConThread(QObject *parent)
    : QThread(parent)
    , con(std::make_unique<TorvixConnectorSocket>())
{
    // Events queued by the run are delivered before this, so deleting here is safe.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    con->rendezvous = [this] {
        runOnMainThreadAndWait(
            this, [] {}, stopping);
    };
    con->certificateChecked = [this](const CertificateCheck &check) {
        queueEvent([this, check](TorvixConListener *listener) {
            listener->onCertificateChecked(this, check);
        });
    };
}

TorvixConThread::~TorvixConThread()
{
    CloseCon();
    wait();
}

void TorvixConThread::startPersistant()
{
    persist = true;
    setObjectName(QStringLiteral("orvix gateway ") + Host);
    m_started = true;
    start();
}

void TorvixConThread::doPost(TorvixRequest *request)
{
    persist = false;
    singlerequest = request;
    setObjectName(QStringLiteral("orvix request ") + (request ? request->postcom : QString()));
    m_started = true;
    start();
}

bool TorvixConThread::addPost(TorvixRequest *request)
{
    {
        QMutexLocker lock(&m_requestsLock);
        if (!m_accepting)
            return false;
        SendList.append(request);
    }
    // An idle connection posts it now instead of at the end of its wait.
    con->wakeRead();
    return true;
}

void TorvixConThread::CloseCon()
{
    stopping = true;
    con->CloseCon();
}

void TorvixConThread::interrupt()
{
    requestInterruption();
    con->wakeRead();
}

TorvixConThread::OwedRequests TorvixConThread::takeOwedRequests()
{
    QMutexLocker lock(&m_requestsLock);
    m_accepting = false;
    OwedRequests owed;
    owed.answered.swap(DoneList);
    if (m_inFlight)
        owed.unanswered.append(std::exchange(m_inFlight, nullptr));
    owed.unanswered += SendList;
    SendList.clear();
    return owed;
}

// ---- hand-overs ----------------------------------------------------------

void TorvixConThread::queueEvent(std::function<void(TorvixConListener *)> event)
{
    QMetaObject::invokeMethod(
        this,
        [this, event = std::move(event)] {
            if (Listener)
                event(Listener);
        },
        Qt::QueuedConnection);
}

void TorvixConThread::handOver(std::function<void(TorvixConListener *)> event)
{
    runOnMainThreadAndWait(
        this,
        [this, event = std::move(event)] {
            if (Listener)
                event(Listener);
        },
        stopping);
}

void TorvixConThread::connectionEvent()
{
    if (!Listener)
        return;
    if (GatewayResult::isConnectFailure(ErrorNr))
        Listener->onConnectFailed(this);
    else if (connected)
        Listener->onConnected(this);
    else
        Listener->onDisconnected(this);
}

void TorvixConThread::deliverResponses()
{
    if (!Listener)
        return;
    if (singlerequest) {
        if (!m_singleDelivered) {
            m_singleDelivered = true;
            Listener->onRequestResponse(this, singlerequest);
        }
        return;
    }
    // Answered requests are delivered even when the connection has just
    // ended: their answers are complete.
    for (;;) {
        TorvixRequest *request = nullptr;
        {
            QMutexLocker lock(&m_requestsLock);
            if (DoneList.isEmpty())
                return;
            request = DoneList.takeFirst();
        }
        Listener->onRequestResponse(this, request);
        if (!Listener)
            return;
    }
}

void TorvixConThread::log(const QString &line)
{
    if (!logged)
        return;
    handOver([this, line](TorvixConListener *listener) {
        listener->onLog(this, QStringLiteral("*") + line);
    });
}

// ---- the run -------------------------------------------------------------

void TorvixConThread::run()
{
    try {
        if (!stopping) {
            con->Host = Host;
            con->Port = Port;
            con->FxUsername = Username;
            con->FxPassword = Password;
            con->FxSharedKey = SharedKey;
            if (!CertStr.isEmpty())
                con->CertStr = CertStr;
            con->manMVC = manMVC;
            if (connectRoute()) {
                if (persist)
                    runPersistentLoop();
                else
                    runSingle();
            }
        }
    } catch (const RunEnded &) {
    } catch (const std::exception &) {
        ErrorNr = GatewayResult::Unexpected;
        StatusCode = -1;
    }
    if (!stopping)
        endRun();
}

// Connects through the relay, or straight for a persistent run. False when
// the run goes to its end (the result is set).
bool TorvixConThread::connectRoute()
{
    if (useOCS) {
        const RelayRoute route = relayRoute ? relayRoute(stopping) : RelayRoute();
        if (stopping)
            throw RunEnded();
        if (route.code != 0) {
            log(QStringLiteral("Hash failed: ") + QString::number(route.code));
            ErrorNr = GatewayResult::RelayHashFailed;
            StatusCode = route.code;
            return false;
        }
        log(QStringLiteral("New hash: "));
        con->Host = route.relayHost;
        con->Port = route.relayPort;
        con->OCSdevID = route.deviceNumber;
        con->cliID = route.clientId;
        if (!con->ConnectOCS(route.hash, persist)) {
            if (stopping)
                throw RunEnded();
            failWithSocketResult();
            return false;
        }
        return !stopping;
    }
    if (!persist)
        return true; // the single request connects in its own steps
    if (stopping || !con->ConnectPersistant()) {
        if (stopping)
            throw RunEnded();
        if (con->sslfail)
            handOver(
                [this](TorvixConListener *listener) { listener->onSSLCertFailed(this, nullptr); });
        failWithSocketResult();
        return false;
    }
    return true;
}

void TorvixConThread::failWithSocketResult()
{
    ErrorNr = con->ErrorNr;
    StatusCode = con->FStatusCode;
}

void TorvixConThread::runSingle()
{
    TorvixRequest *request = singlerequest;
    if (!request) {
        ErrorNr = GatewayResult::NoRequest;
        StatusCode = -1;
        return;
    }
    request->ErrorNr = 0;
    if (!useOCS && !con->ConnectSSL()) {
        if (con->sslfail)
            handOver([this](TorvixConListener *listener) {
                listener->onSSLCertFailed(this, singlerequest);
            });
        failWithSocketResult();
        return;
    }
    connected = true;
    queueEvent([this](TorvixConListener *) { connectionEvent(); });
    if (!con->POST(request->postcom, request->postver, request->postsubver,
                   bodyLinesOf(*request))) {
        failWithSocketResult();
        return;
    }
    StatusCode = con->FStatusCode;
    // Pictures and other bytes carry their status too: the controller takes only
    // a 2xx reply, and only a 200 as a picture.
    request->statusCode = StatusCode;
    if (con->FContentType.contains(QLatin1String("text"))) {
        const std::optional<QString> body = con->readCompleteBufferUTF8();
        if (!body)
            throw std::runtime_error("reply body incomplete");
        request->requestResultString = *body;
    } else {
        const std::optional<QByteArray> body = con->readBuffer();
        if (!body)
            throw std::runtime_error("reply body incomplete");
        request->requestData = *body;
    }
    queueEvent([this](TorvixConListener *) { deliverResponses(); });
}

void TorvixConThread::runPersistentLoop()
{
    GatewayVersion = con->firmwareversion;
    connected = true;
    queueEvent([this](TorvixConListener *) { connectionEvent(); });

    PersistentPacing pacing(realSteadyMs());
    GatewayFramer framer(OrvixConfig::get().maxBlockBytes);
    const qint64 replyTimeout = OrvixConfig::get().replyTimeoutMs;
    while (connected && !isInterruptionRequested()) {
        if (!pacePass(pacing, realSteadyMs()))
            break;
        QByteArray bytes;
        // Waiting here, not sleeping: arriving bytes and a queued request end the wait, and
        // it lasts until the next poll is due (in the background polls come every 500 ms).
        const qint64 idleMs = inBackground ? backgroundIdleMs : PersistentPacing::IdleBeforePollMs;
        if (!con->readArrived(bytes, int(pacing.quietMs(realSteadyMs(), idleMs, replyTimeout))))
            break;
        if (stopping)
            throw RunEnded();
        if (!bytes.isEmpty() && !takeBytes(framer, pacing, bytes, realSteadyMs()))
            break;
        if (pacing.overdue(realSteadyMs(), replyTimeout)) {
            log(QStringLiteral("The gateway owes an answer for too long"));
            break;
        }
    }
    if (stopping)
        throw RunEnded();
    connected = false;
}

// Posts the next request or polls when the gateway is ready for it.
bool TorvixConThread::pacePass(PersistentPacing &pacing, qint64 nowMs)
{
    bool waiting = false;
    {
        QMutexLocker lock(&m_requestsLock);
        waiting = !SendList.isEmpty();
    }
    switch (pacing.next(nowMs, waiting)) {
    case PersistentPacing::Action::Post: {
        // What goes out is copied under the lock: once a disconnect has taken the
        // request back, the controller may free it while it is being written.
        std::optional<OutgoingPost> post;
        {
            QMutexLocker lock(&m_requestsLock);
            if (!SendList.isEmpty()) {
                m_inFlight = SendList.takeFirst();
                post = OutgoingPost{m_inFlight->postcom, m_inFlight->postver,
                                    m_inFlight->postsubver, m_inFlight->postbody};
            }
        }
        return !post || con->POST(post->path, post->version, post->subVersion,
                                  post->body.isEmpty() ? nullptr : &post->body);
    }
    case PersistentPacing::Action::Poll:
        return con->writeln(QStringLiteral("*"));
    case PersistentPacing::Action::Wait:
        return true;
    }
    return true;
}

bool TorvixConThread::takeBytes(GatewayFramer &framer, PersistentPacing &pacing,
                                const QByteArray &bytes, qint64 nowMs)
{
    pacing.bytesArrived(nowMs);
    const QList<GatewayFramer::Event> events = framer.feed(bytes);
    if (framer.overflowed()) {
        log(QStringLiteral("The gateway sent more than %1 bytes without ending the block "
                           "(gateway/maxBlockBytes); the connection is dropped")
                .arg(framer.maxBlockBytes()));
        return false;
    }
    for (const GatewayFramer::Event &event : events) {
        if (event.kind == GatewayFramer::Event::Ready) {
            pacing.readySignalled(nowMs);
            continue;
        }
        switch (pacing.blockArrived(event.block, nowMs)) {
        case PersistentPacing::BlockKind::Status:
            takeStatus(event.block.mid(1));
            break;
        case PersistentPacing::BlockKind::Reply:
            if (!takeReply(event.block))
                return false;
            break;
        case PersistentPacing::BlockKind::Stray:
            break;
        }
    }
    return true;
}

void TorvixConThread::takeStatus(const QByteArray &block)
{
    // Most polls are answered without a status line: nothing for the pages then.
    if (block.trimmed().isEmpty())
        return;
    {
        QMutexLocker lock(&statusStringMutex);
        appendStatusBlock(statusString, QString::fromUtf8(block));
    }
    queueEvent([this](TorvixConListener *listener) {
        QString text;
        {
            QMutexLocker lock(&statusStringMutex);
            text.swap(statusString);
        }
        if (!text.isEmpty()) // an earlier event took it along
            listener->onStatusUpdate(this, text);
    });
}

// The reply of the request in flight. False when the block is garbled.
bool TorvixConThread::takeReply(const QByteArray &block)
{
    PersistentReply reply;
    if (!parsePersistentReply(QString::fromUtf8(block), reply)) {
        ErrorNr = GatewayResult::Unexpected;
        StatusCode = -1;
        return false;
    }
    TorvixRequest *unanswered = nullptr;
    bool answered = false;
    {
        QMutexLocker lock(&m_requestsLock);
        TorvixRequest *request = std::exchange(m_inFlight, nullptr);
        if (request && reply.statusCode && reply.body) {
            request->statusCode = *reply.statusCode;
            request->contentType = 1;
            request->requestResultString = *reply.body;
            request->simuPlayback = reply.simuPlayback;
            DoneList.append(request);
            answered = true;
        } else {
            unanswered = request;
        }
    }
    if (answered)
        queueEvent([this](TorvixConListener *) { deliverResponses(); });
    if (unanswered) {
        // A block that gives its request no result must not swallow it.
        unanswered->ErrorNr = GatewayResult::HeadFailed;
        handOver([this, unanswered](TorvixConListener *listener) {
            listener->onRequestFailed(this, unanswered);
        });
    }
    return true;
}

void TorvixConThread::endRun()
{
    // The socket's close first lets the main thread deliver what was queued.
    con->CloseCon();
    if (!persist) {
        if (ErrorNr != 0 && singlerequest) {
            singlerequest->ErrorNr = ErrorNr;
            handOver([this](TorvixConListener *listener) {
                listener->onRequestFailed(this, singlerequest);
            });
        }
        connected = false;
        return;
    }
    connected = false;
    const OwedRequests owed = takeOwedRequests();
    handOver([this](TorvixConListener *) { connectionEvent(); });
    // Requests the connection took are never dropped without a word.
    for (TorvixRequest *request : owed.answered)
        handOver([this, request](TorvixConListener *listener) {
            listener->onRequestResponse(this, request);
        });
    for (TorvixRequest *request : owed.unanswered) {
        request->ErrorNr = GatewayResult::SendFailed;
        handOver([this, request](TorvixConListener *listener) {
            listener->onRequestFailed(this, request);
        });
    }
}
