#pragma once

#include <QByteArray>
#include <QString>

// The identity this client reports to the gateway.

// A UUID text derived from the machine id (never the raw id); when the machine
// id cannot be read, a generated id kept in our device settings file.
QString GetDeviceUUID();
QString GetDeviceUUIDFrom(const QString &machineIdPath, const QString &settingsPath);
// Upper-case 8-4-4-4-12 text of a keyed hash of the machine id; empty for an empty id.
QString DeviceUuidOfMachineId(const QByteArray &machineId);
// The host name, as the gateway lists this device; "Linux" when it cannot be read.
QString GetDeviceName();
