#pragma once

#include <QString>

// One entry of the gateway's alert log.
struct AlertLogItem
{
    QString snapac; // snapshot access code
    QString Message;
    QString When; // as the gateway wrote it
    int snapshot = 0;
    int snapdevice = 0; // the camera of the snapshot
};
