/*
 * Starts the relay script in front of a local port and then publishes a route to it. The script
 * and the route get the same hash, device number and client id, so both sides agree.
 */
#include "RelayPeer.h"

#include "core/RelayRoute.h"

namespace orvixtest {

const QString RelayPeer::hash = QStringLiteral("00112233445566778899AABBCCDDEEFF"
                                               "FFEEDDCCBBAA99887766554433221100");

RelayPeer::~RelayPeer()
{
    // Runs before the process member is destroyed, so the route is withdrawn while the peer still
    // lives.
    setCurrentRelayRouteSource({});
}

bool RelayPeer::start(quint16 joinedPort, const QString &mode)
{
    if (!process.start(QStringLiteral("relay_peer.py"),
                       {QStringLiteral("--gateway-port"), QString::number(joinedPort),
                        QStringLiteral("--hash"), hash, QStringLiteral("--devid"),
                        QString::number(deviceNumber), QStringLiteral("--clientid"),
                        QString::number(clientId), QStringLiteral("--target"),
                        QStringLiteral("127.0.0.1 %1").arg(joinedPort), QStringLiteral("--mode"),
                        mode}))
        return false;
    // Set only once the peer is up, as its port is not known before; the port is copied, so the
    // source holds no pointer to this object.
    setCurrentRelayRouteSource([port = process.port()](const std::atomic<bool> &) {
        return RelayRoute{0, hash, QStringLiteral("127.0.0.1"), port, deviceNumber, clientId};
    });
    return true;
}

} // namespace orvixtest
