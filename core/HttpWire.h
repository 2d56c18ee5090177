#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class SecureTransport;

// The program's HTTP/1.1 wire, shared by the form post to the maker's web
// service and the HTTP call client: the URL split, the request head, the reply
// head with its Content-Length and chunked rules, reading the body, and the
// redirect policy. One request per connection; nothing here keeps state.

struct HttpUrl
{
    bool https = false;
    QString host;
    int port = 80;
    QString target = QStringLiteral("/"); // path and query, always beginning with "/"
};

// "scheme://host[:port][/path?query][#fragment]". TLS only for the scheme
// "https"; its default port is 443, else 80; a port text that is not a number
// gives 80. The fragment is never sent.
HttpUrl splitHttpUrl(const QString &url);
// The part after "scheme://": host, port (defaultPort when none is given) and
// target. A ":" only after the first "/" belongs to the path.
HttpUrl splitHostPortTarget(const QString &rest, int defaultPort);
// Whether an address from the gateway's configuration may be fetched: the
// scheme is http or https and a host is named.
bool isWebUrl(const QString &url);
// Whether url names its scheme as "https", a host without user information
// and, when it gives a port, a number from 1 to 65535.
bool isStrictHttpsUrl(const QString &url);

// "METHOD target HTTP/1.1", the header lines ("Name: value") in their order
// and the empty line that ends the head. Empty when the method or target
// holds a blank or control character, a header line a control character, or
// a Host line's value a blank: any of these would let a field splice the request.
QByteArray httpRequestHead(const QString &method, const QString &target,
                           const QStringList &headerLines);

// At most this many head lines of at most this many bytes are read.
inline constexpr int MaxHttpHeadLines = 200;
inline constexpr qsizetype MaxHttpLineBytes = 16384;
// Reads reply lines (a trailing CR dropped) up to the empty line that ends the
// head; false when the connection fails first or the head is too long.
bool readHttpReplyHead(SecureTransport &transport, QList<QByteArray> &lines,
                       const QDeadlineTimer &deadline);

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
// The first line that holds "www-authenticate" and "digest" (without regard
// to case), as received; empty when there is none.
QString httpDigestChallenge(const QList<QByteArray> &lines);

// How the body after a reply head ends.
enum class HttpBodyFraming {
    None,       // 1xx, 204 and 304 carry none
    Chunked,    // Transfer-Encoding names chunked (it wins over a Content-Length)
    Counted,    // Content-Length bytes
    UntilClose, // neither: the body ends when the peer closes
};

// The head of a reply. valid only for a status line "HTTP/1.x" with a
// three-digit code from 100, header lines of the form "name: value", and a
// Content-Length, when given, of decimal digits only; given more than once,
// every copy must say the same. A reply that breaks any of these is refused.
struct HttpReplyHead
{
    bool valid = false;
    int status = 0;
    qint64 contentLength = -1; // -1: not given
    bool chunked = false;
    HttpBodyFraming framing = HttpBodyFraming::UntilClose;
    QString location;        // the Location's value, trimmed
    QString mediaType;       // see httpMediaType
    QString digestChallenge; // see httpDigestChallenge
};
// Status line first, then the header lines (without line ends).
HttpReplyHead parseHttpReplyHead(const QList<QByteArray> &lines);

// Reads the body that head announces into body, refusing more than maxBytes
// (a Content-Length above it before reading). Empty on success, else why not.
// Every read waits at most until the deadline.
QString readHttpBody(SecureTransport &transport, const HttpReplyHead &head, qint64 maxBytes,
                     const QDeadlineTimer &deadline, QByteArray &body);

// 301, 302, 303, 307 and 308: the request is repeated at the Location.
bool isHttpRedirectStatus(int status);
// Where a Location leads from the URL that answered it: an absolute URL, or
// one resolved against from ("//host/p", "/p", "p?q", "../p").
HttpUrl httpRedirectTarget(const HttpUrl &from, const QString &location);
// At most this many redirects are followed for one request.
inline constexpr int MaxHttpRedirects = 5;
// Whether a request at `from`, which has followed `followed` redirects and
// carries a form body or not, may go on at `to`: never from https to http,
// never a form body to another host or port, never more than MaxHttpRedirects,
// never to a location without a host. why says what was refused.
bool mayFollowHttpRedirect(const HttpUrl &from, const HttpUrl &to, bool hasBody, int followed,
                           QString *why = nullptr);
