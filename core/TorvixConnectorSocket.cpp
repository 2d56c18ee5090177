/*
 * Carries one gateway connection over TLS, made directly or through a relay, with the peer's
 * certificate checked during the handshake. A connect comes first, then POST. For a single request
 * POST also reads the reply head, and readBuffer then takes the body it announced; once the
 * connection is persistent, POST only writes and readArrived collects what comes in. ErrorNr keeps
 * the reason for a failure even after oDisconnect has reset the other settings. CloseCon may come
 * from another thread and ends the socket for good through Closing, stop and the transport's
 * close.
 */
#include "core/TorvixConnectorSocket.h"

#include "core/GatewayWire.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/RelayHandshake.h"

#include <algorithm>

namespace {

// Covers the TCP connect alone; the TLS handshake after it has the reply timeout.
constexpr int ConnectTimeoutMs = 2500;
constexpr qsizetype MaxLineLength = 64 * 1024;

// The limit of each transport call, not of a whole exchange: every line of a reply head gets the
// full time again.
int replyTimeoutMs()
{
    return OrvixConfig::get().replyTimeoutMs;
}

CertificatePolicy certificatePolicy()
{
    const OrvixConfig &config = OrvixConfig::get();
    CertificatePolicy policy;
    policy.relaySubject = config.relayCertSubject;
    policy.relayFingerprint = config.relayCertFingerprint;
    policy.idWeights = config.certIdWeights;
    policy.idMask = config.certIdMask;
    return policy;
}

} // namespace

TorvixConnectorSocket::TorvixConnectorSocket()
{
    InitComponent();
}

TorvixConnectorSocket::~TorvixConnectorSocket()
{
    Closing = true;
    stop = true;
    m_transport.close();
}

// Returns the socket to its unconnected defaults, so host, credentials and CertStr must be set
// again before another connect. ErrorNr and FStatusCode are left alone, which lets the caller read
// them after a disconnect.
void TorvixConnectorSocket::InitComponent()
{
    if (Closing)
        return;
    FConnectedX = false;
    fconnecting = false;
    firmwareversion = DefaultGatewayVersion;
    Host.clear();
    Port = 2199;
    FxUsername.clear();
    FxPassword.clear();
    FxSharedKey.clear();
    FPersistant = false;
    FContentType.clear();
    CertStr.clear();
    stop = true;
}

void TorvixConnectorSocket::runRendezvous()
{
    if (rendezvous)
        rendezvous();
}

TlsOptions TorvixConnectorSocket::tlsOptions()
{
    TlsOptions options;
    options.mode = TlsOptions::Mode::Pinned;
    // Captures this, so the options must not outlive the socket.
    options.acceptPeer = [this](const PeerCertificate &certificate) {
        return VerifyPeer(certificate);
    };
    return options;
}

// Always returns false, so a connect step can return its result directly.
bool TorvixConnectorSocket::failConnect()
{
    ErrorNr = GatewayResult::ConnectFailed;
    fconnecting = false;
    // After a stop the transport is left alone, as CloseCon closes it itself.
    if (!stop)
        m_transport.disconnect();
    return false;
}

// The steps every connect begins with; false when the socket is closed.
bool TorvixConnectorSocket::beginConnect()
{
    runRendezvous();
    if (Closing)
        return false;
    ErrorNr = GatewayResult::Success;
    stop = false;
    runRendezvous();
    fconnecting = true;
    return true;
}

bool TorvixConnectorSocket::ConnectSSL()
{
    sslfail = false;
    if (!beginConnect())
        return false;
    if (!m_transport.connectTcp(Host, quint16(Port), ConnectTimeoutMs))
        return failConnect();
    if (!m_transport.startTls(tlsOptions(), replyTimeoutMs())) {
        // failConnect gives every failure the same ConnectFailed, so this flag is what tells a
        // rejected certificate from a failed handshake.
        sslfail = m_transport.error() == SecureTransport::Error::CertificateRejected;
        return failConnect();
    }
    fconnecting = false;
    FConnectedX = true;
    return true;
}

bool TorvixConnectorSocket::ConnectPersistant()
{
    runRendezvous();
    return ConnectSSL() && persistentStart();
}

