#pragma once

#include "gateway/TKanzo.h"

#include <QList>

// Keeps what would go to the gateway instead of sending it.
class RecordingKanzo : public TKanzo
{
public:
    QList<TorvixRequest *> sent;
    QList<bool> persistent;
    QList<int> routes;

protected:
    void transmit(TorvixRequest *request, bool usePersistent, int route) override
    {
        sent.append(request);
        persistent.append(usePersistent);
        routes.append(route);
    }
};
