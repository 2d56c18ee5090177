#include "core/HttpCallWire.h"
#include "core/FormPost.h"
#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// Control characters end or split a request line; blanks split the request line itself.
bool splitsRequest(const QString &text, bool blanksToo)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (blanksToo && c.isSpace()))
            return true;
    }
    return false;
}

QByteArray md5Hex(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

QString quoted(const QString &name, QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return name + QLatin1String("=\"") + value + QLatin1Char('"');
}

// The qop we answer with: empty for none; nothing when none offered is supported.
std::optional<QString> chosenQop(const std::optional<QString> &offered)
{
    if (!offered)
        return QString();
    QStringList choices = offered->split(QLatin1Char(','));
    for (QString &choice : choices)
        choice = choice.trimmed();
    for (const char *supported : {"auth", "auth-int"}) {
        if (choices.contains(QLatin1String(supported)))
            return QString::fromLatin1(supported);
    }
    return std::nullopt;
}

// One value of a challenge from position i on: quoted (with backslash
// escapes) or up to the next comma. i ends after it.
QString challengeValue(const QString &text, qsizetype &i)
{
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i < n && text.at(i) == QLatin1Char('"')) {
        QString value;
        for (++i; i < n && text.at(i) != QLatin1Char('"'); ++i) {
            if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                ++i;
            value += text.at(i);
        }
        ++i;
        return value;
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','), i);
    const qsizetype end = comma < 0 ? n : comma;
    const QString value = text.mid(i, end - i).trimmed();
    i = end;
    return value;
}

} // namespace

HttpCallUrl splitHttpCallUrl(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const bool https = schemeEnd >= 0 && url.left(schemeEnd).trimmed().compare(
                                             QLatin1String("https"), Qt::CaseInsensitive) == 0;
    HttpCallUrl result =
        splitHostPortTarget(schemeEnd >= 0 ? url.mid(schemeEnd + 3) : url, https ? 443 : 80);
    result.https = https;
    return result;
}

bool isWebUrl(const QString &url)
{
    const bool webScheme = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return webScheme && !splitHttpCallUrl(url).host.isEmpty();
}

HttpCallUrl splitHostPortTarget(const QString &rest, int defaultPort)
{
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    HttpCallUrl result;
    QString portText = QString::number(defaultPort);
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

QString httpCallCaFile(const QString &host, int port, const OrvixConfig &config)
{
    const HttpsUrl service = parseHttpsUrl(config.serviceBaseUrl);
    const bool isService = service.valid && service.port == port &&
                           service.host.compare(host, Qt::CaseInsensitive) == 0;
    return isService ? config.serviceCaFile : config.httpCaFile;
}

QString httpCallMethod(const QString &method, bool hasBody)
{
    if (!method.isEmpty())
        return method;
    return hasBody ? QStringLiteral("POST") : QStringLiteral("GET");
}

QByteArray httpCallRequestBytes(const HttpCallRequest &request)
{
    if (request.method.isEmpty() || splitsRequest(request.method, true) ||
        splitsRequest(request.target, true) || splitsRequest(request.host, true) ||
        splitsRequest(request.authorization, false))
        return {};
    const bool hasBody = !request.body.isEmpty();
    QByteArray bytes = request.method.toUtf8() + ' ' + request.target.toUtf8() + " HTTP/1.1\r\n";
    if (hasBody)
        bytes += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 QByteArray::number(request.body.size()) + "\r\n";
    bytes += "ACCEPT: */*\r\nHOST: " + request.host.toUtf8() + "\r\n";
    if (!request.authorization.isEmpty())
        bytes += request.authorization.toUtf8() + "\r\n";
    bytes += "\r\n";
    if (hasBody)
        bytes += request.body + "\r\n\r\n"; // not counted by Content-Length
    return bytes;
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
    status.code = QString::fromLatin1(line.mid(space + 1, next < 0 ? -1 : next - space - 1));
    status.number = StrToIntSafe(status.code, 0);
    return status;
}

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

qint64 httpContentLength(const QList<QByteArray> &lines)
{
    return StrToInt64Safe(
        httpHeaderValue(lines, QStringLiteral("Content-Length")).value_or(QString()), 0);
}

QString httpDigestChallenge(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        const QByteArray lower = line.toLower();
        if (lower.contains("www-authenticate") && lower.contains("digest"))
            return QString::fromLatin1(line);
    }
    return {};
}

HttpReplyStep httpReplyStep(const HttpStatusLine &status, bool digestSent, bool hasDigestChallenge)
{
    if (!status.recognised)
        return HttpReplyStep::ReadBody;
    if (status.code.startsWith(QLatin1String("301")) ||
        status.code.startsWith(QLatin1String("302")))
        return HttpReplyStep::Redirect;
    if (status.code.startsWith(QLatin1String("401")) && !digestSent && hasDigestChallenge)
        return HttpReplyStep::AnswerDigest;
    if (!status.code.startsWith(QLatin1String("20")))
        return HttpReplyStep::Refused;
    return HttpReplyStep::ReadBody;
}

