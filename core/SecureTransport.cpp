#include "core/SecureTransport.h"
#include "core/Digest.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// OpenSSL writes to the socket with write(); a peer that went away must give
// an error, not end the program.
void ignoreBrokenPipe()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

QString systemError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(strerror(errno));
}

QString opensslErrors()
{
    QStringList texts;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        texts << QString::fromLatin1(text);
    }
    return texts.isEmpty() ? QStringLiteral("TLS error") : texts.join(QStringLiteral("; "));
}

PeerCertificate describeCertificate(X509 *certificate)
{
    PeerCertificate peer;
    if (!certificate)
        return peer;
    const int length = i2d_X509(certificate, nullptr);
    if (length > 0) {
        peer.der.resize(length);
        auto *out = reinterpret_cast<unsigned char *>(peer.der.data());
        i2d_X509(certificate, &out);
    }
    peer.fingerprint = certificateFingerprint(peer.der);
    char subject[512];
    X509_NAME_oneline(X509_get_subject_name(certificate), subject, sizeof subject);
    peer.subject = QString::fromUtf8(subject);
    return peer;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

} // namespace

HostCheck hostCheckFor(const QString &hostName)
{
    const QByteArray name = hostName.trimmed().toLatin1();
    unsigned char address[16];
    const bool isIp = inet_pton(AF_INET, name.constData(), address) == 1 ||
                      inet_pton(AF_INET6, name.constData(), address) == 1;
    return {isIp ? HostCheck::Kind::IpAddress : HostCheck::Kind::Dns, QString::fromLatin1(name)};
}

QString certificateFingerprint(const QByteArray &der)
{
    return der.isEmpty() ? QString() : Sha256Hex(der).toLower();
}

// Pinned mode: the chain is not judged, only the peer certificate, by the caller.
int secureTransportVerify(int, X509_STORE_CTX *store)
{
    if (X509_STORE_CTX_get_error_depth(store) > 0)
        return 1;
    auto *ssl =
        static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto *transport = static_cast<SecureTransport *>(SSL_get_app_data(ssl));
    if (!transport || !transport->m_options)
        return 0;
    // OpenSSL may ask several times about the same certificate; ask the caller once.
    if (transport->m_peer.der.isEmpty()) {
        transport->m_peer = describeCertificate(X509_STORE_CTX_get_current_cert(store));
        const auto &accept = transport->m_options->acceptPeer;
        transport->m_peerAccepted = accept && accept(transport->m_peer);
    }
    if (!transport->m_peerAccepted)
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return transport->m_peerAccepted ? 1 : 0;
}

