#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct OrvixConfig;

// The wire side of the program's own small HTTP/1.1 client (web service calls,
// image downloads, camera commands) as pure functions: the URL split, the
// request bytes, the reply head, Basic and Digest authorization and the
// redirect decision. The camera stream decoder shares the URL split, the head
// parsing and the Digest line.

// Result codes of one HTTP call.
namespace HttpCallResult {
enum : int {
    Success = 1,
    // The relay hash was not made; also when writing the request or reading
    // the reply head failed.
    Failed = -1,
    NoHost = -2,        // no host, or a URL that would split the request
    ConnectFailed = -3, // TCP, relay handshake or TLS (a rejected certificate included)
    BadStatus = -4,     // status not 2xx, a second 401 included
    Redirect = -5,      // a 301 or 302 that was not followed
    BodyFailed = -7,    // the body did not arrive, or is larger than allowed
};
} // namespace HttpCallResult

struct HttpCallUrl
{
    bool https = false;
    QString host;
    int port = 80;
    QString target = QStringLiteral("/"); // path and query, always beginning with "/"
};

// "scheme://host[:port][/path?query]". TLS only for the scheme "https"; its
// default port is 443, else 80; a port text that is not a number gives 80.
HttpCallUrl splitHttpCallUrl(const QString &url);
// Whether an address from the gateway's configuration may be fetched: the
// scheme is http or https and a host is named.
bool isWebUrl(const QString &url);
// The part after "scheme://": host, port (defaultPort when none is given) and
// target. A ":" only after the first "/" belongs to the path.
HttpCallUrl splitHostPortTarget(const QString &rest, int defaultPort);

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

// The status line of a reply.
struct HttpStatusLine
{
    bool recognised = false; // the line begins with "HTTP/1"
    QString code;            // the status code text
    int number = 0;          // its value, 0 when it is not a number
};
HttpStatusLine parseHttpStatusLine(const QByteArray &line);

// The value of the first header line "name: value" (name without regard to
// case), trimmed; nothing when there is none.
std::optional<QString> httpHeaderValue(const QList<QByteArray> &lines, const QString &name);
// The Content-Type's media type: trimmed and cut before its first ";".
QString httpMediaType(const QList<QByteArray> &lines);
// The Content-Length, 0 when absent or not a number.
qint64 httpContentLength(const QList<QByteArray> &lines);
// The first line that holds "www-authenticate" and "digest" (without regard
// to case), as received; empty when there is none.
QString httpDigestChallenge(const QList<QByteArray> &lines);

// What to do after the reply head.
enum class HttpReplyStep {
    ReadBody,
    Redirect,     // 301 or 302
    AnswerDigest, // a 401 with a Digest challenge, not answered yet
    Refused,      // any other status that does not begin with "20"
};
HttpReplyStep httpReplyStep(const HttpStatusLine &status, bool digestSent, bool hasDigestChallenge);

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

// At most this many redirects are followed for one call.
inline constexpr int MaxHttpRedirects = 5;
// Whether a call at `from`, which has followed `followed` redirects and
// carries a form body or not, may go on at `to`: never from https to http,
// never a form body to another host or port, never more than MaxHttpRedirects,
// never to a location without a host. why says what was refused.
bool mayFollowHttpRedirect(const HttpCallUrl &from, const HttpCallUrl &to, bool hasBody,
                           int followed, QString *why = nullptr);
