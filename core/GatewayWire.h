#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The gateway's transport as pure functions: the request bytes, the reply
// head, the persistent start line and the parts of a persistent reply block.

// Transport result codes shared by the socket, the connection threads and the
// connector.
namespace GatewayResult {
enum : int {
    Success = 0,
    ReadingHead = 1,
    ConnectFailed = 101,
    SendFailed = 102,
    NoReply = 103,
    HeadFailed = 104,
    WrongServer = 105,
    PersistentRefused = 106,
    NoRequest = 108,
    Unexpected = 109,
    BadStatus = 110,
    RelayHashFailed = 111,
    RelayRefused = -2,
};
// Codes from which a persistent thread reports a failed connection rather
// than a disconnection.
inline bool isConnectFailure(int errorNr)
{
    return errorNr >= 101 && errorNr <= 119;
}
} // namespace GatewayResult

// Content-Length as the gateway counts it: for each body line its UTF-16 code
// units plus two for its line end.
int gatewayContentLength(const QStringList &bodyLines);

// One request, ready to write. extraLines null means "no list", which sends
// one empty line; an empty list sends none. subVersion > 0 is appended to the
// version as "-<sub>".
QByteArray gatewayRequestBytes(const QString &path, const QString &username,
                               const QString &password, const QString &sharedKey, int version,
                               int subVersion, const QStringList *extraLines);

struct GatewayReplyHead
{
    QString statusLine; // the status line as read, before anything was cut off
    int statusCode = 0;
    QString contentType;
    qint64 contentLength = 0;
};

// Reads and checks a reply head line by line. readLine gives one line
// without its line end, or nothing when the connection failed. Returns
// Success, BadStatus, WrongServer or HeadFailed (also for a Content-Length
// above maxContentLength, so that a peer cannot make us allocate at will).
int readGatewayReplyHead(const std::function<std::optional<QString>()> &readLine,
                         GatewayReplyHead &head, qint64 maxContentLength);

// The gateway's version from the line that follows the reply to the persistent
// start: nothing when the line does not begin with "Persistant OK", else the
// number after it (2005000 when it gives none).
std::optional<int> persistentStartVersion(const QString &line);
inline constexpr int DefaultGatewayVersion = 2005000;

// A reply block of the persistent connection, decoded.
struct PersistentReply
{
    std::optional<int> statusCode; // set when the block carries a status
    bool simuPlayback = false;     // "SimuStatus: Playback" in the head
    std::optional<QString> body;   // set when the head ends with an empty line
};

// Parses a reply block; returns false when the status is not a number.
bool parsePersistentReply(const QString &block, PersistentReply &reply);

// Appends a status block to the collected status text, a line feed between
// them unless the text already ends with one.
void appendStatusBlock(QString &statusText, const QString &block);