SecureTransport::SecureTransport()
{
    ignoreBrokenPipe();
    for (int *pipe : {m_wakePipe, m_nudgePipe}) {
        if (pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            pipe[0] = pipe[1] = -1;
    }
}

SecureTransport::~SecureTransport()
{
    disconnect();
    for (const int fd : {m_wakePipe[0], m_wakePipe[1], m_nudgePipe[0], m_nudgePipe[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool SecureTransport::fail(Error error, const QString &text)
{
    m_error = error;
    m_errorText = text;
    return false;
}

bool SecureTransport::failClosed()
{
    return fail(Error::Closed, QStringLiteral("Transport closed"));
}

bool SecureTransport::pollSocket(short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (m_closed)
            return failClosed();
        pollfd fds[2] = {{m_socket, events, 0}, {m_wakePipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return fail(Error::IoFailed, systemError("poll"));
        if (m_closed || fds[1].revents)
            return failClosed();
        if (ready == 0)
            return fail(Error::Timeout, QStringLiteral("Timed out"));
        return true; // readable, writable, or an error that the next call reports
    }
}

bool SecureTransport::connectAddress(const sockaddr *address, unsigned length,
                                     const QDeadlineTimer &deadline)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return fail(Error::ConnectFailed, systemError("socket"));
    if (::connect(m_socket, address, length) != 0) {
        if (errno != EINPROGRESS) {
            fail(Error::ConnectFailed, systemError("connect"));
            disconnect();
            return false;
        }
        if (!pollSocket(POLLOUT, deadline)) {
            disconnect();
            return false;
        }
        int socketError = 0;
        socklen_t size = sizeof socketError;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &socketError, &size) != 0 || socketError) {
            errno = socketError ? socketError : errno;
            fail(Error::ConnectFailed, systemError("connect"));
            disconnect();
            return false;
        }
    }
    const int on = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

bool SecureTransport::connectTcp(const QString &host, quint16 port, int timeoutMs)
{
    disconnect();
    if (m_closed)
        return failClosed();
    if (host.trimmed().isEmpty())
        return fail(Error::ConnectFailed, QStringLiteral("No host"));
    const QDeadlineTimer deadline(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *addresses = nullptr;
    const int lookup = getaddrinfo(host.trimmed().toUtf8().constData(),
                                   QByteArray::number(port).constData(), &hints, &addresses);
    if (lookup != 0)
        return fail(Error::ConnectFailed, QString::fromLocal8Bit(gai_strerror(lookup)));
    bool connected = false;
    for (addrinfo *a = addresses; a && !connected; a = a->ai_next) {
        connected = connectAddress(a->ai_addr, a->ai_addrlen, deadline);
        if (m_error == Error::Closed || m_error == Error::Timeout)
            break;
    }
    freeaddrinfo(addresses);
    if (connected)
        m_error = Error::None;
    return connected;
}

bool SecureTransport::configureVerification(const TlsOptions &options)
{
    if (options.mode == TlsOptions::Mode::Pinned) {
        SSL_set_verify(m_ssl, SSL_VERIFY_PEER, secureTransportVerify);
        const HostCheck host = hostCheckFor(options.hostName);
        if (host.kind == HostCheck::Kind::Dns && !host.value.isEmpty())
            SSL_set_tlsext_host_name(m_ssl, host.value.toLatin1().constData());
        return true;
    }
    const HostCheck host = hostCheckFor(options.hostName);
    if (host.value.isEmpty())
        return fail(Error::TlsFailed, QStringLiteral("No host name to check"));
    if (SSL_CTX_set_default_verify_paths(m_context) != 1)
        return fail(Error::TlsFailed, opensslErrors());
    if (!options.caFile.isEmpty() &&
        SSL_CTX_load_verify_locations(m_context, options.caFile.toLocal8Bit().constData(),
                                      nullptr) != 1)
        return fail(Error::TlsFailed, QStringLiteral("Cannot read CA file ") + options.caFile);
    SSL_set_verify(m_ssl, SSL_VERIFY_PEER, nullptr);
    const QByteArray name = host.value.toLatin1();
    if (host.kind == HostCheck::Kind::IpAddress)
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), name.constData()) == 1 ||
               fail(Error::TlsFailed, opensslErrors());
    SSL_set_tlsext_host_name(m_ssl, name.constData());
    return SSL_set1_host(m_ssl, name.constData()) == 1 || fail(Error::TlsFailed, opensslErrors());
}

int SecureTransport::runTls(const std::function<int()> &call, const QDeadlineTimer &deadline)
{
    for (;;) {
        ERR_clear_error();
        const int result = call();
        if (result == 1)
            return SSL_ERROR_NONE;
        const int reason = SSL_get_error(m_ssl, result);
        if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE)
            return reason;
        if (!pollSocket(reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
            return waitFailed;
    }
}

bool SecureTransport::handshake(const QDeadlineTimer &deadline)
{
    const int reason = runTls([this] { return SSL_connect(m_ssl); }, deadline);
    if (reason == SSL_ERROR_NONE)
        return true;
    if (reason == waitFailed)
        return false;
    const long verdict = SSL_get_verify_result(m_ssl);
    if (verdict != X509_V_OK)
        return fail(Error::CertificateRejected,
                    QString::fromLatin1(X509_verify_cert_error_string(verdict)));
    return fail(Error::TlsFailed, opensslErrors());
}

bool SecureTransport::startTls(const TlsOptions &options, int timeoutMs)
{
    if (m_closed)
        return failClosed();
    if (m_socket < 0 || m_ssl)
        return fail(Error::IoFailed, QStringLiteral("Not connected"));
    if (!m_buffer.isEmpty()) {
        fail(Error::TlsFailed, QStringLiteral("The peer sent data before the TLS handshake"));
        return dropAfterFailure();
    }
    const QDeadlineTimer deadline(timeoutMs);
    m_peer = {};
    m_peerAccepted = false;
    m_context = SSL_CTX_new(TLS_client_method());
    m_ssl = m_context ? SSL_new(m_context) : nullptr;
    if (!m_ssl) {
        fail(Error::TlsFailed, opensslErrors());
        return dropAfterFailure();
    }
    SSL_set_min_proto_version(m_ssl, TLS1_2_VERSION);
    SSL_set_max_proto_version(m_ssl, TLS1_2_VERSION);
    SSL_set_mode(m_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_set_fd(m_ssl, m_socket);
    SSL_set_app_data(m_ssl, this);
    m_options = &options;
    const bool ok = configureVerification(options) && handshake(deadline);
    m_options = nullptr;
    if (!ok)
        return dropAfterFailure();
    if (options.mode == TlsOptions::Mode::SystemCas) {
        X509 *certificate = SSL_get1_peer_certificate(m_ssl);
        m_peer = describeCertificate(certificate);
        X509_free(certificate);
    }
    m_error = Error::None;
    return true;
}

bool SecureTransport::dropAfterFailure()
{
    const Error error = m_error;
    const QString text = m_errorText;
    disconnect();
    return fail(error, text);
}

bool SecureTransport::fillBuffer(const QDeadlineTimer &deadline)
{
    constexpr qsizetype chunk = 16384;
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + chunk);
    const qsizetype got = receive(m_buffer.data() + held, chunk, deadline);
    m_buffer.resize(held + got);
    return got > 0;
}

qsizetype SecureTransport::receive(char *dest, qsizetype size, const QDeadlineTimer &deadline)
{
    const auto failed = [this](Error error, const QString &text) -> qsizetype {
        fail(error, text);
        return 0;
    };
    if (m_closed)
        return failed(Error::Closed, QStringLiteral("Transport closed"));
    if (m_socket < 0)
        return failed(Error::IoFailed, QStringLiteral("Not connected"));
    if (m_ssl) {
        size_t got = 0;
        const int reason =
            runTls([&] { return SSL_read_ex(m_ssl, dest, size_t(size), &got); }, deadline);
        if (reason == SSL_ERROR_NONE)
            return qsizetype(got);
        if (reason == waitFailed)
            return 0;
        // Many servers close without a TLS close alert; for us that is the end of data too.
        if (reason == SSL_ERROR_ZERO_RETURN ||
            (reason == SSL_ERROR_SSL &&
             ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING))
            return failed(Error::PeerClosed, QStringLiteral("Connection closed by the peer"));
        return failed(Error::IoFailed, opensslErrors());
    }
    for (;;) {
        const ssize_t got = ::recv(m_socket, dest, size_t(size), 0);
        if (got > 0)
            return got;
        if (got == 0)
            return failed(Error::PeerClosed, QStringLiteral("Connection closed by the peer"));
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return failed(Error::IoFailed, systemError("recv"));
        if (errno != EINTR && !pollSocket(POLLIN, deadline))
            return 0;
    }
}

bool SecureTransport::writeAll(const QByteArray &data, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype done = 0;
    while (done < data.size()) {
        if (m_closed)
            return failClosed();
        if (m_socket < 0)
            return fail(Error::IoFailed, QStringLiteral("Not connected"));
        const char *from = data.constData() + done;
        const size_t left = size_t(data.size() - done);
        if (m_ssl) {
            size_t sent = 0;
            const int reason =
                runTls([&] { return SSL_write_ex(m_ssl, from, left, &sent); }, deadline);
            if (reason == waitFailed)
                return false;
            if (reason != SSL_ERROR_NONE)
                return fail(Error::IoFailed, opensslErrors());
            done += qsizetype(sent);
            continue;
        }
        const ssize_t sent = ::send(m_socket, from, left, MSG_NOSIGNAL);
        if (sent >= 0)
            done += sent;
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return fail(Error::IoFailed, systemError("send"));
        else if (errno != EINTR && !pollSocket(POLLOUT, deadline))
            return false;
    }
    return true;
}

QByteArray SecureTransport::takeFromBuffer(qsizetype count)
{
    const QByteArray part = m_buffer.left(count);
    m_buffer.remove(0, part.size());
    return part;
}

QByteArray SecureTransport::readSome(qsizetype maxBytes, int timeoutMs)
{
    if (m_buffer.isEmpty() && !fillBuffer(QDeadlineTimer(timeoutMs)))
        return {};
    return takeFromBuffer(maxBytes);
}

QByteArray SecureTransport::readExactly(qsizetype count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_buffer.size() < count) {
        if (!fillBuffer(deadline))
            return {};
    }
    return takeFromBuffer(count);
}

bool SecureTransport::readLine(QByteArray &line, int timeoutMs, qsizetype maxLength)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) < 0) {
        if (m_buffer.size() > maxLength)
            return fail(Error::LineTooLong, QStringLiteral("Line too long"));
        if (!fillBuffer(deadline))
            return false;
    }
    line = takeFromBuffer(end + 1);
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    return true;
}

