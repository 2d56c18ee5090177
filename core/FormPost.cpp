#include "core/FormPost.h"
#include "core/OrvixConfig.h"
#include "core/SecureTransport.h"

#include <QDeadlineTimer>
#include <QUrl>
#include <climits>

namespace {

constexpr int maxRedirects = 5;
constexpr qint64 maxBodyBytes = 1024 * 1024; // the service's answers are a few lines
constexpr int maxHeadLines = 100;
constexpr qsizetype maxLineBytes = 8192;

int remainingMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

struct Reply
{
    HttpReplyHead head;
    QByteArray body;
};

// Reads reply lines and bodies under one deadline; the first failure stays in error.
class ReplyReader
{
public:
    ReplyReader(SecureTransport &transport, const QDeadlineTimer &deadline)
        : m_transport(transport)
        , m_deadline(deadline)
    {}

    bool read(Reply &reply)
    {
        QList<QByteArray> lines;
        QByteArray line;
        do {
            if (!readLine(line) || lines.size() > maxHeadLines)
                return failed(QStringLiteral("Incomplete reply head"));
            lines << line;
        } while (!line.isEmpty());
        lines.removeLast();
        reply.head = parseReplyHead(lines);
        if (!reply.head.valid)
            return failed(QStringLiteral("Garbled reply head"));
        if (reply.head.chunked)
            return readChunked(reply.body);
        if (reply.head.contentLength >= 0)
            return readCounted(reply.head.contentLength, reply.body);
        return readToEnd(reply.body);
    }

    QString error;

private:
    bool failed(const QString &text)
    {
        if (error.isEmpty())
            error = m_transport.error() == SecureTransport::Error::None
                        ? text
                        : text + QStringLiteral(": ") + m_transport.errorText();
        return false;
    }

    bool readLine(QByteArray &line)
    {
        return m_transport.readLine(line, remainingMs(m_deadline), maxLineBytes);
    }

    bool readCounted(qint64 count, QByteArray &body)
    {
        if (body.size() + count > maxBodyBytes)
            return failed(QStringLiteral("Reply too long"));
        if (count == 0)
            return true;
        const QByteArray part = m_transport.readExactly(count, remainingMs(m_deadline));
        if (part.size() != count)
            return failed(QStringLiteral("Incomplete reply body"));
        body += part;
        return true;
    }

    bool readChunked(QByteArray &body)
    {
        QByteArray line;
        for (;;) {
            if (!readLine(line))
                return failed(QStringLiteral("Incomplete reply body"));
            bool ok = false;
            const qint64 size = line.split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0)
                return failed(QStringLiteral("Garbled chunk size"));
            if (size == 0)
                break;
            if (!readCounted(size, body) || !readLine(line) || !line.isEmpty())
                return failed(QStringLiteral("Garbled chunk"));
        }
        do { // trailer lines up to the empty one
            if (!readLine(line))
                return failed(QStringLiteral("Incomplete reply body"));
        } while (!line.isEmpty());
        return true;
    }

    bool readToEnd(QByteArray &body)
    {
        for (;;) {
            const QByteArray part = m_transport.readSome(64 * 1024, remainingMs(m_deadline));
            if (part.isEmpty())
                return m_transport.error() == SecureTransport::Error::PeerClosed ||
                       failed(QStringLiteral("Incomplete reply body"));
            body += part;
            if (body.size() > maxBodyBytes)
                return failed(QStringLiteral("Reply too long"));
        }
    }

    SecureTransport &m_transport;
    const QDeadlineTimer &m_deadline;
};

