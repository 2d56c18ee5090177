#pragma once

#include <QString>
#include <functional>

struct RelayAccess;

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

// A new connection hash for the account (blocks on the web service when the
// account needs a new relay token) and the account's relay server.
RelayRoute relayRouteOf(const RelayAccess &account);

// The source of the current account's route, set by the owner of the accounts.
// Called on worker threads; without a source there is no route (code -1).
void setCurrentRelayRouteSource(std::function<RelayRoute()> source);
RelayRoute currentRelayRoute();
