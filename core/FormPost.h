#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Form posts to the maker's web service over HTTPS. They carry the gateway's
// user name and password, so the service must prove who it is: its chain is
// checked against the system's CAs (plus service/caFile) and its host name, and
// a redirect is followed only to https on the same host and port, at most five
// times.

// An https URL split for a request; valid is false for anything else.
struct HttpsUrl
{
    bool valid = false;
    QString host;
    quint16 port = 443;
    QString target; // path and query, always beginning with "/"
};
HttpsUrl parseHttpsUrl(const QString &url);

// The URL a redirect from `from` to `location` (absolute or relative) may be
// followed to; invalid when it leaves https or the host and port of `from`.
HttpsUrl redirectTarget(const HttpsUrl &from, const QString &location);
// Redirect status codes after which the form is posted again (same host only).
bool isRedirectStatus(int status);

// The head of an HTTP reply.
struct HttpReplyHead
{
    bool valid = false;
    int status = 0;
    qint64 contentLength = -1; // -1: not given
    bool chunked = false;
    QString location;
};
// Status line first, then the header lines (without line ends).
HttpReplyHead parseReplyHead(const QList<QByteArray> &lines);

// The whole request for a form body.
QByteArray formPostRequest(const HttpsUrl &url, const QByteArray &body);

// The maker's web service URL for a path ("/iphone/..."); empty when the
// service is disabled (service/baseUrl empty).
QString ServiceUrl(const QString &path);

// Posts the URL-encoded body and returns the reply body. status is the final
// HTTP status, or 0 when no acceptable reply came (no service, no connection,
// rejected certificate, refused or too many redirects, time-out, garbled reply);
// errorText then says why. Blocks the calling thread up to service/timeoutMs per request.
QString HttpPostForm(const QString &url, const QString &body, qint32 &status,
                     QString *errorText = nullptr);
