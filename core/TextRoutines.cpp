/*
 * Converts text between the forms it takes in URLs, XML, hex and Base64, and cuts pieces out by
 * marker. The functions keep no state between calls and report missing or malformed input through
 * their result, as an empty string, false or a shorter text. The hex functions build on one digit
 * lookup: the two loops over pairs test both digits with it before they convert a pair. UrlEncode
 * takes its escapes from ByteToHexPair, so they are upper case.
 */
#include "core/TextRoutines.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringDecoder>

bool IsUrlUnreserved(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '!':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
    case '~':
        return true;
    default:
        return false;
    }
}

QString UrlEncode(const QString &text)
{
    QString encoded;
    const QByteArray utf8 = text.toUtf8();
    // Works on UTF-8 bytes, not characters, so one character may give several escapes: "é" becomes
    // "%C3%A9".
    for (const char byte : utf8) {
        const auto b = static_cast<quint8>(byte);
        if (b < 0x80 && IsUrlUnreserved(QLatin1Char(byte)))
            encoded += QLatin1Char(byte);
        else if (b == ' ')
            encoded += QLatin1Char('+');
        else
            encoded += QLatin1Char('%') + ByteToHexPair(b);
    }
    return encoded;
}

QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return QString();
    // The end marker is searched only past the start marker, so both may be the same: "a|b|c" with
    // "|" twice gives "b".
    const qsizetype from = start + startMarker.size();
    const qsizetype end = text.indexOf(endMarker, from);
    if (end < 0)
        return QString();
    return text.mid(from, end - from);
}

QString TextAfter(const QString &text, const QString &marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size());
}

QString XmlUnescape(const QString &text)
{
    QString result = text;
    // The ampersand goes last, so "&amp;lt;" stays "&lt;".
    result.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    result.replace(QLatin1String("&apos;"), QLatin1String("'"), Qt::CaseInsensitive);
    result.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    result.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    result.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return result;
}

QString FValueDotToComma(const QString &xml)
{
    static const QString marker = QStringLiteral("<fvalue>");
    QString result = xml;
    for (qsizetype at = result.indexOf(marker); at >= 0;
         at = result.indexOf(marker, at + marker.size())) {
        const qsizetype dot = result.indexOf(QLatin1Char('.'), at + marker.size());
        if (dot >= 0)
            result[dot] = QLatin1Char(',');
    }
    return result;
}

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // Tells a character that is no hex digit apart from the valid value 0; callers test for a
    // negative result.
    return -1;
}

} // namespace

quint8 HexPairToByte(QChar high, QChar low)
{
    // A character that is not hex counts as 0, so callers that must notice it check first. "1F"
    // gives 1 * 16 + 15 = 31, "G5" gives 5.
    return static_cast<quint8>(qMax(0, hexDigitValue(high)) * 16 + qMax(0, hexDigitValue(low)));
}

bool HexPairsToBytes(const QString &hex, QByteArray &bytes)
{
    bytes.clear();
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        // On false, bytes keeps the pairs converted before the bad one. An empty hex gives true
        // and no bytes.
        if (hexDigitValue(hex.at(i)) < 0 || hexDigitValue(hex.at(i + 1)) < 0)
            return false;
        bytes.append(static_cast<char>(HexPairToByte(hex.at(i), hex.at(i + 1))));
    }
    return true;
}

QString ByteToHexPair(quint8 byte)
{
    static const char digits[] = "0123456789ABCDEF";
    const char pair[2] = {digits[byte >> 4], digits[byte & 0x0F]};
    // The length is passed because pair has no terminating zero.
    return QString::fromLatin1(pair, 2);
}

QString HexToText(const QString &hex)
{
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        if (hexDigitValue(hex.at(i)) < 0 || hexDigitValue(hex.at(i + 1)) < 0)
            break; // the text ends at the first pair that is not hex
        bytes.append(static_cast<char>(HexPairToByte(hex.at(i), hex.at(i + 1))));
    }
    // Decoded only once all bytes are collected, since a character may span several pairs: "C3A9"
    // is one "é".
    return QString::fromUtf8(bytes);
}

QString RandomLetters(int count)
{
    static const QLatin1String letters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
    return result;
}

QString Base64Utf8Text(const QString &value)
{
    // Without the abort flag, Qt would skip invalid characters and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(
        value.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || value.isEmpty())
        return QString();
    // Stateless makes a character cut off at the end an error instead of a remainder kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs during this conversion to QString, so hasError() must come after it.
    const QString text = utf8.decode(*decoded);
    return utf8.hasError() ? QString() : text;
}
