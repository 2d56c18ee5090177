#pragma once

#include "PeerProcess.h"

#include <QString>
#include <QStringList>

namespace orvixtest {

// The RTSP test server (tools/rtsp_peer.py): a live H.264 test picture at
// rtsp://127.0.0.1:<port>/cam over UDP and TCP. A client that seeks the live source stalls
// the server for a while, so every fixture starts its own.
class RtspPeer
{
public:
    // arguments: "--auth", "digest" and so on (see the script).
    bool start(const QStringList &arguments = {}) { return m_peer.start(QStringLiteral("rtsp_peer.py"), arguments); }
    QString url(const QString &credentials = QString()) const
    {
        const QString user = credentials.isEmpty() ? QString() : credentials + QLatin1Char('@');
        return QStringLiteral("rtsp://") + user +
               QStringLiteral("127.0.0.1:%1/cam").arg(m_peer.port());
    }
    QString errorText() const { return m_peer.errorText(); }

private:
    PeerProcess m_peer;
};

} // namespace orvixtest
