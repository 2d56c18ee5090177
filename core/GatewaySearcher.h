#pragma once

#include "core/GatewayDiscovery.h"

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// Where the discovery request goes and where we listen for the replies.
struct DiscoverySetup
{
    quint32 address = 0xFFFFFFFFu; // the limited broadcast 255.255.255.255, or one host
    int port = 2198;               // the gateways' discovery port
    int localPort = 2198;          // ours, which the replies come back to; 0: any free port
};

// The socket binds the loopback address when the request goes to this machine,
// else every IPv4 address.
quint32 discoveryBindAddress(const DiscoverySetup &setup);

// LAN discovery: one UDP request, then the first acceptable reply. The socket
// lives on the main thread (its reads come through the event loop) and closes
// once a gateway has answered or it is destroyed.
class GatewaySearcher : public QObject
{
    Q_OBJECT
public:
    explicit GatewaySearcher(QObject *parent = nullptr);
    ~GatewaySearcher() override;

    // Opens the socket and sends the request once. False (with error() telling
    // why) when the port cannot be bound or the request cannot be sent; the
    // program then goes on without discovery.
    bool start(const DiscoverySetup &setup);
    QString error() const { return m_error; }
    bool isListening() const { return m_socket >= 0; }
    // The port the socket is bound to, 0 when none.
    int localPort() const;

    // Raised on the main thread with the first reply taken and its sender's
    // address; the socket is closed by then.
    std::function<void(const DiscoveryReply &reply, const QString &senderAddress)> onFound;
    // Raised with what the log should know: a reply not taken and why, a failed read.
    std::function<void(const QString &text)> onNote;

private:
    void readDatagrams();
    void close();
    bool fail(const QString &what);

    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};