bool SecureTransport::readInto(char *dest, qsizetype count, int timeoutMs)
{
    const qsizetype buffered = qMin(count, m_buffer.size());
    memcpy(dest, m_buffer.constData(), size_t(buffered));
    m_buffer.remove(0, buffered);
    for (qsizetype done = buffered; done < count;) {
        const qsizetype got = receive(dest + done, count - done, QDeadlineTimer(timeoutMs));
        if (got == 0)
            return false;
        done += got;
    }
    return true;
}

QByteArray SecureTransport::readAvailable()
{
    while (fillBuffer(QDeadlineTimer(0))) {
    }
    if (m_error == Error::Timeout)
        m_error = Error::None;
    return takeFromBuffer(m_buffer.size());
}

qsizetype SecureTransport::pendingBytes() const
{
    int queued = 0;
    if (m_socket < 0 || ioctl(m_socket, FIONREAD, &queued) != 0)
        queued = 0;
    return m_buffer.size() + (m_ssl ? SSL_pending(m_ssl) : 0) + queued;
}

bool SecureTransport::waitForReadable(int timeoutMs)
{
    return !m_buffer.isEmpty() || fillBuffer(QDeadlineTimer(timeoutMs));
}

SecureTransport::Wait SecureTransport::waitForReadableOrWake(int timeoutMs)
{
    if (m_closed) {
        failClosed();
        return Wait::Failed;
    }
    if (m_socket < 0) {
        fail(Error::IoFailed, QStringLiteral("Not connected"));
        return Wait::Failed;
    }
    if (!m_buffer.isEmpty() || (m_ssl && SSL_pending(m_ssl) > 0))
        return Wait::Readable;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // poll passes over a pipe that could not be made (fd -1).
        pollfd fds[3] = {
            {m_socket, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}, {m_nudgePipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 3, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            fail(Error::IoFailed, systemError("poll"));
            return Wait::Failed;
        }
        if (m_closed || fds[1].revents) {
            failClosed();
            return Wait::Failed;
        }
        if (fds[2].revents) {
            char drained[64];
            while (::read(m_nudgePipe[0], drained, sizeof drained) > 0) {
            }
            return Wait::Woken;
        }
        if (ready == 0) {
            fail(Error::Timeout, QStringLiteral("Timed out"));
            return Wait::TimedOut;
        }
        return Wait::Readable; // readable, or an error that the read reports
    }
}

void SecureTransport::wake()
{
    if (m_nudgePipe[1] >= 0) {
        const char nudge = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_nudgePipe[1], &nudge, 1);
    }
}

void SecureTransport::disconnect()
{
    if (m_ssl)
        SSL_free(m_ssl);
    if (m_context)
        SSL_CTX_free(m_context);
    if (m_socket >= 0)
        ::close(m_socket);
    m_ssl = nullptr;
    m_context = nullptr;
    m_socket = -1;
    m_buffer.clear();
}

void SecureTransport::close()
{
    m_closed = true;
    if (m_wakePipe[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakePipe[1], &wake, 1);
    }
}

bool SecureTransport::isConnected() const
{
    return m_socket >= 0 && !m_closed;
}

bool SecureTransport::isTls() const
{
    return m_ssl != nullptr;
}

bool SecureTransport::isClosed() const
{
    return m_closed;
}

PeerCertificate SecureTransport::peerCertificate() const
{
    return m_peer;
}
