#pragma once

#include "PeerProcess.h"
#include "TestFolders.h"

#include <QJsonObject>
#include <QList>
#include <QSize>

namespace orvixtest {

// The camera test peer (tools/camera_peer.py) with pictures of its own: the
// stream's frames are JPEG pictures of frameSize(i), the single pictures a
// JPEG and a PNG of snapSize, so a test can tell by its size which one arrived.
class CameraPeer
{
public:
    static constexpr int frameCount = 3;
    static QSize frameSize(int i) { return QSize(16, 8 + i); }
    static constexpr QSize snapSize{24, 12};

    bool start();
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString &path) const;
    // The requests the peer received so far, in order (method, path, authorization, time).
    QList<QJsonObject> requests();
    quint16 port() const { return m_peer.port(); }
    QString errorText() const { return m_errorText; }

private:
    ScratchFolder m_folder;
    PeerProcess m_peer;
    QString m_errorText;
};

} // namespace orvixtest
