#pragma once

#include <QString>

// The settings PIN is kept only as a salted PBKDF2-HMAC-SHA256 hash, in the
// form "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"; an empty text means
// no PIN is set.

// The stored form of pin; empty for an empty pin. Throws std::runtime_error when
// there is no salt or hash (the TLS module, which holds the key derivation, cannot be
// loaded or fails).
QString HashSettingsPin(const QString &pin);
// Whether the text already has the stored form (and can be checked).
bool IsHashedSettingsPin(const QString &stored);
// The stored form of a PIN that older files kept in the clear; a stored form is
// returned unchanged.
QString SettingsPinForStorage(const QString &pinOrHash);
// Whether entered is the PIN whose stored form is stored. False for an empty or
// malformed stored form, and when the TLS module cannot be loaded.
bool SettingsPinMatches(const QString &stored, const QString &entered);
// Whether two PINs in the clear are the same, in a time that does not depend on
// where they differ.
bool SamePinText(const QString &a, const QString &b);
