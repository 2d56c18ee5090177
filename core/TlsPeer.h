#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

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
