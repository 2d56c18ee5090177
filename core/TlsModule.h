#pragma once

#include "core/TlsPeer.h"

#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <cstddef>
#include <memory>

// One TLS 1.2 client session over a connected socket, as SecureTransport drives it: every
// call does what it can without blocking and says what it waits for; the caller polls the
// socket and calls again. Used by the thread that made it.
class ITlsChannel
{
public:
    enum class Step {
        Done,
        WantRead,  // call again when the socket is readable
        WantWrite, // call again when the socket is writable
        PeerClosed,
        CertificateRejected,
        Failed,
    };

    virtual ~ITlsChannel() = default;
    // One step of the handshake; the peer is checked as the options given to openChannel say.
    virtual Step handshake() = 0;
    virtual Step read(char *dest, size_t size, size_t &got) = 0;
    virtual Step write(const char *from, size_t size, size_t &sent) = 0;
    // Decrypted bytes waiting to be read.
    virtual qsizetype pending() const = 0;
    // The certificate the peer showed (empty der before the handshake ended).
    virtual PeerCertificate peerCertificate() const = 0;
    // Why the last step failed or rejected the peer.
    virtual QString errorText() const = 0;
};

// The module that holds the program's TLS and key derivation library (OpenSSL): the program
// loads it with the first TLS connection or settings PIN, so a start without them never maps
// that library. Everything here is plain C++ and Qt Core, so both sides share it without
// sharing a library. Its calls may come from any thread.
class ITlsModule
{
public:
    virtual ~ITlsModule() = default;
    // A session over socket, set up to check the peer as options say (options must live as
    // long as the session); nullptr with the reason in error when it cannot be set up.
    virtual std::unique_ptr<ITlsChannel> openChannel(int socket, const TlsOptions &options,
                                                     QString &error) = 0;
    // PBKDF2-HMAC-SHA256 of secret; empty when it cannot be computed.
    virtual QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int rounds,
                                    int length) = 0;
};

#define ITlsModule_iid "org.orvix.ITlsModule/1.0"
Q_DECLARE_INTERFACE(ITlsModule, ITlsModule_iid)

// The TLS module ("orvix_tls", see programModule()), loaded on its first use from any thread;
// nullptr when it cannot be loaded.
ITlsModule *tlsModule();
// The text for a connection or PIN that needs the TLS module when it cannot be loaded.
QString tlsModuleMissingText();
