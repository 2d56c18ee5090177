#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// UTF-8, unreserved characters kept, space as "+", everything else %XX.
QString UrlEncode(const QString &text);
bool IsUrlUnreserved(QChar c);
// Text between the first start marker and the next end marker; empty when either is missing.
QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker);
// Everything after the first marker; empty when the marker is missing.
QString TextAfter(const QString &text, const QString &marker);
QString XmlUnescape(const QString &text);
// After every "<fvalue>" the next "." becomes ",".
QString FValueDotToComma(const QString &xml);
// Hex pairs to bytes, decoded as UTF-8; stops at the first pair that is not hex.
QString HexToText(const QString &hex);
quint8 HexPairToByte(QChar high, QChar low);
// Hex pairs from the start to bytes (an odd last digit is ignored); false when a
// pair is not hex.
bool HexPairsToBytes(const QString &hex, QByteArray &bytes);
QString ByteToHexPair(quint8 byte);
// count letters drawn from a-z and A-Z by the system's secure random source.
QString RandomLetters(int count);
// The text of Base64 (standard alphabet, "=" padding) of UTF-8, as the gateway sends its JSON
// status documents. Empty for an empty value and for anything that is not Base64 of valid
// UTF-8.
QString Base64Utf8Text(const QString &value);
