#pragma once

#include <QByteArray>

// The receiver of a Sonos player's album art fetched through the gateway
// (TKanzo::getSonosImage). The bytes are the gateway's reply, not yet decoded.
class ISonosImageTarget
{
public:
    virtual ~ISonosImageTarget() = default;
    virtual void parseImage(const QByteArray &bytes) = 0;
    // An album cover (a row or a plan icon) takes the answer to each of its own requests; the
    // full-screen player only while it is still the one the controller names as requester,
    // so art asked for by a player that was left is dropped.
    virtual bool takesEveryAnswer() const { return false; }
};
