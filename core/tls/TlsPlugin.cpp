/*
 * Hands the TLS module's two services to the OpenSSL code: channels come from OpenSslChannel, key
 * derivation from OpenSSL's PBKDF2 with HMAC-SHA-256.
 */
#include "core/tls/TlsPlugin.h"

#include "core/tls/OpenSslChannel.h"

#include <openssl/evp.h>

std::unique_ptr<ITlsChannel> TlsPlugin::openChannel(int socket, const TlsOptions &options,
                                                    QString &error)
{
    // The channel has a reference member for its options, so options must outlive the channel
    // returned here.
    return OpenSslChannel::open(socket, options, error);
}

QByteArray TlsPlugin::pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int rounds,
                                   int length)
{
    QByteArray hash(length, Qt::Uninitialized);
    // OpenSSL returns 1 on success. Anything else gives an empty array, so the uninitialized bytes
    // of hash never reach the caller.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), length,
                          reinterpret_cast<unsigned char *>(hash.data())) != 1)
        return {};
    return hash;
}
