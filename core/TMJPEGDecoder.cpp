/*
 * Fetches camera pictures over HTTP on a long-lived worker thread and hands them, already decoded,
 * to a decoder object on the main thread. The worker waits for a request, then repeats fetch() for
 * it, and the Step that comes back decides whether to go on, pause or end. Its messages go through
 * post(), which stamps them with the session number, so that the decoder can drop those of an
 * earlier stream. One mutex guards the pending flags and the pointer to the open transport,
 * another the pointer to the decoder.
 */
#include "core/TMJPEGDecoder.h"
#include "core/GatewayWire.h"
#include "core/HttpWire.h"
#include "core/MainThreadHandOver.h"
#include "core/MjpegStream.h"
#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/RelayHandshake.h"
#include "core/RelayRoute.h"
#include "core/SecureTransport.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace {

QString errorText(const QString &text)
{
    return QStringLiteral("Error: ") + text;
}

} // namespace

TMJPEGDecoderThread::TMJPEGDecoderThread(TMJPEGDecoder *messageBus)
    : m_bus(messageBus)
{
    setObjectName(QStringLiteral("TMJPEGDecoder"));
}

TMJPEGDecoderThread::~TMJPEGDecoderThread()
{
    // Ends a wait or blocked I/O first; without that, the wait below could last as long as the
    // stream.
    requestStop();
    wait();
}

void TMJPEGDecoderThread::Connect(const MjpegRequest &request)
{
    QMutexLocker lock(&m_mutex);
    // Replaces a request the worker has not taken yet, so only the newest one runs. The pending
    // flag also makes sessionEnded() true, which ends the session in progress.
    m_request = request;
    m_connectPending = true;
    m_disconnectPending = false;
    // Set only while fetch() runs. The worker clears it under this same mutex before the transport
    // dies, so it cannot vanish during the close.
    if (m_transport)
        m_transport->close();
    m_wake.wakeAll();
}

void TMJPEGDecoderThread::Disconnect()
{
    QMutexLocker lock(&m_mutex);
    m_disconnectPending = true;
    if (m_transport)
        m_transport->close();
    m_wake.wakeAll();
}

void TMJPEGDecoderThread::requestStop()
{
    QMutexLocker lock(&m_mutex);
    // Nothing here sets it back: after a stop the worker takes no further request.
    m_stop = true;
    if (m_transport)
        m_transport->close();
    m_wake.wakeAll();
}

void TMJPEGDecoderThread::detach()
{
    // A report being handed over gives up once the stop is seen.
    requestStop();
    // post() holds this mutex while it waits for the main thread, so locking before the stop could
    // leave both threads waiting for each other. Once it is held here, no report is under way and
    // later ones find no decoder.
    QMutexLocker lock(&m_busMutex);
    m_bus = nullptr;
}

void TMJPEGDecoderThread::run()
{
    while (const std::optional<MjpegRequest> request = nextRequest())
        runSession(*request);
}

std::optional<MjpegRequest> TMJPEGDecoderThread::nextRequest()
{
    QMutexLocker lock(&m_mutex);
    // Checked in a loop, because a wake-up need not mean work: Disconnect() wakes an idle worker
    // too, and wake-ups can be spurious.
    while (!m_connectPending && !m_stop)
        m_wake.wait(&m_mutex);
    // A stop wins over a request that is still pending.
    if (m_stop)
        return std::nullopt;
    m_connectPending = false;
    m_disconnectPending = false;
    return m_request;
}

bool TMJPEGDecoderThread::sessionEnded()
{
    QMutexLocker lock(&m_mutex);
    return m_stop || m_connectPending || m_disconnectPending;
}

// Returns true when the whole time has passed and false when a stop, a disconnect or a new request
// cut it short. The deadline is fixed once, so a spurious wake-up does not lengthen the pause.
bool TMJPEGDecoderThread::pause(int ms)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(ms);
    while (!m_stop && !m_connectPending && !m_disconnectPending) {
        if (!m_wake.wait(&m_mutex, deadline))
            return true;
    }
    return false;
}

