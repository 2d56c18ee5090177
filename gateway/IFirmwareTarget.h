#pragma once

#include <QString>

// The receiver of the gateway's firmware results (the firmware update dialog): the
// target of getFirmwareInfo and getFirmwareUpdate.
class IFirmwareTarget
{
public:
    // What a result is.
    enum Kind : int {
        InfoArrived = 1, // the gateway's serial number and firmware version
        InfoFailed = -1,
        Availability = 2,        // the web service's answer on newer firmware (any status)
        AvailabilityFailed = -2, // the web service could not be asked
        UpdateAnswer = 3,        // the update start or an update status
        StartFailed = -4,
        StatusFailed = -5,
    };
    virtual ~IFirmwareTarget() = default;
    // status: the reply's HTTP status; text: the reply.
    virtual void fwResult(int error, int status, const QString &text) = 0;
};
