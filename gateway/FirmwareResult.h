#pragma once

// What a firmware result handed to the firmware update dialog is: the answers to
// TKanzo::getFirmwareInfo and getFirmwareUpdate, and the web service's answer on newer
// firmware.
namespace FirmwareResult {
enum Kind : int {
    InfoArrived = 1, // the gateway's serial number and firmware version
    InfoFailed = -1,
    Availability = 2,        // the web service's answer on newer firmware (any status)
    AvailabilityFailed = -2, // the web service could not be asked
    UpdateAnswer = 3,        // the update start or an update status
    StartFailed = -4,
    StatusFailed = -5,
};
} // namespace FirmwareResult