void TMJPEGDecoderThread::runSession(const MjpegRequest &request)
{
    // post() stamps messages with this number, so it must be set before anything is reported. The
    // Digest state is dropped with it, since it belongs to the previous camera.
    m_session = request.session;
    m_authline.clear();
    m_digestAnswer = false;
    const OrvixConfig &config = OrvixConfig::get();
    int failures = 0;
    for (;;) {
        // Each fetch gets its own transport, so a retry never inherits a half-read connection.
        SecureTransport transport;
        {
            QMutexLocker lock(&m_mutex);
            // Checking the flags and publishing the transport under one lock leaves no gap: a
            // Disconnect() before it is seen here, and one after it finds the transport and closes
            // it.
            if (m_stop || m_connectPending || m_disconnectPending)
                return;
            m_transport = &transport;
        }
        const Step step = fetch(request, transport);
        {
            // Unpublished before the transport goes out of scope at the end of this round;
            // otherwise another thread could close a destroyed object.
            QMutexLocker lock(&m_mutex);
            m_transport = nullptr;
        }
        switch (step) {
        // A Digest challenge is answered at once, without a pause and without touching the failure
        // count.
        case Step::Again:
            break;
        case Step::NextPicture:
            failures = 0;
            if (!pause(request.pictureIntervalMs))
                return;
            break;
        case Step::Retry:
            // The first failure passes 0, the next one 1 and so on, until a single picture arrives
            // and sets the count back to 0.
            if (!pause(mjpegRetryDelayMs(failures++, config.cameraRetryMinMs,
                                         config.cameraRetryMaxMs)))
                return;
            break;
        case Step::End:
            return;
        }
    }
}

TMJPEGDecoderThread::Step TMJPEGDecoderThread::fetch(const MjpegRequest &request,
                                                     SecureTransport &transport)
{
    const OrvixConfig &config = OrvixConfig::get();
    const HttpUrl &address = request.address;
    // Built anew for each fetch, because m_authline may have changed since the last one. Empty
    // bytes mean an unusable address, which no retry would mend.
    const QByteArray bytes = requestBytes(request);
    if (bytes.isEmpty()) {
        text(errorText(QStringLiteral("Invalid camera address")));
        return Step::End;
    }
    // An empty result from openRelay means the tunnel stands, and the code below goes on as for a
    // direct connection.
    if (request.useOCS) {
        if (const std::optional<Step> failed = openRelay(request, transport))
            return *failed;
    } else if (address.port < 1 || address.port > 0xFFFF ||
               !transport.connectTcp(address.host, quint16(address.port),
                                     config.httpConnectTimeoutMs)) {
        // Our own close makes the connect fail as well; that is no error to tell the owner about.
        if (sessionEnded())
            return Step::End;
        text(errorText(QStringLiteral("Could not connect to server")));
        return Step::Retry;
    }
    if (address.https) {
        TlsOptions options;
        options.mode = TlsOptions::Mode::SystemCas;
        // TLS is checked against the camera's name even when the TCP connection goes to the relay.
        options.hostName = address.host;
        options.caFile = config.httpCaFile;
        if (!transport.startTls(options, config.httpConnectTimeoutMs)) {
            if (sessionEnded())
                return Step::End;
            text(errorText(QStringLiteral("Could not connect to server")));
            // A direct connection is tried again after a pause, whereas a failure through the
            // relay is reported and ends the session.
            return request.useOCS ? fail(MjpegFailure::Relay) : Step::Retry;
        }
    }
    text(QStringLiteral("Connected, sending request"));
    if (!transport.writeAll(bytes, config.cameraStallTimeoutMs))
        return lost(transport);
    return readReply(transport);
}

