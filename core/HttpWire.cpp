/*
 * Splits URLs, writes request heads, reads and checks reply heads and bodies, and decides about
 * redirects. A reply passes through in order: readHttpReplyHead collects the lines,
 * parseHttpReplyHead judges them and picks the body's framing, and readHttpBody follows that
 * framing. The reads of a reply share the caller's deadline, so a slow peer cannot gain time by
 * sending small pieces. Text that would break a request apart is refused when the head is built,
 * not repaired. For a redirect, httpRedirectTarget works out the new place and
 * mayFollowHttpRedirect says whether to go there.
 */
#include "core/HttpWire.h"
#include "core/NumberRoutines.h"
#include "core/SecureTransport.h"

#include <QUrl>
#include <climits>

namespace {

// Recomputed before each read. An endless deadline becomes -1, an expired one 0, and a very long
// one is capped because the transport takes an int.
int remainingMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

// Control characters end or split a request line; blanks split the request line itself.
bool splitsRequest(const QString &text, bool blanksToo)
{
    for (const QChar c : text) {
        // The first test covers CR, LF and tab; isSpace adds the ordinary blank and Unicode ones
        // such as the no-break space.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (blanksToo && c.isSpace()))
            return true;
    }
    return false;
}

// Stricter than toLongLong, which would also take a sign, as in "+5".
bool isDigits(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18) // 18 digits always fit a qint64
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The order is the rule. A 204 with "Content-Length: 10" has no body, and waiting for one would
// hang until the deadline. Chunked beats a stated length, and with neither the end of the
// connection ends the body.
HttpBodyFraming framingOf(const HttpReplyHead &head)
{
    if (head.status < 200 || head.status == 204 || head.status == 304)
        return HttpBodyFraming::None;
    if (head.chunked)
        return HttpBodyFraming::Chunked;
    if (head.contentLength >= 0)
        return HttpBodyFraming::Counted;
    return HttpBodyFraming::UntilClose;
}

QString originOf(const HttpUrl &url)
{
    return QStringLiteral("%1://%2:%3")
        .arg(url.https ? QStringLiteral("https") : QStringLiteral("http"), url.host)
        .arg(url.port);
}

// Reads one body under one deadline; the first failure names what went wrong.
class BodyReader
{
public:
    // The deadline and the transport are held by reference, so both must outlive the reader.
    BodyReader(SecureTransport &transport, qint64 maxBytes, const QDeadlineTimer &deadline)
        : m_transport(transport)
        , m_maxBytes(maxBytes)
        , m_deadline(deadline)
    {}

    // Returns an empty string for success, else the error text. Data is appended to body, and what
    // it held before counts towards maxBytes.
    QString read(const HttpReplyHead &head, QByteArray &body)
    {
        switch (head.framing) {
        case HttpBodyFraming::None:
            return {};
        case HttpBodyFraming::Chunked:
            return readChunked(body);
        case HttpBodyFraming::Counted:
            return readCounted(head.contentLength, body);
        case HttpBodyFraming::UntilClose:
            return readToEnd(body);
        }
        return {};
    }

private:
    // The transport's own text is added when it has an error. A line that arrived but was wrong
    // leaves none, and then the plain text stands alone.
    QString failed(const QString &text) const
    {
        return m_transport.error() == SecureTransport::Error::None
                   ? text
                   : text + QStringLiteral(": ") + m_transport.errorText();
    }

    bool readLine(QByteArray &line)
    {
        return m_transport.readLine(line, remainingMs(m_deadline), MaxHttpLineBytes);
    }

    // Serves a whole counted body and single chunks alike. The limit covers the total: with 100
    // allowed and 80 held, a chunk of 21 is refused. Subtracting instead of adding keeps a huge
    // count from overflowing.
    QString readCounted(qint64 count, QByteArray &body)
    {
        // The peer names the size: refuse what we would not keep before allocating it.
        if (count > m_maxBytes - body.size())
            return QStringLiteral("Reply too long");
        if (count == 0)
            return {};
        const qsizetype start = body.size();
        // Grown first so that the bytes land in place. After a failed read body keeps the full
        // size, so the returned text, not the size, tells whether it was filled.
        body.resize(start + count);
        if (!m_transport.readInto(body.data() + start, count, remainingMs(m_deadline)))
            return failed(QStringLiteral("Incomplete reply body"));
        return {};
    }

    QString readChunked(QByteArray &body)
    {
        QByteArray line;
        for (;;) {
            if (!readLine(line))
                return failed(QStringLiteral("Incomplete reply body"));
            // Drops chunk extensions: "1A;name=x" leaves "1A", which is 26 bytes.
            const QByteArray size = line.split(';').first().trimmed();
            bool ok = false;
            const qint64 count = size.toLongLong(&ok, 16);
            // toLongLong accepts signs, and "-0" would pass as the final chunk, so they are tested
            // on the text.
            if (!ok || count < 0 || size.startsWith('-') || size.startsWith('+'))
                return QStringLiteral("Garbled chunk size");
            if (count == 0)
                break;
            if (const QString error = readCounted(count, body); !error.isEmpty())
                return error;
            // A line end follows the data of each chunk and reads as an empty line. Anything else
            // means that the size and the data disagree, and the next size could not be found.
            if (!readLine(line) || !line.isEmpty())
                return failed(QStringLiteral("Garbled chunk"));
        }
        do { // trailer lines up to the empty one
            if (!readLine(line))
                return failed(QStringLiteral("Incomplete reply body"));
        } while (!line.isEmpty());
        return {};
    }

