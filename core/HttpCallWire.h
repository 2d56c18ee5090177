#pragma once

#include "core/HttpWire.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct OrvixConfig;

// What the HTTP call client (web service calls, image downloads, camera
// commands) adds to the HTTP wire, as pure functions: its request bytes, the
// step after the reply head, and Basic and Digest authorization. The camera
// stream decoder shares the request bytes and the Digest line.

// Result codes of one HTTP call.
namespace HttpCallResult {
enum : int {
    Success = 1,
    // The relay hash was not made; also when writing the request or reading
    // the reply head failed, or the head was garbled (a bad Content-Length included).
    Failed = -1,
    NoHost = -2,        // no host, or a URL that would split the request
    ConnectFailed = -3, // TCP, relay handshake or TLS (a rejected certificate included)
    BadStatus = -4,     // status not 2xx, a second 401 included
    Redirect = -5,      // a redirect that was not followed
    BodyFailed = -7,    // the body did not arrive, or is larger than allowed
};
} // namespace HttpCallResult

// The extra CA file trusted beside the system's CAs for an https host: the
// service's own for the maker's web service (host and port of its base URL),
// else the one for every other host.
QString httpCallCaFile(const QString &host, int port, const OrvixConfig &config);

// The method a request is sent with: the explicit one, else POST with a body and GET without.
QString httpCallMethod(const QString &method, bool hasBody);

struct HttpCallRequest
{
    QString method; // as sent (see httpCallMethod)
    QString target;
    QString host; // without the port
    QByteArray body;
    QString authorization; // a whole "Authorization: ..." line, or empty
};
// The request as written. Empty when a field holds a line break or the
// method, target or host a blank, which would let it splice the request.
QByteArray httpCallRequestBytes(const HttpCallRequest &request);

// What to do after the reply head.
enum class HttpReplyStep {
    ReadBody,
    Redirect,     // see isHttpRedirectStatus
    AnswerDigest, // a 401 with a Digest challenge, not answered yet
    Refused,      // any other status outside 200 to 299
};
HttpReplyStep httpReplyStep(const HttpReplyHead &head, bool digestSent);

// Base64 of the UTF-8 "user:password"; empty unless both are non-empty.
QString basicAuthString(const QString &username, const QString &password);

// The parameters of a Digest challenge that the answer uses.
struct DigestChallenge
{
    QString realm;
    QString nonce;
    std::optional<QString> qop;
    std::optional<QString> algorithm;
    std::optional<QString> opaque;
};
// The name=value pairs after the scheme word "Digest" of a whole
// "WWW-Authenticate" line; quoted values may hold blanks, commas and "=".
DigestChallenge parseDigestChallenge(const QString &authline);

// The "Authorization: Digest ..." line (RFC 2617, MD5) answering authline for
// one request, or empty when the challenge asks for a qop or algorithm we do
// not support. A qop list picks "auth" before "auth-int".
QString digestAuthorizationLine(const QString &authline, const QString &username,
                                const QString &password, const QString &method, const QString &uri,
                                const QByteArray &body, const QString &cnonce);
// Four random numbers 0 to 255, each as digitsPerNumber upper-case hex digits.
QString digestCnonce(int digitsPerNumber);
