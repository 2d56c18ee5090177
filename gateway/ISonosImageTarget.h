#pragma once

#include <QByteArray>

// The receiver of a Sonos player's album art fetched through the gateway
// (TKanzo::getSonosImage). The bytes are the gateway's reply, not yet decoded.
class ISonosImageTarget
{
public:
    virtual ~ISonosImageTarget() = default;
    virtual void parseImage(const QByteArray &bytes) = 0;
};
