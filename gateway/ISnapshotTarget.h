#pragma once

#include <QByteArray>

// The receiver of an alert's snapshot picture asked for through the gateway.
class ISnapshotTarget
{
public:
    virtual ~ISnapshotTarget() = default;
    virtual void snapshotsucces(int snapid, const QByteArray &data) = 0;
    virtual void snapshotfailed(int snapid) = 0;
};