// Asks the gateway to keep the connection open, then reads one line that carries its version or a
// refusal.
bool TorvixConnectorSocket::persistentStart()
{
    // Sent while FPersistant is still false, so POST waits for this reply and reads its head.
    // Setting the flag earlier would leave the head unread, and it would be taken for the start
    // line.
    const bool posted = POST(QStringLiteral("setPC"), 2, -1, nullptr);
    FPersistant = true;
    if (!posted)
        return false;
    QByteArray line;
    if (!m_transport.readLine(line, replyTimeoutMs(), MaxLineLength))
        return true; // a missing start line is no refusal; the loop finds out
    const std::optional<int> version = persistentStartVersion(QString::fromUtf8(line));
    if (!version) {
        ErrorNr = GatewayResult::PersistentRefused;
        oDisconnect();
        return false;
    }
    // When no start line came, the DefaultGatewayVersion set by InitComponent stays.
    firmwareversion = *version;
    return true;
}

// Connects through the relay in a fixed order: TCP, then the relay handshake on the bare
// connection, then TLS over the same connection, and last the persistent start if asked for.
bool TorvixConnectorSocket::ConnectOCS(const QString &connectionHash, bool persistent)
{
    hash = connectionHash;
    if (!beginConnect())
        return false;
    if (stop)
        return true; // the owner is being stopped and will not use the connection
    if (!m_transport.connectTcp(Host, quint16(Port), ConnectTimeoutMs))
        return failConnect();
    // As above, true does not mean connected here: FConnectedX is still false, so reads and
    // writeln refuse to work.
    if (stop)
        return true;
    // Does not go through failConnect, which would replace the relay's own error with
    // ConnectFailed.
    if (!OCSBeforeConnect()) {
        fconnecting = false;
        if (!stop)
            m_transport.disconnect();
        return false;
    }
    if (!m_transport.startTls(tlsOptions(), replyTimeoutMs()))
        return failConnect();
    fconnecting = false;
    FConnectedX = true;
    return !persistent || persistentStart();
}

// Runs the relay handshake and leaves its result in ErrorNr. If no block can be built from the
// hash and IDs, nothing is sent and the result is RelayRefused, logged with the preset text.
bool TorvixConnectorSocket::OCSBeforeConnect()
{
    const std::optional<QByteArray> block =
        relayHandshakeBlock(hash, OCSdevID, cliID, QString::fromLatin1(RelayGatewayTarget));
    QString failure = QStringLiteral("Invalid relay handshake");
    TransportRelayChannel channel(m_transport, stop, replyTimeoutMs());
    ErrorNr =
        block ? runRelayHandshake(channel, *block, &failure) : int(GatewayResult::RelayRefused);
    if (ErrorNr == GatewayResult::Success)
        return true;
    if (!failure.isEmpty())
        Log(QStringLiteral("orvixConnectorSocket Error raised, with message : ") + failure);
    return false;
}

// Sends one request. A failed write, a missing reply or a bad head disconnects, which also clears
// the credentials.
bool TorvixConnectorSocket::POST(const QString &path, int version, int subVersion,
                                 const QStringList *extraLines)
{
    runRendezvous();
    if (Closing)
        return false;
    stop = false;
    ErrorNr = GatewayResult::Success;
    Readline.clear();
    FContentType.clear();
    const QByteArray request = gatewayRequestBytes(path, FxUsername, FxPassword, FxSharedKey,
                                                   version, subVersion, extraLines);
    if (!m_transport.writeAll(request, replyTimeoutMs())) {
        ErrorNr = GatewayResult::SendFailed;
        oDisconnect();
        return false;
    }
    // On a persistent connection replies arrive later through readArrived, so waiting for one here
    // would hold up the loop.
    if (FPersistant)
        return true;
    if (!m_transport.waitForReadable(replyTimeoutMs())) {
        ErrorNr = GatewayResult::NoReply;
        oDisconnect();
        return false;
    }
    // A stopped socket also returns true, but without having read a head.
    if (stop)
        return true;
    ErrorNr = readReplyHead();
    if (ErrorNr != GatewayResult::Success) {
        oDisconnect();
        return false;
    }
    // After a single request's head was read, ErrorNr holds this and not Success, so success is
    // told by the return value.
    ErrorNr = GatewayResult::ReadingHead;
    return true;
}