std::optional<TMJPEGDecoderThread::Step> TMJPEGDecoderThread::openRelay(const MjpegRequest &request,
                                                                        SecureTransport &transport)
{
    const OrvixConfig &config = OrvixConfig::get();
    const RelayRoute route = currentRelayRoute(m_stop);
    if (sessionEnded())
        return Step::End;
    if (route.code != 0) {
        Log(QStringLiteral("Hash failed: ") + QString::number(route.code));
        return fail(MjpegFailure::RelayHash);
    }
    Log(QStringLiteral("New relay hash obtained"));
    // Stands when the port is out of range or the relay cannot be reached, so neither case can
    // pass for a joined tunnel.
    int result = GatewayResult::RelayRefused;
    if (route.relayPort > 0 && route.relayPort <= 0xFFFF &&
        transport.connectTcp(route.relayHost, quint16(route.relayPort),
                             config.httpConnectTimeoutMs))
        result = joinThroughRelay(transport, route, request.address.host, request.address.port,
                                  m_stop, config.httpConnectTimeoutMs);
    // Our own disconnect or a new request also ends a handshake early: no report then.
    if (sessionEnded())
        return Step::End;
    Log(QStringLiteral("*** After client Connect"));
    if (result == GatewayResult::Success)
        return std::nullopt;
    Log(QStringLiteral("failed connect OCS"));
    // A refused hash has its own code, so the owner can tell it from other relay failures.
    return fail(result == RelayHashRefusal ? MjpegFailure::RelayHashRefusal : MjpegFailure::Relay);
}

QByteArray TMJPEGDecoderThread::requestBytes(const MjpegRequest &request) const
{
    if (request.address.host.isEmpty())
        return {};
    HttpCallRequest wire;
    wire.method = QStringLiteral("GET");
    wire.target = request.address.target;
    wire.host = request.address.host;
    // A stored challenge takes precedence over Basic. Until one arrives, Basic goes out unasked if
    // there are credentials for it.
    if (!m_authline.isEmpty())
        wire.authorization = digestAuthorizationLine(m_authline, request.username, request.password,
                                                     wire.method, wire.target, {}, digestCnonce(8));
    else if (const QString basic = basicAuthString(request.username, request.password);
             !basic.isEmpty())
        wire.authorization = QStringLiteral("Authorization: Basic ") + basic;
    return httpCallRequestBytes(wire);
}

TMJPEGDecoderThread::Step TMJPEGDecoderThread::readReply(SecureTransport &transport)
{
    QList<QByteArray> head;
    if (!readHttpReplyHead(transport, head,
                           QDeadlineTimer(OrvixConfig::get().cameraStallTimeoutMs)))
        return lost(transport);
    const QByteArray &statusLine = head.value(0);
    const HttpStatusLine status = parseHttpStatusLine(statusLine);
    // For "HTTP/1.1 200 OK" the text after the first space is taken, and the owner reads "Code 200
    // OK".
    if (status.recognised)
        text(QStringLiteral("Code ") +
             QString::fromLatin1(statusLine.mid(statusLine.indexOf(' ') + 1)));
    if (status.code.startsWith(QLatin1String("401"))) {
        // Each challenge is answered once; a refused answer means wrong credentials.
        const QString challenge = httpDigestChallenge(head);
        if (m_digestAnswer || challenge.isEmpty()) {
            // Told each time, and tried again after the growing pause of a failed connect:
            // a wrong password must not cost a login every refresh.
            m_authline.clear();
            m_digestAnswer = false;
            report(MjpegFailure::Credentials, TMJPEGDecoderMsg::Refusal);
            return Step::Retry;
        }
        // The next round of runSession opens a new connection, and requestBytes answers this
        // challenge there.
        m_authline = challenge;
        m_digestAnswer = true;
        return Step::Again;
    }
    // The answer was accepted, so a later 401, for instance over an outdated nonce, may be
    // answered afresh. m_authline stays, and the next single picture sends Digest straight away.
    m_digestAnswer = false;
    // From here on the media type alone decides how the reply is read.
    const QString mediaType = httpMediaType(head);
    const MjpegReplyKind kind = mjpegReplyKind(mediaType);
    switch (kind.mode) {
    case MjpegReplyKind::Mode::Stream:
        return readStream(transport);
    case MjpegReplyKind::Mode::SinglePicture:
        return readSinglePicture(transport, head, kind.imagetype);
    case MjpegReplyKind::Mode::Refused:
        break;
    }
    text(errorText(QStringLiteral("Invalid content type received from server: ") + mediaType));
    QStringList lines;
    for (const QByteArray &line : head)
        lines << QString::fromLatin1(line);
    text(errorText(lines.join(QLatin1Char('\n'))));
    return Step::End;
}

