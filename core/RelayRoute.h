#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class SecureTransport;
class TorvixSettings;

// What a client needs to reach a host behind the current account's gateway
// through the relay service: a fresh connection hash and where the relay is.
// The HTTP and camera clients take it on their worker threads.
struct RelayRoute
{
    qint32 code = -1; // the hash fetch's code: 0 success (see TorvixSettings::getNewOCSHash)
    QString hash;     // connection hash, 64 hex digits
    QString relayHost;
    int relayPort = 0;
    qint32 deviceNumber = 0; // the relay's number for the gateway
    qint64 clientId = 0;
};

// A source of routes is called on a worker thread; stop tells it that the
// worker is being stopped and must not wait any longer.
using RelayRouteSource = std::function<RelayRoute(const std::atomic<bool> &stop)>;

// The source over accounts that the main thread owns: account() runs on the
// main thread and gives the current account (none: nullptr). A new relay
// token is fetched on the worker; the account itself is read and its token
// counted on the main thread only.
RelayRouteSource
mainThreadRelayRouteSource(std::function<std::shared_ptr<TorvixSettings>()> account);

// The source of the current account's route, set by the owner of the accounts.
// Without a source there is no route (code -1).
void setCurrentRelayRouteSource(RelayRouteSource source);
RelayRoute currentRelayRoute(const std::atomic<bool> &stop);

// The relay handshake on a plain connection to the route's relay, asking it to
// join host:port behind the gateway (HTTP and camera clients). 0 when joined or
// when stop was set; otherwise the handshake's code (see runRelayHandshake).
// A failure is logged.
int joinThroughRelay(SecureTransport &transport, const RelayRoute &route, const QString &host,
                     int port, const std::atomic<bool> &stop, int timeoutMs);