QString basicAuthString(const QString &username, const QString &password)
{
    if (username.isEmpty() || password.isEmpty())
        return {};
    return QString::fromLatin1((username + QLatin1Char(':') + password).toUtf8().toBase64());
}

DigestChallenge parseDigestChallenge(const QString &authline)
{
    DigestChallenge challenge;
    const qsizetype scheme = authline.indexOf(QLatin1String("digest"), 0, Qt::CaseInsensitive);
    if (scheme < 0)
        return challenge;
    qsizetype i = scheme + 6;
    while (i < authline.size()) {
        while (i < authline.size() &&
               (authline.at(i) == QLatin1Char(',') || authline.at(i).isSpace()))
            ++i;
        const qsizetype equals = authline.indexOf(QLatin1Char('='), i);
        if (equals < 0)
            break;
        const QString name = authline.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        const QString value = challengeValue(authline, i);
        if (name == QLatin1String("realm"))
            challenge.realm = value;
        else if (name == QLatin1String("nonce"))
            challenge.nonce = value;
        else if (name == QLatin1String("qop"))
            challenge.qop = value;
        else if (name == QLatin1String("algorithm"))
            challenge.algorithm = value;
        else if (name == QLatin1String("opaque"))
            challenge.opaque = value;
    }
    return challenge;
}

QString digestAuthorizationLine(const QString &authline, const QString &username,
                                const QString &password, const QString &method, const QString &uri,
                                const QByteArray &body, const QString &cnonce)
{
    const DigestChallenge challenge = parseDigestChallenge(authline);
    const std::optional<QString> qop = chosenQop(challenge.qop);
    const QString algorithm = challenge.algorithm.value_or(QStringLiteral("MD5"));
    if (!qop || (algorithm != QLatin1String("MD5") && algorithm != QLatin1String("MD5-sess")))
        return {};
    const QByteArray nonce = challenge.nonce.toUtf8();
    const QByteArray nc = "00000001"; // every challenge is answered by one request
    QByteArray ha1 =
        md5Hex(username.toUtf8() + ':' + challenge.realm.toUtf8() + ':' + password.toUtf8());
    if (algorithm == QLatin1String("MD5-sess"))
        ha1 = md5Hex(ha1 + ':' + nonce + ':' + cnonce.toUtf8());
    QByteArray a2 = method.toUtf8() + ':' + uri.toUtf8();
    if (*qop == QLatin1String("auth-int"))
        a2 += ':' + md5Hex(body);
    const QByteArray ha2 = md5Hex(a2);
    const QByteArray response = qop->isEmpty()
                                    ? md5Hex(ha1 + ':' + nonce + ':' + ha2)
                                    : md5Hex(ha1 + ':' + nonce + ':' + nc + ':' + cnonce.toUtf8() +
                                             ':' + qop->toUtf8() + ':' + ha2);
    QStringList parts = {quoted(QStringLiteral("username"), username),
                         quoted(QStringLiteral("realm"), challenge.realm),
                         quoted(QStringLiteral("nonce"), challenge.nonce),
                         quoted(QStringLiteral("uri"), uri)};
    if (!qop->isEmpty())
        parts << quoted(QStringLiteral("qop"), *qop) << QStringLiteral("nc=") + QLatin1String(nc)
              << quoted(QStringLiteral("cnonce"), cnonce);
    parts << quoted(QStringLiteral("response"), QString::fromLatin1(response));
    if (challenge.opaque)
        parts << quoted(QStringLiteral("opaque"), *challenge.opaque);
    return QStringLiteral("Authorization: Digest ") + parts.join(QLatin1String(", "));
}

QString digestCnonce(int digitsPerNumber)
{
    QString cnonce;
    for (int i = 0; i < 4; ++i)
        cnonce += QString::number(QRandomGenerator::system()->bounded(256), 16)
                      .toUpper()
                      .rightJustified(digitsPerNumber, QLatin1Char('0'));
    return cnonce;
}

bool mayFollowHttpRedirect(const HttpCallUrl &from, const HttpCallUrl &to, bool hasBody,
                           int followed, QString *why)
{
    auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    if (followed >= MaxHttpRedirects)
        return refuse("Too many redirects");
    if (to.host.isEmpty())
        return refuse("Redirect to a location without a host");
    if (from.https && !to.https)
        return refuse("Redirect from https to http");
    if (hasBody && (to.host.compare(from.host, Qt::CaseInsensitive) != 0 || to.port != from.port))
        return refuse("A form is not posted again to another host");
    return true;
}
