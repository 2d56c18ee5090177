/*
 * Maps connection results and states to warning and icon numbers, and decides what follows a
 * certificate failure. The functions keep no state: the caller passes in the times and codes.
 */
#include "gateway/ConnectionState.h"

#include <QtGlobal>

int connectionFailureWarning(int errorNr, int statusCode)
{
    // Status 429 is tested first, so it gives its own warning whatever the error number is.
    if (statusCode == 429)
        return 22;
    if (errorNr == 111) {
        switch (statusCode) {
        case 98:
        case 99:
        case 100:
        case 102:
        case 103:
        case 104:
            return 12;
        case 101:
            return 11;
        case 105:
            return 15;
        case 106:
            return 14;
        case 107:
            return 21;
        default:
            return 0;
        }
    }
    return errorNr == 110 ? 0 : 2;
}

int connectionStatusWarning(int statusCode)
{
    switch (statusCode) {
    case 202:
        return 3;
    case 203:
        return 4;
    case 204:
        return 5;
    default:
        return 0;
    }
}

int statusIconNumber(int state, bool demo)
{
    // A demo shows the same icon as a made connection, whatever the real state.
    if (demo)
        return 419;
    switch (state) {
    case ConnectionState::Connecting:
        return 415;
    case ConnectionState::Failed:
        return 411;
    case ConnectionState::Connected:
        return 419;
    default:
        return 0;
    }
}

CertificateFailureAction certificateFailureAction(int mvc, qint64 lastCertLoadMs, qint64 nowMs)
{
    // With a fetch at 1000000 and now at 1020000, since is 20000: the code is asked for if mvc is
    // not negative, otherwise nothing happens. Up to 15000 nothing happens either, and from 900000
    // on, or with no fetch noted (0), a new fetch is due.
    const qint64 since = nowMs - lastCertLoadMs;
    if (mvc >= 0 && lastCertLoadMs > 0 && since >= 15001 && since <= 899999)
        return CertificateFailureAction::AskValidationCode;
    if (lastCertLoadMs > 0 && since < 900000)
        return CertificateFailureAction::Nothing;
    return CertificateFailureAction::FetchFingerprint;
}
