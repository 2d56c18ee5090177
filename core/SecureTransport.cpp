/*
 * Gives blocking calls with timeouts over a non-blocking TCP socket, in plain text or through a
 * TLS channel. The order is connectTcp, then startTls if wanted, then reads and writes. Calls try
 * the socket or channel first and wait in poll only when it is not ready, together with a pipe
 * through which close ends the wait. Most reads pass through m_buffer, which keeps bytes received
 * beyond what the caller asked for. Failures leave their kind and text in m_error and m_errorText.
 * While disconnect only drops the connection, close also makes later connects, reads and writes
 * fail.
 */
#include "core/SecureTransport.h"
#include "core/TlsModule.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// OpenSSL writes to the socket with write(); a peer that went away must give
// an error, not end the program.
void ignoreBrokenPipe()
{
    // The signal setting belongs to the whole process, so it is made once however many transports
    // are created.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Reads errno, so it has to be called before another system call can change it.
QString systemError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(strerror(errno));
}

// Converts to the timeout poll expects, where -1 waits without limit. An expired deadline gives 0,
// so poll still looks once without waiting.
int remainingMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

} // namespace

SecureTransport::SecureTransport()
{
    ignoreBrokenPipe();
    for (int *pipe : {m_wakePipe, m_nudgePipe}) {
        // Both ends are non-blocking, so writing to a full pipe returns at once and the loop that
        // drains the nudge pipe ends when it is empty.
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

// The constant false lets callers record an error and return in one statement.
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

// Waits for the socket, a close or the deadline, whichever comes first. A close wins over a ready
// socket. The deadline is a fixed point in time, so a retry after a signal waits only for what is
// left.
bool SecureTransport::pollSocket(short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (m_closed)
            return failClosed();
        pollfd fds[2] = {{m_socket, events, 0}, {m_wakePipe[0], POLLIN, 0}};
        // Without a wake pipe only the first entry is polled, and fds[1].revents keeps its initial
        // 0.
        const int ready = ::poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return fail(Error::IoFailed, systemError("poll"));
        // Nothing reads the byte that close writes, so the pipe stays readable and later waits end
        // here too.
        if (m_closed || fds[1].revents)
            return failClosed();
        if (ready == 0)
            return fail(Error::Timeout, QStringLiteral("Timed out"));
        return true; // readable, writable, or an error that the next call reports
    }
}

// A failed attempt closes its socket again, so connectTcp can try the next address with a fresh
// one. The error is recorded before disconnect, whose own system calls could change errno.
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
        // A connect in progress makes the socket writable when it ends, whether it succeeded or
        // not; the outcome has to be fetched with SO_ERROR.
        if (!pollSocket(POLLOUT, deadline)) {
            disconnect();
            return false;
        }
        int socketError = 0;
        socklen_t size = sizeof socketError;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &socketError, &size) != 0 || socketError) {
            // SO_ERROR delivers the code as a value, so it is put into errno for systemError to
            // turn into text.
            errno = socketError ? socketError : errno;
            fail(Error::ConnectFailed, systemError("connect"));
            disconnect();
            return false;
        }
    }
    const int on = 1;
    // Small messages go out at once instead of being held back to be joined. The result is
    // ignored, since the connection works without the option.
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
    // One deadline covers the lookup and all addresses: of 5000 ms, a lookup of 1000 and a first
    // address failing after 3000 leave 1000 for the next.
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
        // After a close or an expired deadline further addresses would fail as well; other errors
        // move on to the next one.
        if (m_error == Error::Closed || m_error == Error::Timeout)
            break;
    }
    freeaddrinfo(addresses);
    // Clears the error an earlier address may have left.
    if (connected)
        m_error = Error::None;
    return connected;
}

// Repeats the call until it no longer asks to wait. False means the wait failed and the error is
// set; true only means that step holds a final result, which may itself be a failure. A TLS read
// can need to write and the reverse, so the event polled for follows the step, not the kind of
// call.
bool SecureTransport::runTls(const std::function<ITlsChannel::Step()> &call,
                             const QDeadlineTimer &deadline, ITlsChannel::Step &step)
{
    for (;;) {
        step = call();
        if (step != ITlsChannel::Step::WantRead && step != ITlsChannel::Step::WantWrite)
            return true;
        if (!pollSocket(step == ITlsChannel::Step::WantRead ? POLLIN : POLLOUT, deadline))
            return false;
    }
}

