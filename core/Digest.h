#pragma once

#include <QByteArray>
#include <QString>

// SHA-256 of the bytes as 64 upper-case hex digits.
QString Sha256Hex(const QByteArray &bytes);