    QString readToEnd(QByteArray &body)
    {
        for (;;) {
            const QByteArray part = m_transport.readSome(64 * 1024, remainingMs(m_deadline));
            // This framing has no length, so the peer closing is the normal end. Any other reason
            // for an empty read, such as a timeout, leaves the body incomplete.
            if (part.isEmpty())
                return m_transport.error() == SecureTransport::Error::PeerClosed
                           ? QString()
                           : failed(QStringLiteral("Incomplete reply body"));
            // Tested before appending, so body does not grow past the limit here.
            if (part.size() > m_maxBytes - body.size())
                return QStringLiteral("Reply too long");
            body += part;
        }
    }

    SecureTransport &m_transport;
    const qint64 m_maxBytes;
    const QDeadlineTimer &m_deadline;
};

} // namespace

// A missing scheme, or one other than https, counts as plain http with port 80 as the default.
HttpUrl splitHttpUrl(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const bool https = schemeEnd >= 0 && url.left(schemeEnd).trimmed().compare(
                                             QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QString rest = schemeEnd >= 0 ? url.mid(schemeEnd + 3) : url;
    // A fragment is for the client and is not sent to the server.
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0)
        rest.truncate(hash);
    HttpUrl result = splitHostPortTarget(rest, https ? 443 : 80);
    result.https = https;
    return result;
}

HttpUrl splitHostPortTarget(const QString &rest, int defaultPort)
{
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    HttpUrl result;
    QString portText = QString::number(defaultPort);
    // A colon after the first slash belongs to the path: "host/a:b" keeps the default port, while
    // "host:8080/a/b" gives host, port 8080 and target "/a/b".
    if (colon < 0 || (slash >= 0 && colon > slash)) {
        result.host = slash < 0 ? rest : rest.left(slash);
    } else {
        result.host = rest.left(colon);
        portText = slash < 0 ? rest.mid(colon + 1) : rest.mid(colon + 1, slash - colon - 1);
    }
    result.target = slash < 0 ? QStringLiteral("/") : QLatin1Char('/') + rest.mid(slash + 1);
    result.port = StrToIntSafe(portText, 80);
    return result;
}

bool isWebUrl(const QString &url)
{
    const bool webScheme = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return webScheme && !splitHttpUrl(url).host.isEmpty();
}

bool isStrictHttpsUrl(const QString &url)
{
    if (!url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    const QString rest = url.trimmed().mid(8);
    // Without a slash indexOf gives -1, and left(-1) returns the whole text, so a bare host works
    // too.
    const QString authority = rest.left(rest.indexOf(QLatin1Char('/')));
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    const HttpUrl split = splitHttpUrl(url.trimmed());
    // User information is refused because the host is cut at the first colon: "user:pw@host" would
    // give "user" as the host.
    if (split.host.isEmpty() || authority.contains(QLatin1Char('@')) ||
        splitsRequest(split.host, true))
        return false;
    bool ok = true;
    // Parsed from the text again so that a bad port is refused instead of replaced: "host:" and
    // "host:0" both fail, and no colon means 443.
    const int port = colon < 0 ? 443 : authority.mid(colon + 1).toInt(&ok);
    return ok && port >= 1 && port <= 0xFFFF;
}

QByteArray httpRequestHead(const QString &method, const QString &target,
                           const QStringList &headerLines)
{
    // An empty result means refused, so callers must not send it or add a body to it.
    if (method.isEmpty() || splitsRequest(method, true) || splitsRequest(target, true))
        return {};
    QByteArray head = method.toUtf8() + ' ' + target.toUtf8() + " HTTP/1.1\r\n";
    for (const QString &line : headerLines) {
        // The blank after "Host:" is trimmed away before the test, but one inside the value is
        // refused. Other header lines may hold blanks.
        const bool isHost = line.startsWith(QLatin1String("host:"), Qt::CaseInsensitive);
        if (splitsRequest(line, false) || (isHost && splitsRequest(line.mid(5).trimmed(), true)))
            return {};
        head += line.toUtf8() + "\r\n";
    }
    return head + "\r\n";
}

bool readHttpReplyHead(SecureTransport &transport, QList<QByteArray> &lines,
                       const QDeadlineTimer &deadline)
{
    QByteArray line;
    // The empty line is consumed but not stored. As the loop stops once the list is full, a head
    // passes with at most MaxHttpHeadLines - 1 lines, counting those already in the list.
    while (lines.size() < MaxHttpHeadLines) {
        if (!transport.readLine(line, remainingMs(deadline), MaxHttpLineBytes))
            return false;
        if (line.isEmpty())
            return true;
        lines << line;
    }
    return false;
}

HttpStatusLine parseHttpStatusLine(const QByteArray &line)
{
    HttpStatusLine status;
    if (!line.startsWith("HTTP/1"))
        return status;
    status.recognised = true;
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return status;
    const qsizetype next = line.indexOf(' ', space + 1);
    // For "HTTP/1.1 404 Not Found" the blanks are at 8 and 12, which gives "404". Without a second
    // blank, -1 takes the rest of the line. The text is kept beside the number so that its length
    // can be checked.
    status.code = QString::fromLatin1(line.mid(space + 1, next < 0 ? -1 : next - space - 1));
    status.number = StrToIntSafe(status.code, 0);
    return status;
}

// The first matching line wins. An empty value is still a value; nothing is returned when the name
// does not occur.
std::optional<QString> httpHeaderValue(const QList<QByteArray> &lines, const QString &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0 &&
            QString::fromLatin1(line.left(colon).trimmed()).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return std::nullopt;
}

QString httpMediaType(const QList<QByteArray> &lines)
{
    const QString value =
        httpHeaderValue(lines, QStringLiteral("Content-Type")).value_or(QString());
    return value.section(QLatin1Char(';'), 0, 0).trimmed();
}

QString httpDigestChallenge(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        const QByteArray lower = line.toLower();
        // Returns the whole line, name included, since parseDigestChallenge looks for the scheme
        // word itself. If a server offers Basic and Digest on separate lines, the Basic one is
        // passed over.
        if (lower.contains("www-authenticate") && lower.contains("digest"))
            return QString::fromLatin1(line);
    }
    return {};
}

