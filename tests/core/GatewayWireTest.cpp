/*
 * Checks the text exchanged with the gateway: the bytes of a request, the head of a reply, and the
 * start line and reply blocks of a persistent connection. The functions under test work on strings
 * or on a line reader passed in, so no socket is needed. The tables tell a missing value from an
 * empty or zero one, and the reply head test also checks what was stored before a failure.
 */
#include "core/GatewayWire.h"

#include <gtest/gtest.h>

namespace {

// Fixes the path, password and key so that the cases vary only in user, version and extra lines.
// The list is passed as a pointer because no list and an empty list give different bodies.
QByteArray request(const QString &user, int version, int subVersion, const QStringList *extra)
{
    return gatewayRequestBytes(QStringLiteral("/iphone/status"), user, QStringLiteral("p"),
                               QStringLiteral("k"), version, subVersion, extra);
}

} // namespace

TEST(GatewayWireTest, RequestBytesAndContentLength)
{
    const QStringList twoLines{QStringLiteral("abcde"), QStringLiteral("xyz")};
    const QStringList noLines;
    struct Case
    {
        const char *name;
        QString user;
        int version, subVersion;
        const QStringList *extra;
        QByteArray body;
        int length;
    };
    // The four fixed lines take 12 + 12 + 6 + 11 = 41. A null list adds one empty line for 43, an
    // empty list adds nothing. With "5-3" the version line grows by 2, and "abcde" and "xyz" add 7
    // and 5, giving 55. A sub-version of -1 or 0 is left out. In the last case the letter takes
    // two bytes in the body but counts as one character in the length, hence 43 again.
    const Case cases[] = {
        {"no list gives one empty line", "u", 2, -1, nullptr,
         "username=u\r\npassword=p\r\nsk=k\r\nversion=2\r\n\r\n", 43},
        {"empty list gives no line", "u", 2, -1, &noLines,
         "username=u\r\npassword=p\r\nsk=k\r\nversion=2\r\n", 41},
        {"sub-version and extra lines", "u", 5, 3, &twoLines,
         "username=u\r\npassword=p\r\nsk=k\r\nversion=5-3\r\nabcde\r\nxyz\r\n", 55},
        {"sub-version 0 is left out", "u", 3, 0, &noLines,
         "username=u\r\npassword=p\r\nsk=k\r\nversion=3\r\n", 41},
        {"non-ASCII letter counts once", QString::fromUtf8("\xc3\xbc"), 2, -1, nullptr,
         "username=\xc3\xbc\r\npassword=p\r\nsk=k\r\nversion=2\r\n\r\n", 43},
    };
    for (const Case &c : cases) {
        // The request line carries no HTTP version, and the length comes from the table instead of
        // from the body, so the two are checked independently.
        const QByteArray expected =
            "POST /iphone/status\r\nContent-Length: " + QByteArray::number(c.length) +
            "\r\nUser-Agent: ORvix/1.0\r\n\r\n" + c.body;
        EXPECT_EQ(request(c.user, c.version, c.subVersion, c.extra), expected) << c.name;
    }
}

TEST(GatewayWireTest, ReplyHeadChecks)
{
    struct Case
    {
        const char *name;
        QStringList lines; // "<eof>" ends the connection
        // 0 is success. In these cases 110 goes with a status outside the accepted range, 105 with
        // a foreign server line, and 104 with a head that cannot be read or ends early.
        int result;
        int status;
        QString contentType;
        qint64 contentLength;
    };
    const QString ok = QStringLiteral("HTTP/1.1 200 OK");
    const QString server = QStringLiteral("Server: ORvix Server/1.0");
    // The status survives a later failure: the 302 case returns 110 but still stores 302, and a
    // bad length returns 104 with status 200. A refused length leaves contentLength at 0. Both
    // forms of the server line, "ORvix Server/1.0" and "orvix/1.0", are accepted.
    const Case cases[] = {
        {"plain 200",
         {ok, server, "Content-Type: text/plain", "Content-Length: 12", ""},
         0,
         200,
         "text/plain",
         12},
        {"204 and the short server line",
         {"HTTP/1.1 204 No", "Server: orvix/1.0", ""},
         0,
         204,
         "",
         0},
        {"text before HTTP is skipped", {"xyHTTP/1.1 201 Created", server, ""}, 0, 201, "", 0},
        {"302 fails", {"HTTP/1.1 302 Found", server, ""}, 110, 302, "", 0},
        {"199 fails", {"HTTP/1.1 199 Odd", server, ""}, 110, 199, "", 0},
        {"other server", {ok, "Server: nginx", ""}, 105, 200, "", 0},
        {"status not a number", {"HTTP/1.1 2x0 OK", server, ""}, 104, 0, "", 0},
        {"length not a number", {ok, server, "Content-Length: lots", ""}, 104, 200, "", 0},
        {"length over the cap", {ok, server, "Content-Length: 1001", ""}, 104, 200, "", 0},
        {"negative length", {ok, server, "Content-Length: -5", ""}, 104, 200, "", 0},
        {"connection ends in the head", {ok, server, "<eof>"}, 104, 200, "", 0},
        {"connection ends at once", {"<eof>"}, 104, 0, "", 0},
    };
    for (const Case &c : cases) {
        qsizetype next = 0;
        // Stands in for the connection. An empty string is the line that closes the head, while an
        // empty optional is the end of the connection; running past the list counts as an end too,
        // so a function that reads too far fails cleanly instead of indexing out of range.
        auto readLine = [&]() -> std::optional<QString> {
            if (next >= c.lines.size() || c.lines[next] == QLatin1String("<eof>"))
                return std::nullopt;
            return c.lines[next++];
        };
        GatewayReplyHead head;
        // The cap is 1000, so the case with 1001 is the first length to be refused.
        EXPECT_EQ(readGatewayReplyHead(readLine, head, 1000), c.result) << c.name;
        EXPECT_EQ(head.statusCode, c.status) << c.name;
        EXPECT_EQ(head.contentType, c.contentType) << c.name;
        EXPECT_EQ(head.contentLength, c.contentLength) << c.name;
    }
}

