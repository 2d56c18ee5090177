#pragma once

#include "core/TorvixRequest.h"
#include "gateway/RequestBody.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// How a request is sent beyond its path, kind, body and target.
struct KanzoRequestOptions
{
    int tag = 0;
    bool usePersistent = true;
    int version = 2;
    int subVersion = -1; // from 1 on the version reads version "-" subVersion
    bool doReturn = true;
    int route = 0; // 0: the connector picks the route; 1 local, 2 remote: a single request there
    bool hashLine = true; // the body starts with the account's configuration hash
    int nid = 0;
    QString snid;
    std::vector<BatchedRead> members; // of a batched read
    // Where the answer and the failure go when they go to the asker alone
    // (TorvixRequest::answered and failed).
    std::function<void(const TorvixRequest &reply)> answered;
    std::function<void(const TorvixRequest &reply)> failed;
    // Where a status read's value goes (TorvixRequest::valueReply).
    AskerReply<const QString &, const QString &, int> value;
    // Who learns when the request is done with (TorvixRequest::settled), or that it was
    // never made.
    SettleNotice settled;
};

// A single request on the last active route, never the persistent connection.
inline KanzoRequestOptions singleRequest(int version, int subVersion = -1)
{
    return {.usePersistent = false, .version = version, .subVersion = subVersion};
}

// A single request whose answer nobody waits for.
inline KanzoRequestOptions unansweredRequest(int version, int subVersion = -1)
{
    KanzoRequestOptions options = singleRequest(version, subVersion);
    options.doReturn = false;
    return options;
}

// A single request the gateway passes on to the maker's web service: no hash line.
inline KanzoRequestOptions proxiedRequest()
{
    KanzoRequestOptions options = singleRequest(3);
    options.hashLine = false;
    return options;
}

// The proxied call to the maker's web service: an empty line, the call, its arguments (or an
// empty line) and an empty line.
inline RequestBody proxyCall(const QString &call, const QString &arguments = QString())
{
    RequestBody body;
    body.line(QString()).line(call).line(arguments);
    if (!arguments.isEmpty())
        body.line(QString());
    return body;
}

// The id line of a scene or a statistics series.
inline RequestBody sidLine(int id)
{
    return RequestBody().field(QStringLiteral("sid"), QString::number(id));
}