HttpReplyHead parseHttpReplyHead(const QList<QByteArray> &lines)
{
    HttpReplyHead head;
    const HttpStatusLine status = parseHttpStatusLine(lines.value(0));
    // value(0) gives an empty array for an empty list, so a reply without lines ends here as not
    // valid.
    if (!lines.value(0).startsWith("HTTP/1.") || status.code.size() != 3 || status.number < 100)
        return head;
    head.status = status.number;
    const QList<QByteArray> fields = lines.mid(1);
    for (const QByteArray &line : fields) {
        const qsizetype colon = line.indexOf(':');
        // A line without a name before its colon spoils the whole head. Early returns leave valid
        // unset even though status is already filled, so callers must look at valid first.
        if (colon <= 0)
            return head;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!isDigits(value))
                return head;
            const qint64 length = value.toLongLong();
            // The same length twice is accepted. Two different ones leave the end of the body
            // uncertain, so the head is refused.
            if (head.contentLength >= 0 && head.contentLength != length)
                return head;
            head.contentLength = length;
        } else if (name == "transfer-encoding") {
            head.chunked = value.toLower().contains("chunked");
        }
    }
    head.location = httpHeaderValue(fields, QStringLiteral("Location")).value_or(QString());
    head.mediaType = httpMediaType(fields);
    head.digestChallenge = httpDigestChallenge(fields);
    // Has to follow the loop, because it reads the status, the chunked flag and the length
    // gathered there.
    head.framing = framingOf(head);
    head.valid = true;
    return head;
}

QString readHttpBody(SecureTransport &transport, const HttpReplyHead &head, qint64 maxBytes,
                     const QDeadlineTimer &deadline, QByteArray &body)
{
    return BodyReader(transport, maxBytes, deadline).read(head, body);
}

bool isHttpRedirectStatus(int status)
{
    // 300 and 304 are left out, so httpReplyStep treats them as refused.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpUrl httpRedirectTarget(const HttpUrl &from, const QString &location)
{
    const QString trimmed = location.trimmed();
    if (trimmed.contains(QLatin1String("://")))
        return splitHttpUrl(trimmed);
    if (trimmed.isEmpty())
        return HttpUrl{from.https, QString(), from.port, from.target}; // no host: refused
    const QUrl base(originOf(from) + from.target);
    // From target "/a/b" the location "c" leads to "/a/c" and "/c" to "/c", while one starting
    // with "//" changes the host. The encoded form turns blanks into %20, which httpRequestHead
    // would otherwise refuse.
    const QUrl resolved = base.resolved(QUrl(trimmed));
    return splitHttpUrl(resolved.toString(QUrl::FullyEncoded));
}

bool mayFollowHttpRedirect(const HttpUrl &from, const HttpUrl &to, bool hasBody, int followed,
                           QString *why)
{
    auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    // followed counts the redirects already taken, so the caller raises it after following one.
    // The checks run in this order, and why gets the first reason that applies; it may be null.
    if (followed >= MaxHttpRedirects)
        return refuse("Too many redirects");
    if (to.host.isEmpty())
        return refuse("Redirect to a location without a host");
    if (from.https && !to.https)
        return refuse("Redirect from https to http");
    // The port counts as part of the host here: a form sent to port 80 is not posted again to port
    // 443 of the same host, even though that would be a step up to https.
    if (hasBody && (to.host.compare(from.host, Qt::CaseInsensitive) != 0 || to.port != from.port))
        return refuse("A form is not posted again to another host");
    return true;
}
