/*
 * Hashes bytes with SHA-256 and gives the digest as text.
 */
#include "core/Digest.h"

#include <QCryptographicHash>

QString Sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
}
