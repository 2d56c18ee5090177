#pragma once

#include "core/HttpWire.h"

#include <QByteArray>
#include <QString>

// Form posts to the maker's web service over HTTPS. They carry the gateway's
// user name and password, so the service must prove who it is: its chain is
// checked against the system's CAs (plus service/caFile) and its host name, and
// a redirect is followed only to https on the same host and port, at most five
// times (the HTTP wire's redirect policy for a form body).

// The whole request for a form body; empty when the URL would split the request.
QByteArray formPostRequest(const HttpUrl &url, const QByteArray &body);

// The maker's web service URL for a path ("/iphone/..."); empty when the
// service is disabled (service/baseUrl empty).
QString ServiceUrl(const QString &path);

// Posts the URL-encoded body and returns the reply body. status is the final
// HTTP status, or 0 when no acceptable reply came (no service, no connection,
// rejected certificate, refused or too many redirects, time-out, garbled reply);
// errorText then says why. Blocks the calling thread up to service/timeoutMs per request.
QString HttpPostForm(const QString &url, const QString &body, qint32 &status,
                     QString *errorText = nullptr);
