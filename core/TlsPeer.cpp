/*
 * Prepares values for checking a TLS peer: the kind of its host name and its certificate's
 * fingerprint.
 */
#include "core/TlsPeer.h"

#include "core/Digest.h"

#include <arpa/inet.h>

HostCheck hostCheckFor(const QString &hostName)
{
    const QByteArray name = hostName.trimmed().toLatin1();
    unsigned char address[16];
    const bool isIp = inet_pton(AF_INET, name.constData(), address) == 1 ||
                      inet_pton(AF_INET6, name.constData(), address) == 1;
    return {isIp ? HostCheck::Kind::IpAddress : HostCheck::Kind::Dns, QString::fromLatin1(name)};
}

QString certificateFingerprint(const QByteArray &der)
{
    return der.isEmpty() ? QString() : Sha256Hex(der).toLower();
}