TEST(GatewayWireTest, PersistentStartLine)
{
    // The spelling "Persistant" is part of the line that is matched; "Persistent" yields nothing.
    // Blanks inside the number are dropped, so " 20 10" reads as 2010. A start line without a
    // usable number is still a start line and gives DefaultGatewayVersion.
    EXPECT_EQ(persistentStartVersion(QStringLiteral("Persistant OK 2010005")), 2010005);
    EXPECT_EQ(persistentStartVersion(QStringLiteral("Persistant OK  20 10")), 2010);
    EXPECT_EQ(persistentStartVersion(QStringLiteral("Persistant OK")), DefaultGatewayVersion);
    EXPECT_EQ(persistentStartVersion(QStringLiteral("Persistant OK beta")), DefaultGatewayVersion);
    EXPECT_FALSE(persistentStartVersion(QStringLiteral("Persistent OK 2010005")));
    EXPECT_FALSE(persistentStartVersion(QString()));
}

TEST(GatewayWireTest, PersistentReplyBlocks)
{
    struct Case
    {
        const char *name;
        QString block;
        bool parses;
        std::optional<int> status;
        bool simu;
        std::optional<QString> body;
    };
    // The body exists only after an empty line; without one it is an empty optional, not an empty
    // string. The simulation mark counts in the head alone, so the same text after the empty line
    // is plain body. A block without a status line still parses, with no status, but a status that
    // is present and not a number fails the parse.
    const Case cases[] = {
        {"reply with simulation mark", "HTTP/1.1 200 OK\r\nSimuStatus: Playback\r\n\r\nbody text",
         true, 200, true, "body text"},
        {"mark after the head does not count", "HTTP/1.1 200 OK\r\n\r\nSimuStatus: Playback", true,
         200, false, "SimuStatus: Playback"},
        {"no empty line gives no body", "HTTP/1.1 200 OK\r\nServer: x", true, 200, false,
         std::nullopt},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false, std::nullopt, false,
         std::nullopt},
        {"empty block", "", true, std::nullopt, false, std::nullopt},
        {"no status line", "justtext\r\n\r\nb", true, std::nullopt, false, "b"},
    };
    for (const Case &c : cases) {
        PersistentReply reply;
        EXPECT_EQ(parsePersistentReply(c.block, reply), c.parses) << c.name;
        // After a failed parse the contents of reply are not specified by this test, so they are
        // not compared.
        if (!c.parses)
            continue;
        EXPECT_EQ(reply.statusCode, c.status) << c.name;
        EXPECT_EQ(reply.simuPlayback, c.simu) << c.name;
        EXPECT_EQ(reply.body, c.body) << c.name;
    }
}

TEST(GatewayWireTest, StatusBlocksJoinWithOneLineFeed)
{
    QString text;
    // A line feed is added only where one is missing between blocks. The first append finds empty
    // text and adds none; the second needs one after "1"; the third finds the text already ending
    // in one. The last block gets no line feed of its own.
    appendStatusBlock(text, QStringLiteral("S a I 1"));
    EXPECT_EQ(text, "S a I 1");
    appendStatusBlock(text, QStringLiteral("S b I 2\n"));
    EXPECT_EQ(text, "S a I 1\nS b I 2\n");
    appendStatusBlock(text, QStringLiteral("S c I 3"));
    EXPECT_EQ(text, "S a I 1\nS b I 2\nS c I 3");
}
