/*
 * Scrambles text byte by byte with a running 16-bit key. Each key follows from the previous key
 * and the scrambled byte, which both directions have at hand, so unscrambling retraces the same
 * keys if the start key and the configured numbers are unchanged.
 */
#include "core/SettingsScrambler.h"
#include "core/OrvixConfig.h"
#include "core/TextRoutines.h"

namespace {

quint16 nextKey(quint8 scrambled, quint16 key)
{
    const OrvixConfig &config = OrvixConfig::get();
    // Worked out in 32 unsigned bits: the product overflows a signed int, and
    // only the low 16 bits are kept anyway.
    const quint32 product = quint32(config.scramblerMultiplier) * (quint32(scrambled) + key);
    return quint16(quint32(config.scramblerAddend) - product);
}

} // namespace

QString ScrambleText(const QString &text, quint16 startKey)
{
    QString hex;
    quint16 key = startKey;
    for (const char plain : text.toUtf8()) {
        // Only the key's high byte is mixed in: with key 0x1234, "A" (0x41) becomes 0x53.
        const auto scrambled = quint8(quint8(plain) ^ (key >> 8));
        hex += ByteToHexPair(scrambled);
        key = nextKey(scrambled, key);
    }
    return hex;
}

QString UnscrambleText(const QString &hex, quint16 startKey)
{
    QByteArray scrambled;
    if (!HexPairsToBytes(hex, scrambled))
        return {};
    QByteArray plain;
    quint16 key = startKey;
    for (const char byte : scrambled) {
        plain.append(char(quint8(byte) ^ (key >> 8)));
        key = nextKey(quint8(byte), key);
    }
    return QString::fromUtf8(plain);
}
