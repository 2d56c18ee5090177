/*
 * Supplies the identifier and the name under which this machine presents itself. The identifier is
 * derived from the machine id file, so it stays the same while that file does and needs no
 * storage. When the file is unreadable or blank, a random identifier takes its place and is kept
 * in a settings file.
 */
#include "core/DeviceIdentity.h"

#include "core/TextRoutines.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QStandardPaths>
#include <unistd.h>

namespace {

const char *const fallbackKey = "uuidmacunknown";

QString deviceSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvix/device.ini");
}

QString storedFallbackUuid(const QString &settingsPath)
{
    // The first call creates the value and later calls read it back, so the identifier lasts only
    // as long as this file.
    QSettings settings(settingsPath, QSettings::IniFormat);
    QString uuid = settings.value(QLatin1String(fallbackKey)).toString();
    if (uuid.isEmpty()) {
        uuid = QStringLiteral("UnknownMacUUID") + RandomLetters(16);
        settings.setValue(QLatin1String(fallbackKey), uuid);
    }
    settings.sync();
    return uuid;
}

} // namespace

QString DeviceUuidOfMachineId(const QByteArray &machineId)
{
    // The empty result tells GetDeviceUUIDFrom to use the stored fallback.
    if (machineId.isEmpty())
        return QString();
    // Keyed, so that the id we report cannot be traced back to the machine id.
    const QByteArray hex = QMessageAuthenticationCode::hash(machineId, "orvix device identity",
                                                            QCryptographicHash::Sha256)
                               .left(16)
                               .toHex()
                               .toUpper();
    // The 16 bytes kept from the hash give 32 hex digits, cut here into groups of 8, 4, 4, 4 and
    // 12.
    return QString::fromLatin1(hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' +
                               hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

QString GetDeviceUUIDFrom(const QString &machineIdPath, const QString &settingsPath)
{
    QFile file(machineIdPath);
    // Trimmed because a trailing newline would change the hash and with it the identifier.
    const QByteArray machineId =
        file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    const QString uuid = DeviceUuidOfMachineId(machineId);
    return uuid.isEmpty() ? storedFallbackUuid(settingsPath) : uuid;
}

QString GetDeviceUUID()
{
    return GetDeviceUUIDFrom(QStringLiteral("/etc/machine-id"), deviceSettingsPath());
}

QString GetDeviceName()
{
    char host[256] = {};
    // One byte is held back so that a name cut to fit still ends in a zero.
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    const QString name = QString::fromLocal8Bit(host);
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}