bool SecureTransport::handshake(const QDeadlineTimer &deadline)
{
    ITlsChannel::Step step;
    const bool answered = runTls([this] { return m_tls->handshake(); }, deadline, step);
    // Taken before the result is looked at, so peerCertificate can still show a rejected
    // certificate after the channel is gone.
    m_peer = m_tls->peerCertificate();
    if (!answered)
        return false;
    if (step == ITlsChannel::Step::Done)
        return true;
    return fail(step == ITlsChannel::Step::CertificateRejected ? Error::CertificateRejected
                                                               : Error::TlsFailed,
                m_tls->errorText());
}

// Turns the open plain connection into a TLS one. Calling it without a connection, or twice, fails
// and changes nothing else; the later failures drop the connection, so the caller cannot carry on
// in plain text by mistake.
bool SecureTransport::startTls(const TlsOptions &options, int timeoutMs)
{
    if (m_closed)
        return failClosed();
    if (m_socket < 0 || m_tls)
        return fail(Error::IoFailed, QStringLiteral("Not connected"));
    // Bytes already buffered came in unencrypted, yet the read methods would hand them out after
    // the handshake as if they had come through TLS.
    if (!m_buffer.isEmpty()) {
        fail(Error::TlsFailed, QStringLiteral("The peer sent data before the TLS handshake"));
        return dropAfterFailure();
    }
    const QDeadlineTimer deadline(timeoutMs);
    // Forgets the certificate of an earlier connection, so a failure before the handshake does not
    // show it.
    m_peer = {};
    ITlsModule *module = tlsModule();
    if (!module) {
        fail(Error::TlsFailed, tlsModuleMissingText());
        return dropAfterFailure();
    }
    QString error;
    m_tls = module->openChannel(m_socket, options, error);
    if (!m_tls) {
        fail(Error::TlsFailed, error);
        return dropAfterFailure();
    }
    if (!handshake(deadline))
        return dropAfterFailure();
    m_error = Error::None;
    return true;
}

bool SecureTransport::dropAfterFailure()
{
    // Keeps the cause across disconnect, so the caller is told why the connection was dropped.
    const Error error = m_error;
    const QString text = m_errorText;
    disconnect();
    return fail(error, text);
}

// Receives straight into the enlarged buffer and then cuts it to what arrived: 100 bytes held and
// 40 received go from 16484 back to 140. After a failure the bytes held before are still there.
bool SecureTransport::fillBuffer(const QDeadlineTimer &deadline)
{
    constexpr qsizetype chunk = 16384;
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + chunk);
    const qsizetype got = receive(m_buffer.data() + held, chunk, deadline);
    m_buffer.resize(held + got);
    return got > 0;
}

// Returns what one read delivers, which may be less than size. Callers take 0 as failure, with the
// peer closing counted as one. The size must be above 0, because recv answers an empty request
// with 0 as well.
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
    if (m_tls) {
        size_t got = 0;
        ITlsChannel::Step step;
        if (!runTls([&] { return m_tls->read(dest, size_t(size), got); }, deadline, step))
            return 0;
        if (step == ITlsChannel::Step::Done)
            return qsizetype(got);
        return failed(step == ITlsChannel::Step::PeerClosed ? Error::PeerClosed : Error::IoFailed,
                      m_tls->errorText());
    }
    for (;;) {
        // Reading comes before polling, so data already waiting is delivered even when the
        // deadline has passed.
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

// The deadline covers the whole block. When it fails, part of the data may already have been sent,
// and how much is not reported.
bool SecureTransport::writeAll(const QByteArray &data, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype done = 0;
    while (done < data.size()) {
        // Checked in each round because a socket that keeps accepting data never reaches
        // pollSocket, which would notice the close.
        if (m_closed)
            return failClosed();
        if (m_socket < 0)
            return fail(Error::IoFailed, QStringLiteral("Not connected"));
        const char *from = data.constData() + done;
        const size_t left = size_t(data.size() - done);
        if (m_tls) {
            size_t sent = 0;
            ITlsChannel::Step step;
            if (!runTls([&] { return m_tls->write(from, left, sent); }, deadline, step))
                return false;
            if (step != ITlsChannel::Step::Done)
                return fail(Error::IoFailed, m_tls->errorText());
            done += qsizetype(sent);
            continue;
        }
        const ssize_t sent = ::send(m_socket, from, left, MSG_NOSIGNAL);
        // A send may take only a part: after 1000 of 4000 bytes the next round starts at 1000 with
        // 3000 left.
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
    // Removes the size of the part, not count, as fewer bytes may have been held.
    m_buffer.remove(0, part.size());
    return part;
}

QByteArray SecureTransport::readSome(qsizetype maxBytes, int timeoutMs)
{
    // Buffered bytes are returned without touching the socket, even if they are fewer than
    // maxBytes. An empty result for a positive maxBytes means failure.
    if (m_buffer.isEmpty() && !fillBuffer(QDeadlineTimer(timeoutMs)))
        return {};
    return takeFromBuffer(maxBytes);
}

// Nothing is taken out before count bytes are there, so after a timeout the partial data stays
// buffered and a later call can go on from it.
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
        // Keeps the buffer from growing without end while no newline arrives.
        if (m_buffer.size() > maxLength)
            return fail(Error::LineTooLong, QStringLiteral("Line too long"));
        if (!fillBuffer(deadline))
            return false;
    }
    // The newline is taken along and then cut off: for "OK\r\n" end is 3, four bytes are taken and
    // two chopped, leaving "OK".
    line = takeFromBuffer(end + 1);
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    return true;
}

