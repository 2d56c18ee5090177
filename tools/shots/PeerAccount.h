#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ShotContext;

// The gateway test peer (tools/gateway_peer.py) serving the sample profile on 127.0.0.1, on a
// certificate of its own, and the settings file of an account for it, for the length of a
// scene. design is the account's design (1 design one, 0 classic).
class GatewayPeer
{
public:
    explicit GatewayPeer(int design);
    ~GatewayPeer();

    // Sends one command line to the peer (see tools/gateway_peer.py).
    void command(const QString &line);

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

// Loads the account on the peer, waits for its profile and shows it in the context's design.
void showPeerAccount(ShotContext &ctx);
