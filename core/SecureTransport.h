#pragma once

#include "core/TlsModule.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

// One TCP connection on POSIX sockets that can turn into a TLS 1.2 client
// connection (OpenSSL, in the TLS module) after an optional plain exchange on the same socket.
// Every TLS client of the program (gateway socket, form post, HTTP and camera
// clients) is built on it.
//
// One thread owns a transport and calls everything but close(); close() may
// come from any thread and wakes whatever the owner is blocked in. Time-outs
// are in milliseconds; a negative time-out waits without limit (until data, the
// peer closes, or close()).

class SecureTransport
{
public:
    enum class Error {
        None,
        Closed,        // close() was called
        Timeout,       // the time-out ran out
        ConnectFailed, // no TCP connection (no address, refused, unreachable)
        TlsFailed,     // handshake failed for another reason than the certificate
        CertificateRejected,
        PeerClosed,  // the peer closed the connection
        IoFailed,    // a read or write failed, or the transport is not connected
        LineTooLong, // readLine found no line end within its longest length
    };

    SecureTransport();
    ~SecureTransport();
    SecureTransport(const SecureTransport &) = delete;
    SecureTransport &operator=(const SecureTransport &) = delete;

    // TCP to host:port (IPv4). Any earlier connection is dropped first.
    bool connectTcp(const QString &host, quint16 port, int timeoutMs);
    // TLS 1.2 over the open connection. Bytes still buffered from the plain
    // exchange make it fail: the peer spoke before its turn.
    bool startTls(const TlsOptions &options, int timeoutMs);

    // Plain before startTls(), encrypted after it.
    bool writeAll(const QByteArray &data, int timeoutMs = -1);
    // Waits up to the time-out until at least one byte arrived, then returns
    // what is there (at most maxBytes). Empty on time-out, close or error.
    QByteArray readSome(qsizetype maxBytes, int timeoutMs);
    // Exactly count bytes, or empty (and error()) when they do not all arrive in time.
    QByteArray readExactly(qsizetype count, int timeoutMs);
    // One line without its LF (and CR); false when no full line arrived in time.
    bool readLine(QByteArray &line, int timeoutMs, qsizetype maxLength = 64 * 1024);
    // Exactly count bytes into dest (buffered bytes first, then straight from
    // the connection, without an extra copy); false when the connection fails
    // or no more bytes arrive for timeoutMs.
    bool readInto(char *dest, qsizetype count, int timeoutMs);
    // What has arrived so far, without waiting.
    QByteArray readAvailable();
    // How many received bytes wait to be read: buffered here, inside TLS, and
    // in the system's socket queue.
    qsizetype pendingBytes() const;
    // Whether data can be read within the time-out (buffered bytes count).
    bool waitForReadable(int timeoutMs);
    // Like waitForReadable, but wake() ends the wait early too.
    enum class Wait { Readable, Woken, TimedOut, Failed };
    Wait waitForReadableOrWake(int timeoutMs);
    // Ends the owner's waitForReadableOrWake, from any thread; a wake-up while the owner
    // is not waiting ends its next wait at once, so none is lost.
    void wake();

    // Drops the connection (owner thread); the transport can connect again.
    void disconnect();
    // Closes for good, from any thread: blocked and later calls fail with Closed.
    void close();

    bool isConnected() const;
    bool isTls() const;
    bool isClosed() const;
    // The certificate the peer showed in the last handshake (empty der before).
    PeerCertificate peerCertificate() const;

    Error error() const { return m_error; }
    QString errorText() const { return m_errorText; }

private:
    bool fail(Error error, const QString &text);
    bool failClosed();
    bool dropAfterFailure();
    bool pollSocket(short events, const QDeadlineTimer &deadline);
    bool fillBuffer(const QDeadlineTimer &deadline);
    // Receives at least one byte (at most size) into dest; 0 on failure.
    qsizetype receive(char *dest, qsizetype size, const QDeadlineTimer &deadline);
    QByteArray takeFromBuffer(qsizetype count);
    bool connectAddress(const struct sockaddr *address, unsigned length,
                        const QDeadlineTimer &deadline);
    bool handshake(const QDeadlineTimer &deadline);
    // Repeats one step of the TLS session while it waits for the socket; false when the wait
    // failed, else the step's last answer in step.
    bool runTls(const std::function<ITlsChannel::Step()> &call, const QDeadlineTimer &deadline,
                ITlsChannel::Step &step);

    int m_socket = -1;
    int m_wakePipe[2] = {-1, -1};  // close()
    int m_nudgePipe[2] = {-1, -1}; // wake()
    std::atomic<bool> m_closed = false;
    std::unique_ptr<ITlsChannel> m_tls;
    PeerCertificate m_peer;
    QByteArray m_buffer;
    Error m_error = Error::None;
    QString m_errorText;
};
