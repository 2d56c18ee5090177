/*
 * Builds the block that asks the relay for a connection and carries out the exchange over a
 * RelayChannel. runRelayHandshake() sends the block, reads one answer token and either ends with a
 * result or, after "WA", sends the same block again. TransportRelayChannel runs this on a real
 * transport, with one timeout for every read and write.
 */
#include "core/RelayHandshake.h"

#include "core/GatewayWire.h"
#include "core/SecureTransport.h"

#include <QThread>
#include <QtEndian>

namespace {

bool isHexDigits(const QString &text)
{
    for (QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// The bytes of value, lowest first on any processor: 258 as a qint32 gives 02 01 00 00.
template <typename T> QByteArray littleEndian(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A three-digit code, or nothing.
std::optional<int> relayCode(const QByteArray &digits)
{
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return digits.toInt();
}

// One answer token: two characters, or with HashOrTwo "#" alone.
std::optional<QByteArray> readToken(RelayChannel &channel, RelayTokens tokens)
{
    if (tokens == RelayTokens::TwoCharacters)
        return channel.readExactly(2);
    const std::optional<QByteArray> first = channel.readExactly(1);
    // "#" stands alone, so waiting for a second character after it would only run into the
    // timeout.
    if (!first || *first == "#" || channel.stopped())
        return first;
    const std::optional<QByteArray> second = channel.readExactly(1);
    if (!second)
        return std::nullopt;
    return *first + *second;
}

} // namespace

std::optional<QByteArray> relayHandshakeBlock(const QString &hashHex, qint32 deviceNumber,
                                              qint64 clientId, const QString &target)
{
    if (hashHex.size() != 64 || !isHexDigits(hashHex) || target.size() > RelayTargetMaxLength)
        return std::nullopt;
    const QByteArray hash = QByteArray::fromHex(hashHex.toLatin1());
    // The fixed part takes 16 + 4 + 16 + 8 = 44 bytes.
    QByteArray block =
        hash.left(16) + littleEndian(deviceNumber) + hash.mid(16, 16) + littleEndian(clientId);
    for (QChar c : target) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        // Two digits for each character, so "1" (code 0x31) becomes "31". Codes above 0xFF would
        // need more and were turned away above.
        block += QByteArray::number(c.unicode(), 16).rightJustified(2, '0').toUpper();
    }
    // Fills up with the character "0", not with zero bytes. The longest target takes 200 digits
    // and 44 + 200 = 244, so the count cannot go below zero; a target of 14 characters leaves 172
    // to fill.
    block += QByteArray(RelayBlockSize - block.size(), '0');
    return block;
}

TransportRelayChannel::TransportRelayChannel(SecureTransport &transport,
                                             const std::atomic<bool> &stop, int timeoutMs)
    : m_transport(transport)
    , m_stop(stop)
    , m_timeoutMs(timeoutMs)
{}

bool TransportRelayChannel::write(const QByteArray &bytes)
{
    return m_transport.writeAll(bytes, m_timeoutMs);
}

std::optional<QByteArray> TransportRelayChannel::readExactly(int count)
{
    const QByteArray bytes = m_transport.readExactly(count, m_timeoutMs);
    // A short read counts as a failure, so callers never see part of a token.
    if (bytes.size() != count)
        return std::nullopt;
    return bytes;
}

bool TransportRelayChannel::stopped() const
{
    return m_stop || m_transport.isClosed();
}

void TransportRelayChannel::pause(int ms)
{
    QThread::msleep(ms);
}

int runRelayHandshake(RelayChannel &channel, const QByteArray &block, QString *errorMessage,
                      RelayTokens tokens)
{
    auto failed = [errorMessage](const QString &why) {
        if (errorMessage)
            *errorMessage = why;
        return int(GatewayResult::RelayRefused);
    };
    for (int waits = 0;;) {
        if (!channel.write(block))
            return failed(QStringLiteral("Relay connection lost while sending"));
        const std::optional<QByteArray> answer = readToken(channel, tokens);
        // Asked before the answer is looked at: a stop can cut the read short, and that must not
        // be reported as a lost connection.
        if (channel.stopped())
            return GatewayResult::Success;
        if (!answer)
            return failed(QStringLiteral("Relay connection lost while reading"));
        if (*answer == "OK")
            return GatewayResult::Success;
        if (*answer == "#")
            return RelayHashRefusal;
        if (*answer == "WA") {
            // "WA" is followed by a second token. Its content does not matter, but left unread it
            // would be taken for the answer to the next block.
            if (!readToken(channel, tokens))
                return failed(QStringLiteral("Relay connection lost while reading"));
            channel.pause(15);
            // The first 29 waits send the block again and the 30th ends the loop, after pauses of
            // 30 * 15 = 450 ms in all.
            if (++waits < RelayMaxWaits)
                continue;
            // The gateway's TLS proves who answers; a plain HTTP request would
            // go to the relay itself, credentials and all.
            if (tokens == RelayTokens::HashOrTwo)
                return failed(QStringLiteral("The relay did not join the connection"));
            return GatewayResult::Success;
        }
        if (*answer == "EC") {
            // The code has three characters whichever way tokens are read: "EC017" returns 17.
            const std::optional<QByteArray> digits = channel.readExactly(3);
            if (!digits)
                return failed(QStringLiteral("Relay connection lost while reading"));
            const std::optional<int> code = relayCode(*digits);
            if (!code)
                return failed(QStringLiteral("'%1' is not a valid integer value")
                                  .arg(QString::fromLatin1(*digits)));
            // "EC000" names no error; taking it as success would go on as if joined.
            return *code != 0 ? *code : int(GatewayResult::RelayRefused);
        }
        return GatewayResult::RelayRefused;
    }
}