int TorvixConnectorSocket::readReplyHead()
{
    auto readLine = [this]() -> std::optional<QString> {
        QByteArray line;
        if (!m_transport.readLine(line, replyTimeoutMs(), MaxLineLength))
            return std::nullopt;
        return QString::fromUtf8(line);
    };
    GatewayReplyHead head;
    const int result = readGatewayReplyHead(readLine, head, OrvixConfig::get().maxContentLength);
    // Copied even when the head was bad, so the status code can still be read after the disconnect
    // that follows.
    Readline = head.statusLine;
    FStatusCode = head.statusCode;
    FContentType = head.contentType;
    FContentLength = head.contentLength;
    return result;
}

// The result tells whether the connection still stands, not whether bytes came: a timeout or a
// wake gives true with empty bytes. The caller must end the connection on false.
bool TorvixConnectorSocket::readArrived(QByteArray &bytes, int waitMs)
{
    bytes.clear();
    if (Closing || !FConnectedX || !m_transport.isConnected())
        return false;
    switch (m_transport.waitForReadableOrWake(waitMs)) {
    // Takes at most 65536 bytes a call. A waitMs of 0 becomes 100 for this read, while 5000 stays
    // 5000.
    case SecureTransport::Wait::Readable:
        // A TLS record begun is waited for a little, however short the wait asked for.
        bytes = m_transport.readSome(64 * 1024, std::max(waitMs, 100));
        // An empty read that only timed out means a record is still incomplete, so the connection
        // is kept.
        return !bytes.isEmpty() || m_transport.error() == SecureTransport::Error::Timeout;
    case SecureTransport::Wait::Woken:
    case SecureTransport::Wait::TimedOut:
        return true;
    case SecureTransport::Wait::Failed:
        break;
    }
    return false;
}

// Returns exactly FContentLength bytes, or nullopt if the connection is down or the body came
// short; a partial body is dropped.
std::optional<QByteArray> TorvixConnectorSocket::readBuffer()
{
    if (Closing || !FConnectedX || !m_transport.isConnected())
        return std::nullopt;
    // An empty body is a valid result, distinct from nullopt, and needs no read that would wait
    // for bytes.
    if (FContentLength == 0)
        return QByteArray();
    const QByteArray body = m_transport.readExactly(FContentLength, replyTimeoutMs());
    if (body.size() != FContentLength)
        return std::nullopt;
    return body;
}

std::optional<QString> TorvixConnectorSocket::readCompleteBufferUTF8()
{
    const std::optional<QByteArray> body = readBuffer();
    if (!body)
        return std::nullopt;
    return QString::fromUtf8(*body);
}

bool TorvixConnectorSocket::writeln(const QString &text)
{
    if (Closing || !FConnectedX || !m_transport.isConnected())
        return false;
    return m_transport.writeAll((text + QStringLiteral("\r\n")).toUtf8(), replyTimeoutMs());
}

// The owner's way to drop the connection. Unlike CloseCon it leaves Closing unset, so the socket
// can be configured and connected again.
void TorvixConnectorSocket::oDisconnect()
{
    stop = true;
    m_transport.disconnect();
    InitComponent();
}

void TorvixConnectorSocket::CloseCon()
{
    runRendezvous();
    // The transport's close is safe from any thread and wakes the owner; the
    // owner drops the connection itself when its blocked call returns.
    Closing = true;
    // Nothing here clears Closing again, so later connects and POSTs return false.
    stop = true;
    m_transport.close();
}

bool TorvixConnectorSocket::VerifyPeer(const PeerCertificate &certificate)
{
    const CertificateCheck check = checkCertificate(certificate.subject, certificate.fingerprint,
                                                    CertStr, manMVC, certificatePolicy());
    // Reported before the verdict is returned, so the account hears of a gateway certificate even
    // when it is refused.
    if (check.gatewayCertificate && certificateChecked)
        certificateChecked(check);
    return check.accepted;
}
