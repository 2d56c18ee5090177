#pragma once

#include "PeerProcess.h"
#include "TestFolders.h"

#include <QJsonObject>
#include <QList>

namespace orvixtest {

// The maker's web service test peer (tools/service_peer.py) with a throw-away
// CA, and our configuration pointed at it.
class ServicePeer
{
public:
    ServicePeer() = default;
    ~ServicePeer();
    // Starts the peer; otherHostCertificate makes it show a certificate for
    // another host name. trustCa puts the test CA into the configuration, and timeoutMs the
    // time-out of a form post (the program's own by default: a loaded machine needs it).
    bool start(bool otherHostCertificate = false, bool trustCa = true, int timeoutMs = 10000);
    // Starts the peer as a plain HTTP server.
    bool startPlain();
    // INI text added to the configuration that start() loads, e.g. "[http]\nreadTimeoutMs=300\n".
    QByteArray extraConfig;
    // What the peer does from the next request on (see the peer's description).
    void control(const QJsonObject &settings);
    // The requests the peer received, in order (method, path, host, body).
    QList<QJsonObject> requests() const;
    quint16 port() const { return m_peer.port(); }
    QString errorText() const { return m_errorText; }

private:
    bool launch(const QStringList &arguments, const QByteArray &config);

    ScratchFolder m_folder;
    TestCertificates m_certificates;
    PeerProcess m_peer;
    QString m_errorText;
};

} // namespace orvixtest
