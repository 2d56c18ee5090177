#pragma once

#include "core/TorvixRequest.h"
#include "gateway/TKanzo.h"

#include <QList>

// Keeps what would go to the gateway instead of sending it. A request is freed
// once its answer was handled: read it only before.
class RecordingKanzo : public TKanzo
{
public:
    QList<TorvixRequest *> sent;
    QList<int> kinds; // of the sent requests, readable after they are freed
    QList<bool> persistent;
    QList<int> routes;
    QStringList direct; // "host:port" of requests to one host

protected:
    void transmit(TorvixRequest *request, bool usePersistent, int route) override
    {
        sent.append(request);
        kinds.append(request->toDo);
        persistent.append(usePersistent);
        routes.append(route);
    }
    void transmitTo(TorvixRequest *request, const GatewayAddress &address, bool, const QString &,
                    const QString &, const QString &, const QString &) override
    {
        sent.append(request);
        kinds.append(request->toDo);
        persistent.append(false);
        routes.append(0);
        direct.append(address.host + QLatin1Char(':') + QString::number(address.port));
    }
};

// Also keeps the path and body of every request, which stay readable after the request is
// freed.
class BodyRecordingKanzo : public RecordingKanzo
{
public:
    QStringList paths, bodies;

    void forget()
    {
        sent.clear();
        paths.clear();
        bodies.clear();
    }

protected:
    void transmit(TorvixRequest *request, bool usePersistent, int route) override
    {
        paths << request->postcom;
        bodies << request->postbody.join('|');
        RecordingKanzo::transmit(request, usePersistent, route);
    }
};
