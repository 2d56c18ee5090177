#pragma once

#include "core/GatewayCertificate.h"
#include "core/SecureTransport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// One TLS connection to a gateway, straight or through the relay service.
// Its connection thread owns it and calls it from that thread; only CloseCon
// may come from another thread (it wakes whatever the owner is blocked in).
class TorvixConnectorSocket
{
public:
    TorvixConnectorSocket();
    ~TorvixConnectorSocket();
    TorvixConnectorSocket(const TorvixConnectorSocket &) = delete;
    TorvixConnectorSocket &operator=(const TorvixConnectorSocket &) = delete;

    // Where to connect: the gateway, or the relay server for ConnectOCS.
    QString Host;
    int Port = 2199;

    QString hash; // connection hash of the relay handshake
    std::atomic<bool> stop = true;
    QString FxUsername, FxPassword, FxSharedKey;
    bool FPersistant = false;
    int FStatusCode = 0;
    QString FContentType;
    qint64 FContentLength = 0;
    bool FConnectedX = false;
    std::atomic<bool> Closing = false;
    bool fconnecting = false;
    int ErrorNr = 0;
    QString Readline;
    // The account's relay device number and client id, sent by the relay
    // handshake (copies, so that the socket never reads the account itself).
    qint32 OCSdevID = 0;
    qint64 cliID = 0;
    int firmwareversion = 0;
    bool sslfail = false;
    QString CertStr; // the gateway's expected fingerprint (appcert)
    int manMVC = -1; // the validation code the user entered for this gateway

    // Called on the owner thread with every check of a gateway certificate,
    // so that its result can be handed to the account's owner.
    std::function<void(const CertificateCheck &)> certificateChecked;
    // Called on the owner thread before every step that must not overtake
    // what the owner handed to the main thread earlier.
    std::function<void()> rendezvous;

    bool ConnectSSL();
    bool ConnectPersistant();
    bool ConnectOCS(const QString &connectionHash, bool persistent);
    // Writes one request; outside persistent mode also reads and checks the
    // reply head. extraLines null means "no list" (one empty line is sent).
    bool POST(const QString &path, int version, int subVersion, const QStringList *extraLines);
    // What arrives within waitMs (empty when nothing did, or wakeRead() ended the
    // wait); false when the connection failed or is closed.
    bool readArrived(QByteArray &bytes, int waitMs);
    // Ends the owner's wait in readArrived at once, from any thread.
    void wakeRead() { m_transport.wake(); }
    // The reply body, FContentLength bytes; nothing when it does not arrive.
    std::optional<QByteArray> readBuffer();
    std::optional<QString> readCompleteBufferUTF8();
    bool writeln(const QString &text);
    // Drops the connection; the socket can connect again.
    void oDisconnect();
    // Closes for good, from any thread.
    void CloseCon();
    // The verification hook of the TLS handshake.
    bool VerifyPeer(const PeerCertificate &certificate);

private:
    void InitComponent();
    void runRendezvous();
    bool beginConnect();
    bool failConnect();
    bool persistentStart();
    bool OCSBeforeConnect();
    TlsOptions tlsOptions();
    int readReplyHead();

    SecureTransport m_transport;
};
