/*
 * Holds the one configuration of the program and fills it from an ini file. load starts from a
 * default OrvixConfig, lets a ConfigReader fetch the keys, then copies the result over the shared
 * object that get returns. A missing key keeps its default silently; a value that fails its check
 * keeps the default too and adds a line to the problems, which load stores in the configuration
 * and returns. Before the first load, get gives the plain defaults.
 */
#include "core/OrvixConfig.h"

#include "core/GatewayDiscovery.h"

#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace {

// The only writable way to the shared object. It is built on the first call and stays at the same
// address, so references from get remain valid across loads, while the values behind them change.
OrvixConfig &current()
{
    static OrvixConfig config;
    return config;
}

// Reads the keys of one file; what cannot be used is noted in problems and keeps the default.
class ConfigReader
{
public:
    // problems is kept by reference and must outlive the reader. QSettings reports no keys for a
    // file that does not exist, so the defaults all stay and nothing is noted.
    ConfigReader(const QString &path, QStringList &problems)
        : m_file(path, QSettings::IniFormat)
        , m_problems(problems)
    {}

    QString text(const char *key, const QString &defaultValue) const
    {
        // The default covers only a missing key; a key present with no value gives an empty text.
        return m_file.value(QLatin1String(key), defaultValue).toString();
    }

    // A whole number from min to max, decimal or 0x hexadecimal.
    qint64 number(const char *key, qint64 min, qint64 max, qint64 defaultValue)
    {
        if (!m_file.contains(QLatin1String(key)))
            return defaultValue;
        const QString value = m_file.value(QLatin1String(key)).toString().trimmed();
        const std::optional<qint64> read = wholeNumber(value);
        // The bounds are included. A number out of range is refused, not moved to the nearest
        // bound: with 100 to 600000, a 50 gives the default and a note.
        if (read && *read >= min && *read <= max)
            return *read;
        note(key, value, QStringLiteral("a whole number from %1 to %2").arg(min).arg(max));
        return defaultValue;
    }

    // One printable ASCII character.
    char character(const char *key, char defaultValue)
    {
        if (!m_file.contains(QLatin1String(key)))
            return defaultValue;
        const QString value = m_file.value(QLatin1String(key)).toString();
        if (value.size() == 1 && value.at(0).unicode() > ' ' && value.at(0).unicode() < 0x7F)
            return char(value.at(0).unicode());
        note(key, value, QStringLiteral("one printable character"));
        return defaultValue;
    }

    // Dotted IPv4 text, or empty.
    QString ipv4OrEmpty(const char *key, const QString &defaultValue)
    {
        if (!m_file.contains(QLatin1String(key)))
            return defaultValue;
        const QString value = m_file.value(QLatin1String(key)).toString().trimmed();
        // An empty value is a valid choice that overrides the default, unlike a missing key.
        if (value.isEmpty() || parseIpv4(value))
            return value;
        note(key, value, QStringLiteral("an IPv4 address (or empty)"));
        return defaultValue;
    }

    // A comma-separated list of exactly count numbers, each from min to max.
    QList<int> numbers(const char *key, qsizetype count, int min, int max,
                       const QList<int> &defaultValue)
    {
        if (!m_file.contains(QLatin1String(key)))
            return defaultValue;
        // QSettings already splits an unquoted comma list.
        const QString value =
            m_file.value(QLatin1String(key)).toStringList().join(QLatin1Char(','));
        // The joined text is split afresh, so "1,2,3" gives the same list with or without quotes
        // in the file.
        QList<int> read;
        for (const QString &item : value.split(QLatin1Char(','))) {
            const std::optional<qint64> n = wholeNumber(item.trimmed());
            if (!n || *n < min || *n > max) {
                // One bad item spoils the whole list: emptied, it fails the size test below, where
                // load asks for 32 numbers. A list of valid numbers that is too short or too long
                // fails there as well.
                read.clear();
                break;
            }
            read.append(int(*n));
        }
        if (read.size() == count)
            return read;
        note(key, value,
             QStringLiteral("%1 whole numbers from %2 to %3").arg(count).arg(min).arg(max));
        return defaultValue;
    }

private:
    static std::optional<qint64> wholeNumber(const QString &text)
    {
        bool ok = false;
        const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        // 0x1F gives 31 and 010 gives 10. A bare 0x, a sign before 0x and a number beyond 64 bits
        // all fail the conversion.
        const qint64 value = hex ? text.mid(2).toLongLong(&ok, 16) : text.toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }

