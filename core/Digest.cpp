#include "core/Digest.h"

#include <openssl/evp.h>

QString Sha256Hex(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD *sha256 = EVP_sha256();
    if (!sha256 ||
        EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, sha256, nullptr) != 1)
        return {};
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<char *>(digest), length).toHex().toUpper());
}
