/*
 * Turns one gateway call into the bytes of a POST and takes the replies apart, working on strings
 * alone while the caller owns the connection. readGatewayReplyHead pulls lines through the
 * caller's callback in a fixed order (status, server name, header fields) and stops at the first
 * one it refuses. A persistent connection's start line and its later blocks have parsers of their
 * own, which take text already received. Nothing is kept between calls.
 */
#include "core/GatewayWire.h"

namespace {

const QString lineEnd = QStringLiteral("\r\n");

bool acceptedServerLine(const QString &line)
{
    return line == QLatin1String("Server: ORvix Server/1.0") ||
           line == QLatin1String("Server: orvix/1.0");
}

// The status line's characters 10 to 12, after anything before "HTTP".
std::optional<int> statusOfLine(const QString &line)
{
    QString from = line;
    const qsizetype http = line.indexOf(QLatin1String("HTTP"));
    if (http >= 1)
        from = line.mid(http);
    bool ok = false;
    // In "HTTP/1.1 200 OK" the version and its blank fill indexes 0 to 8, so this takes "200". A
    // line that is too short gives an empty string, which fails the conversion.
    const int status = from.mid(9, 3).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return status;
}

// Applies one header line; false when its Content-Length is not usable.
bool applyHeaderLine(const QString &line, GatewayReplyHead &head, qint64 maxContentLength)
{
    const QString lower = line.toLower();
    if (lower.contains(QLatin1String("content-type")))
        head.contentType = line.mid(14);
    if (lower.contains(QLatin1String("content-length"))) {
        bool ok = false;
        const qint64 length = line.mid(16).trimmed().toLongLong(&ok);
        if (!ok || length < 0 || length > maxContentLength)
            return false;
        head.contentLength = length;
    }
    return true;
}

} // namespace

int gatewayContentLength(const QStringList &bodyLines)
{
    int length = 0;
    for (const QString &line : bodyLines)
        length += int(line.size()) + 2;
    return length;
}

QByteArray gatewayRequestBytes(const QString &path, const QString &username,
                               const QString &password, const QString &sharedKey, int version,
                               int subVersion, const QStringList *extraLines)
{
    QString versionLine = QStringLiteral("version=") + QString::number(version);
    if (subVersion > 0)
        versionLine += QLatin1Char('-') + QString::number(subVersion);
    QStringList body{QStringLiteral("username=") + username, QStringLiteral("password=") + password,
                     QStringLiteral("sk=") + sharedKey, versionLine};
    // The empty line of the null case is part of the body: it adds 2 to Content-Length and goes
    // out as a bare line end.
    if (extraLines)
        body += *extraLines;
    else
        body += QString();

    QString text = QStringLiteral("POST ") + path + lineEnd;
    // The length comes from the same list that is written below, so the list must be complete by
    // now.
    text +=
        QStringLiteral("Content-Length: ") + QString::number(gatewayContentLength(body)) + lineEnd;
    text += QStringLiteral("User-Agent: ORvix/1.0") + lineEnd;
    text += lineEnd;
    for (const QString &line : body)
        text += line + lineEnd;
    return text.toUtf8();
}

int readGatewayReplyHead(const std::function<std::optional<QString>()> &readLine,
                         GatewayReplyHead &head, qint64 maxContentLength)
{
    // Clears what an earlier reply left. After a failure head still holds what was read up to
    // then, such as the status line of a BadStatus.
    head = GatewayReplyHead();
    const std::optional<QString> statusLine = readLine();
    if (!statusLine)
        return GatewayResult::HeadFailed;
    head.statusLine = *statusLine;
    const std::optional<int> status = statusOfLine(*statusLine);
    if (!status)
        return GatewayResult::HeadFailed;
    head.statusCode = *status;
    // Returns with the rest of the head unread, so the connection is not positioned at a next
    // reply.
    if (head.statusCode < 200 || head.statusCode >= 300)
        return GatewayResult::BadStatus;

    const std::optional<QString> serverLine = readLine();
    if (!serverLine)
        return GatewayResult::HeadFailed;
    if (!acceptedServerLine(*serverLine))
        return GatewayResult::WrongServer;

    for (;;) {
        const std::optional<QString> line = readLine();
        if (!line)
            return GatewayResult::HeadFailed;
        // A line of one character ends the head just as an empty one does.
        if (line->size() < 2)
            return GatewayResult::Success;
        if (!applyHeaderLine(*line, head, maxContentLength))
            return GatewayResult::HeadFailed;
    }
}

std::optional<int> persistentStartVersion(const QString &line)
{
    if (!line.startsWith(QLatin1String("Persistant OK")))
        return std::nullopt;
    // "Persistant OK" is 13 characters long. "Persistant OK 2005010" leaves " 2005010", which
    // gives 2005010 once its blank is removed.
    if (line.size() <= 13)
        return DefaultGatewayVersion;
    QString digits = line.mid(13);
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    const int version = digits.toInt(&ok);
    return ok ? version : DefaultGatewayVersion;
}

bool parsePersistentReply(const QString &block, PersistentReply &reply)
{
    reply = PersistentReply();
    QString rest = block;
    const qsizetype http = block.indexOf(QLatin1String("HTTP/1."));
    // Skips "HTTP/1." (7 characters), the minor digit and the blank, so that rest begins with the
    // status.
    if (http >= 0)
        rest = block.mid(http + 9);

    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    // "200 OK" has its blank at 3. With no blank within the first seven characters the block
    // counts as having no status, which is not an error.
    if (space >= 0 && space <= 6) {
        bool ok = false;
        const int status = rest.left(space).toInt(&ok);
        if (!ok)
            return false;
        reply.statusCode = status;
    }

    const QString emptyLine = QStringLiteral("\r\n\r\n");
    const qsizetype headEnd = rest.indexOf(emptyLine);
    const QString head = headEnd >= 0 ? rest.left(headEnd) : rest;
    // Searches the head alone, so the same words in a body do not set the flag.
    reply.simuPlayback = head.contains(QLatin1String("SimuStatus: Playback"));
    if (headEnd >= 0)
        reply.body = rest.mid(headEnd + emptyLine.size());
    return true;
}

void appendStatusBlock(QString &statusText, const QString &block)
{
    if (statusText.isEmpty()) {
        statusText = block;
        return;
    }
    if (!statusText.endsWith(QLatin1Char('\n')))
        statusText += QLatin1Char('\n');
    statusText += block;
}
