#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The datagrams of LAN discovery: one request sent to the network, and the
// "Here I am" replies of the gateways that hear it. Plain ASCII, one datagram
// each way.

// A gateway's answer: its name (an account's remote host; may be empty) and
// the port of its TLS service.
struct DiscoveryReply
{
    QString name;
    int port = 0;
    bool operator==(const DiscoveryReply &) const = default;
};

// What a gateway hears: "Searching orvixs" and a line feed.
QByteArray discoveryRequest();

// The reply a datagram carries, or nothing when it is no reply or one we do
// not take. Only its first line counts; a line feed or carriage return and line
// feed end it. "Here I am - <name>" serves on port 2199; "Here I am # <port>"
// with an optional "-<name>" (split at the first "-") names its port. Texts
// that mention "Quilet" come from other devices and are ignored. A port must
// be a decimal number from 1 to 65535, and a name at most 64 printable ASCII
// characters: anything else is dropped rather than put into an account.
std::optional<DiscoveryReply> parseDiscoveryReply(const QByteArray &datagram);
// Whether the datagram means to be a gateway's reply (taken or not): requests
// of other clients, our own included, and other devices' texts are not.
bool isDiscoveryReply(const QByteArray &datagram);

// An IPv4 network of one of this machine's interfaces, in host byte order.
struct Ipv4Network
{
    quint32 address = 0;
    quint32 netmask = 0;
};

// Replies are taken only from this machine (127.0.0.0/8) or from a network one
// of its interfaces is on: a gateway is found on the local network, never
// through a router.
bool isLocalSender(quint32 sender, const QList<Ipv4Network> &networks);

// Dotted IPv4 text ("192.168.1.20") as a number in host byte order.
std::optional<quint32> parseIpv4(const QString &text);
QString ipv4Text(quint32 address);
bool isLoopback(quint32 address);
