/*
 * Sends a form body by HTTPS POST and returns the text of the final answer. HttpPostForm runs the
 * loop: postOnce builds the request, opens a new TLS connection and lets readReply take the head
 * and body, then the loop either returns or moves on to the redirect's target. Connecting,
 * handshake, writing and reading of one round share a single deadline. Failures travel upwards as
 * texts, an empty text meaning success.
 */
#include "core/FormPost.h"
#include "core/OrvixConfig.h"
#include "core/SecureTransport.h"

#include <QDeadlineTimer>
#include <climits>

namespace {

constexpr qint64 maxBodyBytes = 1024 * 1024; // the service's answers are a few lines

int remainingMs(const QDeadlineTimer &deadline)
{
    // An expired deadline gives 0, and times too long for an int are cut to INT_MAX.
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

struct Reply
{
    HttpReplyHead head;
    QByteArray body;
};

QString readReply(SecureTransport &transport, const QDeadlineTimer &deadline, Reply &reply)
{
    QList<QByteArray> lines;
    if (!readHttpReplyHead(transport, lines, deadline))
        return transport.error() == SecureTransport::Error::None
                   ? QStringLiteral("Incomplete reply head")
                   : QStringLiteral("Incomplete reply head: ") + transport.errorText();
    reply.head = parseHttpReplyHead(lines);
    if (!reply.head.valid)
        return QStringLiteral("Garbled reply head");
    return readHttpBody(transport, reply.head, maxBodyBytes, deadline, reply.body);
}

bool postOnce(const HttpUrl &url, const QByteArray &body, Reply &reply, QString &error)
{
    const OrvixConfig &config = OrvixConfig::get();
    // Made anew for each request, so a post with two redirects may take up to three times the
    // configured time.
    const QDeadlineTimer deadline(config.serviceTimeoutMs);
    const QByteArray request = formPostRequest(url, body);
    if (request.isEmpty()) {
        error = QStringLiteral("Not a URL for a request: ") + url.host + url.target;
        return false;
    }
    TlsOptions options;
    options.mode = TlsOptions::Mode::SystemCas;
    options.hostName = url.host;
    options.caFile = config.serviceCaFile;
    SecureTransport transport;
    // The chain stops at the first failure, so the form body is written only after the handshake
    // succeeded, and the error text belongs to the step that failed.
    if (!transport.connectTcp(url.host, quint16(url.port), remainingMs(deadline)) ||
        !transport.startTls(options, remainingMs(deadline)) ||
        !transport.writeAll(request, remainingMs(deadline))) {
        error = transport.errorText();
        return false;
    }
    error = readReply(transport, deadline, reply);
    return error.isEmpty();
}

} // namespace

QByteArray formPostRequest(const HttpUrl &url, const QByteArray &body)
{
    // The port is named only when it is not the https default: 8443 gives "host:8443", 443 just
    // "host".
    const QString host =
        url.host + (url.port == 443 ? QString() : QLatin1Char(':') + QString::number(url.port));
    const QByteArray head = httpRequestHead(
        QStringLiteral("POST"), url.target,
        {QStringLiteral("Host: ") + host, QStringLiteral("User-Agent: orvix/" ORVIX_VERSION),
         QStringLiteral("Content-Type: application/x-www-form-urlencoded"),
         QStringLiteral("Content-Length: ") + QString::number(body.size()),
         QStringLiteral("Connection: close")});
    // An empty head means the request was refused, and the body must not go out without one.
    return head.isEmpty() ? QByteArray() : head + body;
}

QString ServiceUrl(const QString &path)
{
    QString base = OrvixConfig::get().serviceBaseUrl.trimmed();
    if (base.isEmpty())
        return {};
    // Paths bring their own leading slash, so a base ending in "//" must lose both to avoid
    // doubled slashes.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

QString HttpPostForm(const QString &url, const QString &body, qint32 &status, QString *errorText)
{
    status = 0;
    QString error;
    const bool valid = isStrictHttpsUrl(url);
    HttpUrl target = splitHttpUrl(url.trimmed());
    if (!valid)
        error = url.isEmpty() ? QStringLiteral("The maker's web service is not configured")
                              : QStringLiteral("Not an https URL: ") + url;
    // An invalid URL skips the loop and keeps the error set above. The counter holds the redirects
    // already followed, so the first reply is judged with 0.
    for (int redirects = 0; valid; ++redirects) {
        Reply reply;
        if (!postOnce(target, body.toUtf8(), reply, error))
            break;
        if (!isHttpRedirectStatus(reply.head.status)) {
            // Every status that is not a redirect ends here, a 404 or 500 included, and errorText
            // is left untouched. Callers have to look at status to tell success.
            status = reply.head.status;
            return QString::fromUtf8(reply.body);
        }
        const HttpUrl next = httpRedirectTarget(target, reply.head.location);
        QString why;
        if (!mayFollowHttpRedirect(target, next, /*hasBody=*/true, redirects, &why)) {
            // Below the limit the target itself was refused, so the text names it; at the limit
            // the policy's own reason is used.
            error = redirects < MaxHttpRedirects
                        ? QStringLiteral("Redirect refused: ") + reply.head.location
                        : why;
            break;
        }
        target = next;
    }
    if (errorText)
        *errorText = error;
    return {};
}
