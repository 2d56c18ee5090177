#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <functional>

// One TCP connection on POSIX sockets that can turn into a TLS 1.2 client
// connection (OpenSSL) after an optional plain exchange on the same socket.
// Every TLS client of the program (gateway socket, form post, HTTP and camera
// clients) is built on it.
//
// One thread owns a transport and calls everything but close(); close() may
// come from any thread and wakes whatever the owner is blocked in. Time-outs
// are in milliseconds; a negative time-out waits without limit (until data, the
// peer closes, or close()).

// The peer's certificate as the caller sees it.
struct PeerCertificate
{
    QByteArray der;
    QString fingerprint; // SHA-256 of the DER form, 64 lower-case hex digits
    QString subject;     // one-line form, e.g. "/C=NL/O=maker/CN=gateway"
};

// How the peer is checked during the TLS handshake.
struct TlsOptions
{
    enum class Mode {
        Pinned,   // any chain; acceptPeer decides on the peer certificate alone
        SystemCas // chain to the system's CAs (plus caFile) and the host name
    };
    Mode mode = Mode::SystemCas;
    QString hostName; // SystemCas: the name or IPv4 address the certificate must carry
    QString caFile;   // SystemCas: PEM file of extra trusted CAs; empty = none
    // Pinned: true accepts the peer. Runs on the owner thread, inside the handshake.
    std::function<bool(const PeerCertificate &)> acceptPeer;
};

// What the host-name check compares: an IP address or a DNS name (pure).
struct HostCheck
{
    enum class Kind { Dns, IpAddress };
    Kind kind = Kind::Dns;
    QString value;
};
HostCheck hostCheckFor(const QString &hostName);
// SHA-256 of DER bytes as 64 lower-case hex digits (pure).
QString certificateFingerprint(const QByteArray &der);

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
    bool configureVerification(const TlsOptions &options);
    bool handshake(const QDeadlineTimer &deadline);
    // Repeats one OpenSSL call while it waits for the socket; its SSL_get_error
    // reason (SSL_ERROR_NONE on success), or waitFailed when the wait failed.
    int runTls(const std::function<int()> &call, const QDeadlineTimer &deadline);
    static constexpr int waitFailed = -1;

    int m_socket = -1;
    int m_wakePipe[2] = {-1, -1};  // close()
    int m_nudgePipe[2] = {-1, -1}; // wake()
    std::atomic<bool> m_closed = false;
    struct ssl_ctx_st *m_context = nullptr;
    struct ssl_st *m_ssl = nullptr;
    const TlsOptions *m_options = nullptr; // during startTls only
    PeerCertificate m_peer;
    bool m_peerAccepted = false;
    QByteArray m_buffer;
    Error m_error = Error::None;
    QString m_errorText;

    friend int secureTransportVerify(int, struct x509_store_ctx_st *);
};
