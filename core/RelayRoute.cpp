#include "core/RelayRoute.h"
#include "core/TorvixSettings.h"

#include <QMutex>

namespace {

QMutex sourceMutex;
std::function<RelayRoute()> routeSource;

} // namespace

RelayRoute relayRouteOf(const RelayAccess &account)
{
    RelayRoute route;
    route.hash = account.newHash(false, route.code);
    const TorvixRelayToken token = account.token();
    route.relayHost = token.OCShost;
    route.relayPort = token.OCSport;
    route.deviceNumber = token.OCSdevID;
    route.clientId = account.cliID;
    return route;
}

void setCurrentRelayRouteSource(std::function<RelayRoute()> source)
{
    QMutexLocker lock(&sourceMutex);
    routeSource = std::move(source);
}

RelayRoute currentRelayRoute()
{
    std::function<RelayRoute()> source;
    {
        QMutexLocker lock(&sourceMutex);
        source = routeSource;
    }
    return source ? source() : RelayRoute();
}