TMJPEGDecoderThread::Step TMJPEGDecoderThread::readStream(SecureTransport &transport)
{
    const OrvixConfig &config = OrvixConfig::get();
    // One reader serves the whole stream; the loop below leaves only through a failure, or when a
    // picture cannot be decoded.
    MjpegPartReader reader(transport, config.cameraMaxFrameBytes, config.cameraStallTimeoutMs);
    QByteArray picture;
    int imagetype = MjpegImageType::None;
    for (;;) {
        switch (reader.next(picture, imagetype)) {
        case MjpegPartReader::Result::Picture:
            // False means that deliver() has already reported the failure, so only the end
            // remains.
            if (!deliver(transport, picture, imagetype))
                return Step::End;
            break;
        case MjpegPartReader::Result::LineFailed:
            return lost(transport);
        case MjpegPartReader::Result::PictureFailed:
            // When we closed the connection ourselves, the broken picture says nothing about the
            // camera and must not be reported as a bad one.
            return sessionEnded() ? lost(transport) : fail(MjpegFailure::Picture);
        case MjpegPartReader::Result::TooLarge:
            return fail(MjpegFailure::Picture);
        }
    }
}

TMJPEGDecoderThread::Step TMJPEGDecoderThread::readSinglePicture(SecureTransport &transport,
                                                                 const QList<QByteArray> &head,
                                                                 int imagetype)
{
    const OrvixConfig &config = OrvixConfig::get();
    // Without a length the picture ends with the connection.
    const std::optional<QString> lengthText =
        httpHeaderValue(head, QStringLiteral("Content-Length"));
    // A header of 5120 asks for exactly that many bytes, a missing one becomes -1, and 0 is
    // refused below without reading.
    const qint64 length = lengthText ? StrToInt64Safe(*lengthText, 0) : -1;
    QByteArray picture;
    if (length == 0 || !readMjpegPicture(transport, length, config.cameraMaxFrameBytes,
                                         config.cameraStallTimeoutMs, picture))
        return sessionEnded() ? lost(transport) : fail(MjpegFailure::Picture);
    transport.disconnect(); // no connection is held during the pause
    return deliver(transport, picture, imagetype) ? Step::NextPicture : Step::End;
}

bool TMJPEGDecoderThread::deliver(SecureTransport &transport, const QByteArray &picture,
                                  int imagetype)
{
    text(QStringLiteral("Receiving frame"));
    // If decoding or the main thread is slower than the camera, unread bytes pile up. Skipping
    // this picture before the costly decoding lets the reader catch up, and true keeps the stream
    // going.
    if (transport.pendingBytes() >= MjpegBehindBytes)
        return true; // the next picture is already on its way
    // Decoded on the worker, so the main thread receives a finished image.
    QImage decoded = decodeMjpegPicture(picture, imagetype);
    if (decoded.isNull()) {
        fail(MjpegFailure::Picture);
        return false;
    }
    TMJPEGDecoderMsg message;
    message.FmsgType = TMJPEGDecoderMsg::Frame;
    message.Picture = std::move(decoded);
    // Waits until the main thread has taken the frame. Nothing more is read meanwhile, so frames
    // cannot pile up in its event queue.
    post(std::move(message), true);
    return true;
}

TMJPEGDecoderThread::Step TMJPEGDecoderThread::lost(const SecureTransport &transport)
{
    // The decoder is going away, so there is nobody to tell.
    if (m_stop)
        return Step::End;
    // Still connected: the camera went silent, or sent what is no stream.
    using Error = SecureTransport::Error;
    const Error error = transport.error();
    // A timeout on an open connection gives Read, while a connection closed by the other side
    // gives ConnectionGone.
    const bool stillConnected =
        transport.isConnected() &&
        (error == Error::Timeout || error == Error::LineTooLong || error == Error::None);
    return fail(stillConnected ? MjpegFailure::Read : MjpegFailure::ConnectionGone);
}

// Always returns End, so a caller can report and leave in one statement.
TMJPEGDecoderThread::Step TMJPEGDecoderThread::fail(int code)
{
    report(code, TMJPEGDecoderMsg::Failure);
    return Step::End;
}

