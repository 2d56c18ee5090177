/*
 * Gets a worker thread the data it needs to reach the relay, and joins a connection with it. A
 * route is made in three steps: the main thread reads the account, the worker fetches a new token
 * if one is due, and the main thread turns the reply into a hash and fills in the route.
 * RouteSteps carries the values between them. joinThroughRelay() then uses such a route for the
 * handshake.
 */
#include "core/RelayRoute.h"
#include "core/GatewayWire.h"
#include "core/MainThreadHandOver.h"
#include "core/OrvixLog.h"
#include "core/RelayHandshake.h"
#include "core/TorvixSettings.h"

#include <QCoreApplication>
#include <QMutex>
#include <memory>

namespace {

QMutex sourceMutex;
RelayRouteSource routeSource;

// What the two main-thread steps of a route hand to each other; shared, as a
// step may run after the worker stopped waiting for it.
struct RouteSteps
{
    std::weak_ptr<const TorvixSettings> account; // whose token the worker fetched
    bool tokenDue = false;
    QString form;
    RelayTokenReply reply;
    RelayRoute route;
};

} // namespace

RelayRouteSource
mainThreadRelayRouteSource(std::function<std::shared_ptr<TorvixSettings>()> account)
{
    return [account](const std::atomic<bool> &stop) {
        QObject *mainThread = QCoreApplication::instance();
        // Held by the steps as well as by the worker, so a step that runs late still has valid
        // memory to write to.
        auto steps = std::make_shared<RouteSteps>();
        runOnMainThreadAndWait(
            mainThread,
            [account, steps] {
                if (const std::shared_ptr<TorvixSettings> current = account()) {
                    steps->account = current;
                    steps->tokenDue = current->relayTokenDue(false);
                    steps->form = current->serviceForm();
                }
            },
            stop);
        // Expired covers both no account at the first step and one freed since; the weak pointer
        // does not keep it alive.
        if (steps->account.expired() || stop)
            return RelayRoute();
        // Stays so when no token is due; the second step still needs a reply to pass on.
        steps->reply.kind = RelayTokenReply::Kind::KeepOld;
        if (steps->tokenDue) {
            steps->reply = TorvixSettings::fetchRelayToken(steps->form);
            // Ends here with the fetch's code and an empty hash; the account is not asked again.
            if (steps->reply.kind == RelayTokenReply::Kind::Failed)
                return RelayRoute{steps->reply.code, {}, {}, 0, 0, 0};
        }
        runOnMainThreadAndWait(
            mainThread,
            [account, steps] {
                const std::shared_ptr<TorvixSettings> current = account();
                if (!current || current != steps->account.lock())
                    return; // the account changed meanwhile: no route
                RelayRoute &route = steps->route;
                route.hash = current->hashFromToken(steps->reply, route.code);
                const TorvixRelayToken token = current->relayToken();
                route.relayHost = token.OCShost;
                route.relayPort = token.OCSport;
                route.deviceNumber = token.OCSdevID;
                route.clientId = current->cliID;
            },
            stop);
        return stop ? RelayRoute() : steps->route;
    };
}

void setCurrentRelayRouteSource(RelayRouteSource source)
{
    QMutexLocker lock(&sourceMutex);
    routeSource = std::move(source);
}

RelayRoute currentRelayRoute(const std::atomic<bool> &stop)
{
    RelayRouteSource source;
    {
        // Copied under the lock but called without it: a source may wait for the main thread,
        // which would hang if it were itself waiting here to set another source.
        QMutexLocker lock(&sourceMutex);
        source = routeSource;
    }
    return source ? source(stop) : RelayRoute();
}

int joinThroughRelay(SecureTransport &transport, const RelayRoute &route, const QString &host,
                     int port, const std::atomic<bool> &stop, int timeoutMs)
{
    // Host and port with one space between, as in "cam 80". The limit of 100 characters covers all
    // of it, so port 80 leaves 97 for the host.
    const QString target = host + QLatin1Char(' ') + QString::number(port);
    const std::optional<QByteArray> block =
        relayHandshakeBlock(route.hash, route.deviceNumber, route.clientId, target);
    // Nothing has been sent at this point.
    if (!block)
        return GatewayResult::RelayRefused;
    TransportRelayChannel channel(transport, stop, timeoutMs);
    QString failure;
    const int result = runRelayHandshake(channel, *block, &failure, RelayTokens::HashOrTwo);
    if (!failure.isEmpty())
        Log(QStringLiteral("Error raised, with message : ") + failure);
    return result;
}
