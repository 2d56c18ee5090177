/*
 * Looks for a gateway on the local network: start sends one datagram and returns, and the event
 * loop calls readDatagrams when replies arrive. Each datagram has to pass as a reply, come from a
 * local sender and parse before it counts; the first that does closes the search and goes to
 * onFound. Rejected replies are reported through onNote and the search goes on. A search has no
 * time limit of its own, so it lasts until a reply, an error, close or destruction.
 */
#include "core/GatewaySearcher.h"

#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Larger datagrams are cut; only their first line counts anyway.
constexpr int datagramBytes = 2048;

QString systemError()
{
    // Reads errno, so it has to run before another system call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

sockaddr_in socketAddress(quint32 address, int port)
{
    sockaddr_in place{};
    place.sin_family = AF_INET;
    place.sin_addr.s_addr = htonl(address);
    place.sin_port = htons(quint16(port));
    return place;
}

// The IPv4 networks of this machine's interfaces now (they may change while we run).
QList<Ipv4Network> interfaceNetworks()
{
    QList<Ipv4Network> networks;
    ifaddrs *interfaces = nullptr;
    // An empty list leaves only loopback senders acceptable.
    if (getifaddrs(&interfaces) != 0)
        return networks;
    for (const ifaddrs *each = interfaces; each; each = each->ifa_next) {
        // Interfaces may come without an address or netmask, and the same interface is listed
        // again for other address families.
        if (!each->ifa_addr || !each->ifa_netmask || each->ifa_addr->sa_family != AF_INET)
            continue;
        const auto *address = reinterpret_cast<const sockaddr_in *>(each->ifa_addr);
        const auto *netmask = reinterpret_cast<const sockaddr_in *>(each->ifa_netmask);
        networks.append({ntohl(address->sin_addr.s_addr), ntohl(netmask->sin_addr.s_addr)});
    }
    freeifaddrs(interfaces);
    return networks;
}

} // namespace

quint32 discoveryBindAddress(const DiscoverySetup &setup)
{
    // A request to this machine itself is sent from loopback, so nothing from the network can
    // reach that socket.
    return isLoopback(setup.address) ? INADDR_LOOPBACK : INADDR_ANY;
}

GatewaySearcher::GatewaySearcher(QObject *parent)
    : QObject(parent)
{}

GatewaySearcher::~GatewaySearcher()
{
    close();
}

bool GatewaySearcher::fail(const QString &what)
{
    // The text is built before close, which may overwrite errno.
    m_error = what + QStringLiteral(": ") + systemError();
    close();
    return false;
}

bool GatewaySearcher::start(const DiscoverySetup &setup)
{
    // Ends a search still running, so start may be called again at any time without leaking its
    // socket.
    close();
    m_error.clear();
    // Non-blocking, because readDatagrams reads until nothing is left and would otherwise hang the
    // event loop there.
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return fail(QStringLiteral("no UDP socket"));
    const int on = 1;
    // Without this option the system refuses to send to a broadcast address.
    if (::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        return fail(QStringLiteral("broadcast not allowed"));
    const sockaddr_in local = socketAddress(discoveryBindAddress(setup), setup.localPort);
    // Bound before sending, since the request's source port is where replies to it come back.
    if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0)
        return fail(QStringLiteral("port %1 cannot be bound").arg(setup.localPort));
    const QByteArray request = discoveryRequest();
    const sockaddr_in target = socketAddress(setup.address, setup.port);
    if (::sendto(m_socket, request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr *>(&target), sizeof target) < 0)
        return fail(QStringLiteral("the request to %1:%2 cannot be sent")
                        .arg(ipv4Text(setup.address))
                        .arg(setup.port));
    // Replies that arrive before the notifier exists wait in the socket's buffer and trigger it
    // later.
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GatewaySearcher::readDatagrams);
    return true;
}

int GatewaySearcher::localPort() const
{
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // Asks the system rather than the setup, so it also tells the port chosen when the setup asked
    // for 0. Gives 0 when no search runs.
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&bound), &size) != 0)
        return 0;
    return ntohs(bound.sin_port);
}

void GatewaySearcher::readDatagrams()
{
    QByteArray datagram(datagramBytes, Qt::Uninitialized);
    // Tested each round because an onNote callback may have closed the search.
    while (m_socket >= 0) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = ::recvfrom(m_socket, datagram.data(), size_t(datagram.size()), 0,
                                       reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (got < 0) {
            // These three mean no datagram right now, not a broken socket. For others fail closes
            // the search before onNote hears of it.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                fail(QStringLiteral("the replies cannot be read"));
                if (onNote)
                    onNote(m_error);
            }
            return; // otherwise nothing more for now: the notifier calls again
        }
        const QByteArray received = datagram.left(got);
        // Dropped without a note: a broadcast request may come back to its own sender, and other
        // clients' requests are no errors either.
        if (!isDiscoveryReply(received))
            continue;
        const quint32 sender = ntohl(from.sin_addr.s_addr);
        const QString senderText = ipv4Text(sender);
        // The networks are read for each reply, so an interface that came up during the search
        // counts.
        if (!isLocalSender(sender, interfaceNetworks())) {
            if (onNote)
                onNote(
                    QStringLiteral("a reply from %1, outside the local network").arg(senderText));
            continue;
        }
        const std::optional<DiscoveryReply> reply = parseDiscoveryReply(received);
        if (!reply) {
            if (onNote)
                onNote(QStringLiteral("a malformed reply from %1").arg(senderText));
            continue;
        }
        // Closed before the callback, so onFound may start a new search at once. The reply and the
        // sender's text are locals and outlive the socket.
        close();
        if (onFound)
            onFound(*reply, senderText);
        // Leaves the loop even if onFound opened a new socket, whose replies are left to its own
        // notifier.
        return;
    }
}

void GatewaySearcher::close()
{
    // The notifier may be the one that called us: it goes once its signal returned.
    if (m_notifier) {
        // Switched off before the socket is closed, as the object lives on until the event loop
        // deletes it and must not watch a descriptor number that may be reused.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_socket >= 0)
        ::close(m_socket);
    // Marks the search as ended, which makes a second close harmless and stops the loop in
    // readDatagrams.
    m_socket = -1;
}
