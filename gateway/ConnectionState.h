#pragma once

#include <QtGlobal>

// Connection states shown by the status icon.
namespace ConnectionState {
constexpr int Unknown = -1;
constexpr int NotConnected = 1;
constexpr int Connecting = 2;
constexpr int Failed = 3;
constexpr int Connected = 4;
} // namespace ConnectionState

// The warning for a failed connection from the connector's error number and
// status code; 0 for none.
int connectionFailureWarning(int errorNr, int statusCode);
// The warning for a made connection's status code; 0 for none.
int connectionStatusWarning(int statusCode);
// The built-in icon of a state; 0 when the state brings no new picture.
int statusIconNumber(int state, bool demo);
// Whether a certificate failure now should ask for the validation code, fetch
// the fingerprint again, or do nothing (at most one fetch per 15 minutes).
enum class CertificateFailureAction { Nothing, AskValidationCode, FetchFingerprint };
CertificateFailureAction certificateFailureAction(int mvc, qint64 lastCertLoadMs, qint64 nowMs);