// Empties the buffer first, then receives directly into dest, which must have room for count
// bytes. Unlike in readExactly, bytes copied before a failure are no longer in the buffer.
bool SecureTransport::readInto(char *dest, qsizetype count, int timeoutMs)
{
    const qsizetype buffered = qMin(count, m_buffer.size());
    memcpy(dest, m_buffer.constData(), size_t(buffered));
    m_buffer.remove(0, buffered);
    for (qsizetype done = buffered; done < count;) {
        // The timeout starts anew for each piece, so it limits the silence between pieces and not
        // the whole transfer.
        const qsizetype got = receive(dest + done, count - done, QDeadlineTimer(timeoutMs));
        if (got == 0)
            return false;
        done += got;
    }
    return true;
}

QByteArray SecureTransport::readAvailable()
{
    // With an expired deadline the loop takes what is there and ends with Timeout once nothing is
    // left. That is the normal end and is cleared below; another error, such as the peer closing,
    // stays set while the bytes are still returned.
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
    // Adds up three places where data can wait: the buffer, the TLS channel and the kernel's
    // queue. Under TLS the queued part is still encrypted, so the sum is not the exact number of
    // bytes a read will give.
    return m_buffer.size() + (m_tls ? m_tls->pending() : 0) + queued;
}

bool SecureTransport::waitForReadable(int timeoutMs)
{
    // Really receives into the buffer, so true means that there are bytes to take and not just
    // activity on the socket.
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
    // Bytes already taken off the socket would not make poll return, so they are checked first. A
    // pending nudge stays in its pipe for a later call.
    if (!m_buffer.isEmpty() || (m_tls && m_tls->pending() > 0))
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
        // A nudge comes before data: if both are ready the result is Woken, and the next call
        // reports the data. Draining the pipe merges several wake calls into one.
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

// A nudge sent while nobody waits is not lost, since the byte stays in the pipe. If the pipe is
// full the write fails, but the bytes in it already ensure the wake-up.
void SecureTransport::wake()
{
    if (m_nudgePipe[1] >= 0) {
        const char nudge = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_nudgePipe[1], &nudge, 1);
    }
}

void SecureTransport::disconnect()
{
    // The channel works on the socket's descriptor, so it is released before that is closed. The
    // closed flag, the last error and the peer certificate are left as they are.
    m_tls.reset();
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_buffer.clear();
}

// Leaves the socket open for disconnect or the destructor, so its descriptor number cannot be
// reused while a wait still polls it. The flag is set before the byte is written, so a woken wait
// finds it set.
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
    // Tells the local state only; a peer that has gone away shows up at the next read or write.
    return m_socket >= 0 && !m_closed;
}

bool SecureTransport::isTls() const
{
    return m_tls != nullptr;
}

bool SecureTransport::isClosed() const
{
    return m_closed;
}

PeerCertificate SecureTransport::peerCertificate() const
{
    return m_peer;
}
