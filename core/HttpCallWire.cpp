/*
 * Builds the requests of the HTTP call client, decides what follows a reply head and works out
 * Basic and Digest credentials, without touching a socket. A call runs from httpCallMethod through
 * httpCallRequestBytes to httpReplyStep. When that asks for a Digest answer,
 * digestAuthorizationLine turns the challenge line into an authorization line, and the request is
 * built once more with it. Refusals come back as empty results, which the caller must test for
 * before sending.
 */
#include "core/HttpCallWire.h"
#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// Gives lower-case hex text. The Digest formulas below feed this text, not the 16 raw bytes, into
// the next hash.
QByteArray md5Hex(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

QString quoted(const QString &name, QString value)
{
    // Backslashes go first: a"b becomes a\"b. In the other order the backslash added for the quote
    // would itself be doubled, and the quote would end the value early.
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
    // The order of this list sets the preference, whatever order the server used. An offered but
    // empty qop matches neither entry and is refused, unlike an absent one.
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
        // Commas and "=" inside the quotes are plain text here. Without a closing quote the value
        // runs to the end of the text and i ends one past it, so callers must compare i with "<"
        // before using it.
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

QString httpCallCaFile(const QString &host, int port, const OrvixConfig &config)
{
    const HttpUrl service = splitHttpUrl(config.serviceBaseUrl.trimmed());
    // All three must hold: an https base URL, the same port and the same host in any case. With an
    // empty or plain http base URL no host counts as the service, and httpCaFile serves them all.
    const bool isService = isStrictHttpsUrl(config.serviceBaseUrl) && service.port == port &&
                           service.host.compare(host, Qt::CaseInsensitive) == 0;
    return isService ? config.serviceCaFile : config.httpCaFile;
}

QString httpCallMethod(const QString &method, bool hasBody)
{
    if (!method.isEmpty())
        return method;
    return hasBody ? QStringLiteral("POST") : QStringLiteral("GET");
}

// The method is used as given, and an empty one makes the whole result empty, so httpCallMethod
// has to be applied beforehand.
QByteArray httpCallRequestBytes(const HttpCallRequest &request)
{
    const bool hasBody = !request.body.isEmpty();
    QStringList lines;
    if (hasBody)
        lines << QStringLiteral("Content-Type: application/x-www-form-urlencoded")
              << QStringLiteral("Content-Length: ") + QString::number(request.body.size());
    lines << QStringLiteral("ACCEPT: */*") << QStringLiteral("HOST: ") + request.host;
    if (!request.authorization.isEmpty())
        lines << request.authorization;
    const QByteArray head = httpRequestHead(request.method, request.target, lines);
    // A refused head must end here; otherwise the body would be returned on its own and look like
    // a request.
    if (head.isEmpty() || !hasBody)
        return head;
    return head + request.body + "\r\n\r\n"; // not counted by Content-Length
}

HttpReplyStep httpReplyStep(const HttpReplyHead &head, bool digestSent)
{
    if (isHttpRedirectStatus(head.status))
        return HttpReplyStep::Redirect;
    // digestSent keeps this to one answer per call: a second 401 falls through to Refused instead
    // of looping with the same credentials.
    if (head.status == 401 && !digestSent && !head.digestChallenge.isEmpty())
        return HttpReplyStep::AnswerDigest;
    if (head.status < 200 || head.status > 299)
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
    // Without the scheme word the strings stay empty and the optional fields unset, the same
    // result as for a challenge without parameters.
    if (scheme < 0)
        return challenge;
    qsizetype i = scheme + 6;
    // For 'Digest realm="a,b", qop=auth' the first pass reads realm as a,b and stops after the
    // quote. The next skips the comma and blank and reads qop up to the end. Unknown names are
    // read and dropped, and a repeated name keeps its last value.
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

// The method and uri must be the ones in the request line, since the server computes its own hash
// from what it received. The same goes for the body under auth-int.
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
    // The session variant hashes the first result again with both nonces, so here cnonce matters
    // even when no qop is in use.
    if (algorithm == QLatin1String("MD5-sess"))
        ha1 = md5Hex(ha1 + ':' + nonce + ':' + cnonce.toUtf8());
    QByteArray a2 = method.toUtf8() + ':' + uri.toUtf8();
    if (*qop == QLatin1String("auth-int"))
        a2 += ':' + md5Hex(body);
    const QByteArray ha2 = md5Hex(a2);
    // Without a qop the older, shorter formula applies, which leaves out nc and cnonce. The fields
    // listed below follow the same choice, because the server needs them to repeat the
    // calculation.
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
    // Opaque goes back unchanged when the server sent one, even an empty one.
    if (challenge.opaque)
        parts << quoted(QStringLiteral("opaque"), *challenge.opaque);
    return QStringLiteral("Authorization: Digest ") + parts.join(QLatin1String(", "));
}

QString digestCnonce(int digitsPerNumber)
{
    QString cnonce;
    // With two digits the numbers 7, 255, 16 and 0 give "07FF1000". Padding never shortens, so
    // with one digit the length varies from 4 to 8.
    for (int i = 0; i < 4; ++i)
        cnonce += QString::number(QRandomGenerator::system()->bounded(256), 16)
                      .toUpper()
                      .rightJustified(digitsPerNumber, QLatin1Char('0'));
    return cnonce;
}
