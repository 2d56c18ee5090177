#include "core/OrvixConfig.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

OrvixConfig &current()
{
    static OrvixConfig config;
    return config;
}

// A 16-bit key, decimal or 0x hexadecimal; the default when missing or out of range.
quint16 readKey16(const QSettings &file, const char *key, quint16 defaultValue)
{
    bool ok = false;
    const uint value = file.value(QLatin1String(key)).toString().trimmed().toUInt(&ok, 0);
    return ok && value <= 0xFFFF ? quint16(value) : defaultValue;
}

// One printable ASCII character; the default otherwise.
char readAsciiCharacter(const QSettings &file, const char *key, char defaultValue)
{
    const QString text = file.value(QLatin1String(key)).toString();
    return text.size() == 1 && text.at(0).unicode() > ' ' && text.at(0).unicode() < 0x7F
               ? char(text.at(0).unicode())
               : defaultValue;
}

// A whole number of at least 1; the default otherwise.
int readPositive(const QSettings &file, const char *key, int defaultValue)
{
    bool ok = false;
    const int value = file.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    return ok && value >= 1 ? value : defaultValue;
}

} // namespace

const OrvixConfig &OrvixConfig::get()
{
    return current();
}

void OrvixConfig::load(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    OrvixConfig c;
    c.serviceBaseUrl = file.value(QStringLiteral("service/baseUrl"), c.serviceBaseUrl).toString();
    c.serviceCaFile = file.value(QStringLiteral("service/caFile"), c.serviceCaFile).toString();
    c.serviceTimeoutMs =
        file.value(QStringLiteral("service/timeoutMs"), c.serviceTimeoutMs).toInt();
    c.scramblerAddend = readKey16(file, "scrambler/addend", c.scramblerAddend);
    c.scramblerMultiplier = readKey16(file, "scrambler/multiplier", c.scramblerMultiplier);
    c.scrambleKeyUsername = readKey16(file, "scrambler/keyUsername", c.scrambleKeyUsername);
    c.scrambleKeyPassword = readKey16(file, "scrambler/keyPassword", c.scrambleKeyPassword);
    c.scrambleKeySharedKey = readKey16(file, "scrambler/keySharedKey", c.scrambleKeySharedKey);
    c.scrambleKeySerial = readKey16(file, "scrambler/keySerial", c.scrambleKeySerial);
    c.scrambleKeyLocalHost = readKey16(file, "scrambler/keyLocalHost", c.scrambleKeyLocalHost);
    c.relayHashFrame = readAsciiCharacter(file, "relay/hashFrame", c.relayHashFrame);
    c.xmlMaxDepth = readPositive(file, "gateway/xmlMaxDepth", c.xmlMaxDepth);
    current() = c;
}

QString OrvixConfig::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("ORVIX_CONFIG");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvix/orvix.ini");
}
