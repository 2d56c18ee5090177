#pragma once

#include "PeerProcess.h"

#include <QString>

namespace orvixtest {

// The relay test peer (tools/relay_peer.py) joining the connections it accepts
// to a local port, with the current relay route of the HTTP and camera clients
// pointed at it; the route goes again with this object.
class RelayPeer
{
public:
    static const QString hash;
    static constexpr qint32 deviceNumber = 4711;
    static constexpr qint64 clientId = 1234567890123LL;

    ~RelayPeer();
    // Joins to 127.0.0.1:joinedPort; mode as the peer's --mode.
    bool start(quint16 joinedPort, const QString &mode);

    PeerProcess process;
};

} // namespace orvixtest
