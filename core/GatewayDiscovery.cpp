/*
 * Builds the search request, reads the replies to it and tells whether a sender is on a local
 * network. A datagram is first recognised as a reply and then parsed strictly, so a caller can
 * tell a malformed reply from unrelated traffic. Nothing here touches a socket or keeps state;
 * addresses are numbers in host byte order throughout.
 */
#include "core/GatewayDiscovery.h"

#include <QStringList>

namespace {

constexpr int defaultGatewayPort = 2199;
constexpr qsizetype longestName = 64;
const QByteArray replyStart = QByteArrayLiteral("Here I am");
const QByteArray namedReply = QByteArrayLiteral("Here I am - ");
const QByteArray portReply = QByteArrayLiteral("Here I am # ");

bool isPrintableName(const QByteArray &name)
{
    if (name.size() > longestName)
        return false;
    for (char c : name) {
        // Bytes above 127 fail on either side: they are negative where char is signed and beyond
        // '~' where it is not.
        if (c < ' ' || c > '~')
            return false;
    }
    return true;
}

std::optional<int> portNumber(const QByteArray &text)
{
    const QByteArray digits = text.trimmed();
    // Five digits hold 65535 and cannot overflow toInt. The digit check below also refuses a sign,
    // which toInt would take.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const int port = digits.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

QByteArray discoveryRequest()
{
    return QByteArrayLiteral("Searching orvixs\n");
}

bool isDiscoveryReply(const QByteArray &datagram)
{
    // The whole datagram is searched for the name, not just the first line that parsing uses.
    return datagram.startsWith(replyStart) && !datagram.contains("Quilet");
}

std::optional<DiscoveryReply> parseDiscoveryReply(const QByteArray &datagram)
{
    if (!isDiscoveryReply(datagram))
        return std::nullopt;
    const qsizetype end = datagram.indexOf('\n');
    QByteArray line = end < 0 ? datagram : datagram.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    QByteArray name;
    int port = defaultGatewayPort;
    if (line.startsWith(namedReply)) {
        name = line.mid(namedReply.size());
    } else if (line.startsWith(portReply)) {
        const QByteArray rest = line.mid(portReply.size());
        const qsizetype dash = rest.indexOf('-');
        if (dash >= 0)
            name = rest.mid(dash + 1);
        const std::optional<int> named = portNumber(dash >= 0 ? rest.left(dash) : rest);
        if (!named)
            return std::nullopt;
        port = *named;
    }
    if (!isPrintableName(name))
        return std::nullopt;
    return DiscoveryReply{QString::fromLatin1(name), port};
}

bool isLocalSender(quint32 sender, const QList<Ipv4Network> &networks)
{
    if (isLoopback(sender))
        return true;
    for (const Ipv4Network &network : networks) {
        // A netmask of 0 would make every sender match, so such a network is passed over.
        if (network.netmask != 0 &&
            (sender & network.netmask) == (network.address & network.netmask))
            return true;
    }
    return false;
}

std::optional<quint32> parseIpv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10);
        // toUInt accepts a leading plus sign or blank, hence the look at the first character.
        // Leading zeros stay decimal: "010" is 10.
        if (!ok || part.isEmpty() || part.size() > 3 || value > 255 || !part.at(0).isDigit())
            return std::nullopt;
        address = (address << 8) | value;
    }
    return address;
}

QString ipv4Text(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

bool isLoopback(quint32 address)
{
    return (address >> 24) == 127;
}
