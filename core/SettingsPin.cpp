#include "core/SettingsPin.h"

#include <QRegularExpression>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 100000;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
// A stored count above this is hostile: checking it would stall the program.
constexpr int maxIterations = 1000000;

QByteArray derive(const QString &pin, const QByteArray &salt, int rounds)
{
    const QByteArray secret = pin.toUtf8();
    QByteArray hash(hashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), hashBytes,
                          reinterpret_cast<unsigned char *>(hash.data())) != 1)
        return {};
    return hash;
}

struct StoredPin
{
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString &stored, StoredPin &pin)
{
    static const QRegularExpression form(
        QStringLiteral("^pbkdf2-sha256\\$(\\d{1,7})\\$([0-9a-f]{32})\\$([0-9a-f]{64})$"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return false;
    pin.rounds = match.captured(1).toInt();
    pin.salt = QByteArray::fromHex(match.captured(2).toLatin1());
    pin.hash = QByteArray::fromHex(match.captured(3).toLatin1());
    return pin.rounds > 0 && pin.rounds <= maxIterations;
}

} // namespace

QString HashSettingsPin(const QString &pin)
{
    if (pin.isEmpty())
        return {};
    QByteArray salt(saltBytes, Qt::Uninitialized);
    const QByteArray hash =
        RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), saltBytes) == 1
            ? derive(pin, salt, iterations)
            : QByteArray();
    // Without randomness or PBKDF2 there is no safe form, and dropping the PIN
    // would unlock what it guards.
    if (hash.isEmpty())
        throw std::runtime_error("the settings PIN cannot be hashed");
    return QStringList({scheme, QString::number(iterations), QString::fromLatin1(salt.toHex()),
                        QString::fromLatin1(hash.toHex())})
        .join(QLatin1Char('$'));
}

bool IsHashedSettingsPin(const QString &stored)
{
    StoredPin pin;
    return parse(stored, pin);
}

QString SettingsPinForStorage(const QString &pinOrHash)
{
    return pinOrHash.isEmpty() || IsHashedSettingsPin(pinOrHash) ? pinOrHash
                                                                 : HashSettingsPin(pinOrHash);
}

bool SettingsPinMatches(const QString &stored, const QString &entered)
{
    StoredPin pin;
    if (!parse(stored, pin))
        return false;
    const QByteArray hash = derive(entered, pin.salt, pin.rounds);
    return hash.size() == pin.hash.size() &&
           CRYPTO_memcmp(hash.constData(), pin.hash.constData(), size_t(hash.size())) == 0;
}

bool SamePinText(const QString &a, const QString &b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    return left.size() == right.size() &&
           CRYPTO_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}