void TMJPEGDecoderThread::report(int code, TMJPEGDecoderMsg::Type type)
{
    TMJPEGDecoderMsg message;
    message.FmsgType = type;
    message.FMsg = code;
    post(std::move(message), true);
}

void TMJPEGDecoderThread::text(const QString &message)
{
    TMJPEGDecoderMsg text;
    text.SMsg = message;
    // Only informative, so the worker does not wait for it as it does for frames and failures.
    post(std::move(text), false);
}

void TMJPEGDecoderThread::post(TMJPEGDecoderMsg message, bool wait)
{
    message.session = m_session;
    // Held through the wait below, which keeps the decoder from being detached and destroyed
    // during the hand-over.
    QMutexLocker lock(&m_busMutex);
    TMJPEGDecoder *bus = m_bus;
    if (!bus)
        return;
    // The decoder is also the context object of the queued call, so Qt discards the call if the
    // decoder is destroyed before it runs.
    auto call = [bus, message = std::move(message)] { bus->handleMessage(message); };
    if (wait)
        runOnMainThreadAndWait(bus, std::move(call), m_stop);
    else
        QMetaObject::invokeMethod(bus, std::move(call), Qt::QueuedConnection);
}

TMJPEGDecoder::TMJPEGDecoder(QObject *owner)
    : QObject(owner)
    , m_pictureIntervalMs(OrvixConfig::get().cameraPictureIntervalMs)
{
    Thread = new TMJPEGDecoderThread(this);
    // Started right away; the worker sleeps in nextRequest() until the first Connect.
    Thread->start();
}

TMJPEGDecoder::~TMJPEGDecoder()
{
    // Must come before release(): the worker may be in the middle of a report to this object.
    Thread->detach();
    Thread->release();
}

void TMJPEGDecoder::SetAuth(const QString &user, const QString &password)
{
    // Connect copies these into the request, so a change does not reach a stream already running.
    m_username = user;
    m_password = password;
}

void TMJPEGDecoder::setRefreshInterval(int ms)
{
    // The configured interval is the lower limit: if it is 200, asking for 50 gives 200 and asking
    // for 1000 gives 1000. It applies from the next Connect.
    m_pictureIntervalMs = qMax(ms, OrvixConfig::get().cameraPictureIntervalMs);
}

void TMJPEGDecoder::Connect(const QString &url, bool useRelay)
{
    // Further calls are ignored until Disconnect() runs, either from the owner or on a Failure
    // message.
    if (ThreadConnect)
        return;
    ThreadConnect = true;
    const MjpegUrl split = splitMjpegUrl(url);
    MjpegRequest request;
    request.address = split.address;
    request.useOCS = useRelay;
    // User and password in the URL win over SetAuth, each on its own: one that is missing there is
    // taken from SetAuth.
    request.username = split.username.value_or(m_username);
    request.password = split.password.value_or(m_password);
    request.pictureIntervalMs = m_pictureIntervalMs;
    // From here on, messages still queued from the previous stream no longer match and are
    // dropped.
    request.session = ++m_session;
    Thread->Connect(request);
}

void TMJPEGDecoder::Disconnect()
{
    ThreadConnect = false;
    Thread->Disconnect();
}

void TMJPEGDecoder::handleMessage(const TMJPEGDecoderMsg &message)
{
    if (message.session != m_session)
        return; // from a stream this decoder has left
    switch (message.FmsgType) {
    case TMJPEGDecoderMsg::Frame:
        Q_EMIT OnFrame(message.Picture);
        return;
    case TMJPEGDecoderMsg::Failure:
        // The stream is over before the owner hears of it, so it may connect again at once.
        Disconnect();
        // A failure is emitted like a refusal, but a refusal leaves the session alone: the worker
        // keeps trying, so ThreadConnect has to stay set.
        [[fallthrough]];
    case TMJPEGDecoderMsg::Refusal:
        Q_EMIT OnFailed(int(message.FMsg),
                        QStringLiteral("Decoder thread error: ") + QString::number(message.FMsg));
        return;
    default:
        Q_EMIT OnMessage(message.SMsg);
    }
}
