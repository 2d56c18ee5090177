/*
 * Turns a settings PIN into a salted hash text and checks entered PINs against such a text.
 * Hashing and checking share derive, and parse is the one reader of the stored form, so a text
 * counts as hashed exactly when it can be checked. The iteration count and the salt travel inside
 * the text, so a check repeats the derivation with the values the hash was made with.
 */
#include "core/SettingsPin.h"

#include "core/TlsModule.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 100000;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
// A stored count above this is hostile: checking it would stall the program.
constexpr int maxIterations = 1000000;

// An empty result stands for failure, a missing module included; both callers test for it before
// they rely on the hash.
QByteArray derive(ITlsModule *module, const QString &pin, const QByteArray &salt, int rounds)
{
    return module ? module->pbkdf2Sha256(pin.toUtf8(), salt, rounds, hashBytes) : QByteArray();
}

// Whether two byte strings are the same, in a time that does not depend on where they differ.
bool sameBytes(const QByteArray &left, const QByteArray &right)
{
    if (left.size() != right.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left[i] ^ right[i]);
    return difference == 0;
}

struct StoredPin
{
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString &stored, StoredPin &pin)
{
    // Takes lower-case hex only, as toHex writes it; 32 and 64 digits are the 16 salt bytes and 32
    // hash bytes.
    static const QRegularExpression form(
        QStringLiteral("^pbkdf2-sha256\\$(\\d{1,7})\\$([0-9a-f]{32})\\$([0-9a-f]{64})$"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return false;
    pin.rounds = match.captured(1).toInt();
    pin.salt = QByteArray::fromHex(match.captured(2).toLatin1());
    pin.hash = QByteArray::fromHex(match.captured(3).toLatin1());
    // Seven digits still let through 0 and counts up to 9999999, so the range is checked here.
    return pin.rounds > 0 && pin.rounds <= maxIterations;
}

} // namespace

QString HashSettingsPin(const QString &pin)
{
    if (pin.isEmpty())
        return {};
    // The system's secure random source.
    QByteArray salt(saltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    ITlsModule *module = tlsModule();
    const QByteArray hash = derive(module, pin, salt, iterations);
    // Without PBKDF2 there is no safe form, and dropping the PIN would unlock what it guards.
    if (hash.isEmpty())
        throw std::runtime_error(module ? "the settings PIN cannot be hashed"
                                        : tlsModuleMissingText().toStdString());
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
    // A text already in the stored form is not hashed again, so storing it repeatedly keeps its
    // salt and hash.
    return pinOrHash.isEmpty() || IsHashedSettingsPin(pinOrHash) ? pinOrHash
                                                                 : HashSettingsPin(pinOrHash);
}

bool SettingsPinMatches(const QString &stored, const QString &entered)
{
    StoredPin pin;
    if (!parse(stored, pin))
        return false;
    // The count comes from the stored text, not from the constant above, so hashes made with
    // another count still match.
    const QByteArray hash = derive(tlsModule(), entered, pin.salt, pin.rounds);
    return !hash.isEmpty() && sameBytes(hash, pin.hash);
}

bool SamePinText(const QString &a, const QString &b)
{
    return sameBytes(a.toUtf8(), b.toUtf8());
}