bool postOnce(const HttpsUrl &url, const QByteArray &body, Reply &reply, QString &error)
{
    const OrvixConfig &config = OrvixConfig::get();
    const QDeadlineTimer deadline(config.serviceTimeoutMs);
    TlsOptions options;
    options.mode = TlsOptions::Mode::SystemCas;
    options.hostName = url.host;
    options.caFile = config.serviceCaFile;
    SecureTransport transport;
    if (!transport.connectTcp(url.host, url.port, remainingMs(deadline)) ||
        !transport.startTls(options, remainingMs(deadline)) ||
        !transport.writeAll(formPostRequest(url, body), remainingMs(deadline))) {
        error = transport.errorText();
        return false;
    }
    ReplyReader reader(transport, deadline);
    if (reader.read(reply))
        return true;
    error = reader.error;
    return false;
}

} // namespace

HttpsUrl parseHttpsUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    HttpsUrl result;
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.port(443) <= 0)
        return result;
    result.valid = true;
    result.host = url.host();
    result.port = quint16(url.port(443));
    result.target = url.path(QUrl::FullyEncoded);
    if (!result.target.startsWith(QLatin1Char('/')))
        result.target.prepend(QLatin1Char('/'));
    if (url.hasQuery())
        result.target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return result;
}

HttpsUrl redirectTarget(const HttpsUrl &from, const QString &location)
{
    if (!from.valid || location.trimmed().isEmpty())
        return {};
    const QUrl base(
        QStringLiteral("https://%1:%2%3").arg(from.host).arg(from.port).arg(from.target));
    const HttpsUrl next =
        parseHttpsUrl(base.resolved(QUrl(location.trimmed())).toString(QUrl::FullyEncoded));
    if (!next.valid || next.host.compare(from.host, Qt::CaseInsensitive) != 0 ||
        next.port != from.port)
        return {};
    return next;
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpReplyHead parseReplyHead(const QList<QByteArray> &lines)
{
    HttpReplyHead head;
    if (lines.isEmpty())
        return head;
    const QList<QByteArray> statusLine = lines.first().split(' ');
    const QByteArray code = statusLine.value(1);
    bool ok = false;
    head.status = code.toInt(&ok);
    if (!statusLine.first().startsWith("HTTP/1.") || code.size() != 3 || !ok || head.status < 100)
        return head;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon <= 0)
            return head;
        const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
        const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
        if (name == "content-length") {
            head.contentLength = value.toLongLong(&ok);
            if (!ok || head.contentLength < 0)
                return head;
        } else if (name == "transfer-encoding") {
            head.chunked = value.toLower().contains("chunked");
        } else if (name == "location") {
            head.location = QString::fromUtf8(value);
        }
    }
    head.valid = true;
    return head;
}

QByteArray formPostRequest(const HttpsUrl &url, const QByteArray &body)
{
    const QByteArray host =
        url.host.toUtf8() + (url.port == 443 ? QByteArray() : ':' + QByteArray::number(url.port));
    return "POST " + url.target.toUtf8() + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: orvix/" ORVIX_VERSION
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QString ServiceUrl(const QString &path)
{
    QString base = OrvixConfig::get().serviceBaseUrl.trimmed();
    if (base.isEmpty())
        return {};
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

QString HttpPostForm(const QString &url, const QString &body, qint32 &status, QString *errorText)
{
    status = 0;
    QString error;
    HttpsUrl target = parseHttpsUrl(url);
    if (!target.valid)
        error = url.isEmpty() ? QStringLiteral("The maker's web service is not configured")
                              : QStringLiteral("Not an https URL: ") + url;
    for (int redirects = 0; target.valid; ++redirects) {
        Reply reply;
        if (!postOnce(target, body.toUtf8(), reply, error))
            break;
        if (!isRedirectStatus(reply.head.status)) {
            status = reply.head.status;
            return QString::fromUtf8(reply.body);
        }
        if (redirects == maxRedirects) {
            error = QStringLiteral("Too many redirects");
            break;
        }
        target = redirectTarget(target, reply.head.location);
        if (!target.valid)
            error = QStringLiteral("Redirect refused: ") + reply.head.location;
    }
    if (errorText)
        *errorText = error;
    return {};
}
