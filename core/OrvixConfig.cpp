#include "core/OrvixConfig.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

OrvixConfig &current()
{
    static OrvixConfig config;
    return config;
}

// An unsigned number up to max, decimal or 0x hexadecimal; the default when
// missing or out of range.
quint32 readUnsigned(const QSettings &file, const char *key, quint32 max, quint32 defaultValue)
{
    bool ok = false;
    const uint value = file.value(QLatin1String(key)).toString().trimmed().toUInt(&ok, 0);
    return ok && value <= max ? value : defaultValue;
}

// A 16-bit key, decimal or 0x hexadecimal; the default when missing or out of range.
quint16 readKey16(const QSettings &file, const char *key, quint16 defaultValue)
{
    return quint16(readUnsigned(file, key, 0xFFFF, defaultValue));
}

// One printable ASCII character; the default otherwise.
char readAsciiCharacter(const QSettings &file, const char *key, char defaultValue)
{
    const QString text = file.value(QLatin1String(key)).toString();
    return text.size() == 1 && text.at(0).unicode() > ' ' && text.at(0).unicode() < 0x7F
               ? char(text.at(0).unicode())
               : defaultValue;
}

// A comma-separated list of exactly count numbers, else the fallback.
QList<int> intList(const QVariant &value, qsizetype count, const QList<int> &fallback)
{
    // QSettings already splits an unquoted comma list.
    const QStringList items = value.toStringList().join(QLatin1Char(',')).split(QLatin1Char(','));
    QList<int> numbers;
    for (const QString &item : items) {
        bool ok = false;
        numbers.append(item.trimmed().toInt(&ok));
        if (!ok)
            return fallback;
    }
    return numbers.size() == count ? numbers : fallback;
}

// A whole number of at least 1; the default otherwise.
int readPositive(const QSettings &file, const char *key, int defaultValue)
{
    bool ok = false;
    const int value = file.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    return ok && value >= 1 ? value : defaultValue;
}

// A whole number from min to max; the default otherwise.
qint64 readInRange(const QSettings &file, const char *key, qint64 min, qint64 max,
                   qint64 defaultValue)
{
    bool ok = false;
    const qint64 value = file.value(QLatin1String(key)).toString().trimmed().toLongLong(&ok);
    return ok && value >= min && value <= max ? value : defaultValue;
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
    c.httpConnectTimeoutMs =
        file.value(QStringLiteral("http/connectTimeoutMs"), c.httpConnectTimeoutMs).toInt();
    c.httpReadTimeoutMs =
        file.value(QStringLiteral("http/readTimeoutMs"), c.httpReadTimeoutMs).toInt();
    c.httpMaxBodyBytes =
        file.value(QStringLiteral("http/maxBodyBytes"), c.httpMaxBodyBytes).toLongLong();
    c.httpMaxImageBytes =
        file.value(QStringLiteral("http/maxImageBytes"), c.httpMaxImageBytes).toLongLong();
    c.httpCaFile = file.value(QStringLiteral("http/caFile"), c.httpCaFile).toString();
    c.cameraMaxFrameBytes = readInRange(file, "camera/maxFrameBytes", 64 * 1024,
                                        256ll * 1024 * 1024, c.cameraMaxFrameBytes);
    c.cameraPictureIntervalMs =
        int(readInRange(file, "camera/pictureIntervalMs", 100, 3600000, c.cameraPictureIntervalMs));
    c.cameraRetryMinMs =
        int(readInRange(file, "camera/retryMinMs", 100, 600000, c.cameraRetryMinMs));
    c.cameraRetryMaxMs = int(
        readInRange(file, "camera/retryMaxMs", c.cameraRetryMinMs, 3600000, c.cameraRetryMaxMs));
    c.cameraStallTimeoutMs =
        int(readInRange(file, "camera/stallTimeoutMs", 1000, 600000, c.cameraStallTimeoutMs));
    c.scramblerAddend = readKey16(file, "scrambler/addend", c.scramblerAddend);
    c.scramblerMultiplier = readKey16(file, "scrambler/multiplier", c.scramblerMultiplier);
    c.scrambleKeyUsername = readKey16(file, "scrambler/keyUsername", c.scrambleKeyUsername);
    c.scrambleKeyPassword = readKey16(file, "scrambler/keyPassword", c.scrambleKeyPassword);
    c.scrambleKeySharedKey = readKey16(file, "scrambler/keySharedKey", c.scrambleKeySharedKey);
    c.scrambleKeySerial = readKey16(file, "scrambler/keySerial", c.scrambleKeySerial);
    c.scrambleKeyLocalHost = readKey16(file, "scrambler/keyLocalHost", c.scrambleKeyLocalHost);
    c.relayHashFrame = readAsciiCharacter(file, "relay/hashFrame", c.relayHashFrame);
    c.relayCertSubject =
        file.value(QStringLiteral("relay/certSubject"), c.relayCertSubject).toString();
    c.relayCertFingerprint =
        file.value(QStringLiteral("relay/certFingerprint"), c.relayCertFingerprint).toString();
    c.certIdWeights =
        intList(file.value(QStringLiteral("gateway/certIdWeights")), 32, c.certIdWeights);
    c.certIdMask = readUnsigned(file, "gateway/certIdMask", 0xFFFFFFFFu, c.certIdMask);
    c.maxContentLength =
        file.value(QStringLiteral("gateway/maxContentLength"), c.maxContentLength).toLongLong();
    c.replyTimeoutMs =
        file.value(QStringLiteral("gateway/replyTimeoutMs"), c.replyTimeoutMs).toInt();
    c.xmlMaxDepth = readPositive(file, "gateway/xmlMaxDepth", c.xmlMaxDepth);
    c.snapshotRetries = readPositive(file, "alerts/snapshotRetries", c.snapshotRetries);
    c.webChromiumFlags =
        file.value(QStringLiteral("web/chromiumFlags"), c.webChromiumFlags).toString();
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