    void note(const char *key, const QString &value, const QString &wanted)
    {
        // One arg call with three texts fills the places in a single pass, so a %2 inside the
        // file's value is not taken for a place.
        m_problems.append(QStringLiteral("Configuration: %1=%2 is not %3; the default is used")
                              .arg(QLatin1String(key), value, wanted));
    }

    QSettings m_file;
    QStringList &m_problems;
};

constexpr qint64 longestWaitMs = 10 * 60 * 1000;
// The product is worked out in int: 1073741824 fits, twice as much would overflow.
constexpr qint64 largestBody = 1024 * 1024 * 1024;

} // namespace

const OrvixConfig &OrvixConfig::get()
{
    return current();
}

QStringList OrvixConfig::load(const QString &path)
{
    // A fresh object, not the current one: on a second load, a key gone from the file returns to
    // its default.
    OrvixConfig c;
    ConfigReader file(path, c.problems);
    c.serviceBaseUrl = file.text("service/baseUrl", c.serviceBaseUrl);
    c.serviceCaFile = file.text("service/caFile", c.serviceCaFile);
    c.serviceTimeoutMs =
        int(file.number("service/timeoutMs", 100, longestWaitMs, c.serviceTimeoutMs));
    c.httpConnectTimeoutMs =
        int(file.number("http/connectTimeoutMs", 100, longestWaitMs, c.httpConnectTimeoutMs));
    c.httpReadTimeoutMs =
        int(file.number("http/readTimeoutMs", 100, longestWaitMs, c.httpReadTimeoutMs));
    c.httpMaxBodyBytes = file.number("http/maxBodyBytes", 1024, largestBody, c.httpMaxBodyBytes);
    c.httpMaxImageBytes = file.number("http/maxImageBytes", 1024, largestBody, c.httpMaxImageBytes);
    c.httpCaFile = file.text("http/caFile", c.httpCaFile);
    c.cameraMaxFrameBytes =
        file.number("camera/maxFrameBytes", 64 * 1024, 256ll * 1024 * 1024, c.cameraMaxFrameBytes);
    c.cameraPictureIntervalMs =
        int(file.number("camera/pictureIntervalMs", 100, 3600000, c.cameraPictureIntervalMs));
    c.cameraRetryMinMs = int(file.number("camera/retryMinMs", 100, 600000, c.cameraRetryMinMs));
    // The minimum just read is the lower bound here, so it must be read first: after a minimum of
    // 5000, a maximum of 2000 is refused. The kiosk and statistics pairs work the same way.
    c.cameraRetryMaxMs =
        int(file.number("camera/retryMaxMs", c.cameraRetryMinMs, 3600000, c.cameraRetryMaxMs));
    c.cameraStallTimeoutMs =
        int(file.number("camera/stallTimeoutMs", 1000, 600000, c.cameraStallTimeoutMs));
    // The pointers lead into c, so a value read goes straight to its field and a refused one
    // leaves the field as it was. The 0xFFFF limit makes the cast to quint16 exact.
    for (auto [key, field] : std::initializer_list<std::pair<const char *, quint16 *>>{
             {"scrambler/addend", &c.scramblerAddend},
             {"scrambler/multiplier", &c.scramblerMultiplier},
             {"scrambler/keyUsername", &c.scrambleKeyUsername},
             {"scrambler/keyPassword", &c.scrambleKeyPassword},
             {"scrambler/keySharedKey", &c.scrambleKeySharedKey},
             {"scrambler/keySerial", &c.scrambleKeySerial},
             {"scrambler/keyLocalHost", &c.scrambleKeyLocalHost}})
        *field = quint16(file.number(key, 0, 0xFFFF, *field));
    c.relayHashFrame = file.character("relay/hashFrame", c.relayHashFrame);
    c.relayCertSubject = file.text("relay/certSubject", c.relayCertSubject);
    c.relayCertFingerprint = file.text("relay/certFingerprint", c.relayCertFingerprint);
    c.certIdWeights = file.numbers("gateway/certIdWeights", 32, 0, 0xFFFF, c.certIdWeights);
    c.certIdMask = quint32(file.number("gateway/certIdMask", 0, 0xFFFFFFFF, c.certIdMask));
    c.maxContentLength =
        file.number("gateway/maxContentLength", 1024, largestBody, c.maxContentLength);
    c.replyTimeoutMs =
        int(file.number("gateway/replyTimeoutMs", 100, longestWaitMs, c.replyTimeoutMs));
    c.maxBlockBytes = file.number("gateway/maxBlockBytes", 1024, largestBody, c.maxBlockBytes);
    c.xmlMaxDepth = int(file.number("gateway/xmlMaxDepth", 1, 1000, c.xmlMaxDepth));
    c.snapshotRetries = int(file.number("alerts/snapshotRetries", 1, 100, c.snapshotRetries));
    c.snapshotLimitMB = int(file.number("alerts/snapshotLimitMB", 1, 1024, c.snapshotLimitMB));
    c.soundAnswerMs = int(file.number("alerts/soundAnswerMs", 100, longestWaitMs, c.soundAnswerMs));
    c.firmwareStatusPollMs =
        int(file.number("firmware/statusPollMs", 100, longestWaitMs, c.firmwareStatusPollMs));
    c.runningAnswerMs =
        int(file.number("instance/answerMs", 100, longestWaitMs, c.runningAnswerMs));
    c.discoveryAddress = file.ipv4OrEmpty("discovery/address", c.discoveryAddress);
    c.discoveryPort = int(file.number("discovery/port", 1, 65535, c.discoveryPort));
    c.discoveryLocalPort = int(file.number("discovery/localPort", 0, 65535, c.discoveryLocalPort));
    c.kioskRetryMinMs = int(file.number("kiosk/retryMinMs", 100, longestWaitMs, c.kioskRetryMinMs));
    c.kioskRetryMaxMs =
        int(file.number("kiosk/retryMaxMs", c.kioskRetryMinMs, 3600000, c.kioskRetryMaxMs));
    c.statisticsRetryMinMs =
        int(file.number("statistics/retryMinMs", 100, longestWaitMs, c.statisticsRetryMinMs));
    c.statisticsRetryMaxMs = int(file.number("statistics/retryMaxMs", c.statisticsRetryMinMs,
                                             3600000, c.statisticsRetryMaxMs));
    c.statisticsRetryLimit =
        int(file.number("statistics/retryLimit", 1, 100, c.statisticsRetryLimit));
    c.scenePreviewDelayMs =
        int(file.number("scenes/previewDelayMs", 0, 10000, c.scenePreviewDelayMs));
    c.sonosArtLimitMB = int(file.number("sonos/artLimitMB", 1, 1024, c.sonosArtLimitMB));
    c.statusSliceLines = int(file.number("pages/statusSliceLines", 1, 100000, c.statusSliceLines));
    c.statusSliceMs = int(file.number("pages/statusSliceMs", 1, 1000, c.statusSliceMs));
    c.refreshRoundRows =
        int(file.number("pages/refreshRoundRows", 10, 1000000, c.refreshRoundRows));
    c.webChromiumFlags = file.text("web/chromiumFlags", c.webChromiumFlags);
    // The shared object changes only here, after the last read, so a load replaces the
    // configuration as a whole.
    current() = c;
    return c.problems;
}

QString OrvixConfig::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("ORVIX_CONFIG");
    // An unset variable and an empty one both lead to the standard folder; the path is returned
    // without a look whether the file exists.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvix/orvix.ini");
}
