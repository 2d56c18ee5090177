/*
 * Keeps one gateway account: its routes, its record in the settings file, and the relay hashes and
 * certificate fingerprint obtained through a web service. A record is a run of strings whose order
 * and presence depend on the version tag in front, so saving and loading must change together. A
 * relay hash comes from a token that is fetched by form post, parsed without side effects, then
 * stored and counted under the token's lock. That lock is not held during the fetch, so other
 * threads can read the token while one waits for the service.
 */
#include "core/TorvixSettings.h"
#include "core/Digest.h"
#include "core/FileFormatError.h"
#include "core/FormPost.h"
#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"
#include "core/ProgramClock.h"
#include "core/SettingsScrambler.h"
#include "core/StreamStrings.h"
#include "core/TextRoutines.h"

#include <QRegularExpression>
#include <limits>

namespace {

// Highest record tag that loads. SaveToStream writes its tag as a literal of its own, so a new
// format needs both raised, plus its step in readFrom.
constexpr int currentVersion = 13;
constexpr qint64 tokenLifetimeMs = 600000;

template <typename Int> Int recordNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // Tested before the cast, which would silently change the value: 3000000000 parses as a
    // qlonglong but is refused for qint32.
    if (!ok || value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        throw ConversionError("'" + text.toStdString() + "' is not a valid integer value");
    return static_cast<Int>(value);
}

bool isHexToken(const QString &text)
{
    // Digits must come in pairs, one pair per byte: an odd number of them fails, and so does an
    // empty text.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    return hex.match(text).hasMatch();
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool splitHostPort(const QString &text, QString &host, qint32 &port)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // -1 means no colon. A colon at the very start counts as none too, so the whole text becomes
    // the host.
    if (colon < 1) {
        host = text;
        port = TorvixSettings::defaultPort;
        return true;
    }
    bool ok = false;
    // Both results are written even on failure: "gw:x" leaves host "gw" and port 0 and returns
    // false.
    port = text.mid(colon + 1).toInt(&ok, 10);
    host = text.left(colon);
    return ok;
}

int settingsRecordVersion(const QString &tag)
{
    // Whole tags are compared, so "osv07" and "osv14" both give 0.
    for (int version = 1; version <= currentVersion; ++version) {
        if (tag == QStringLiteral("osv") + QString::number(version))
            return version;
    }
    return 0;
}

qint64 msecsSince1899(const QDateTime &local)
{
    // Counts the date and clock time as they read, without any time zone: 1 January 1900, 00:00 is
    // 2 days, hence 172800000.
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    return days * 86400000 + local.time().msecsSinceStartOfDay();
}

RelayTokenReply parseRelayTokenReply(qint32 status, const QString &text)
{
    // Starts as Kind::Failed, so the early returns below only have to set the code.
    RelayTokenReply reply;
    const QString answer = text.trimmed();
    if (status != 200) {
        reply.code = TorvixSettings::tokenHttpFailed;
        return reply;
    }
    if (answer.startsWith(QLatin1Char('-'))) {
        // "-" and one character, then the service's code; a code of 0 would read as success.
        bool ok = false;
        const qint32 code = answer.mid(2).toInt(&ok, 10);
        reply.code = ok && code != 0 ? code : TorvixSettings::tokenReplyGarbled;
        return reply;
    }
    // Preset for the empty answer and for five fields of which one is invalid; the other outcomes
    // overwrite it.
    reply.code = TorvixSettings::tokenReplyGarbled;
    if (answer.isEmpty())
        return reply;
    // Empty parts count as fields: a doubled space between five good values makes six, and the
    // reply becomes KeepOld.
    const QStringList fields = answer.split(QLatin1Char(' '));
    if (fields.size() != 5) {
        reply.kind = RelayTokenReply::Kind::KeepOld;
        reply.code = 0;
        return reply;
    }
    bool validOk = false, deviceOk = false, portOk = false;
    TorvixRelayToken &token = reply.token;
    token.OCSHashID = fields.at(0);
    token.hashValidto = fields.at(1).toInt(&validOk, 10);
    token.OCSdevID = fields.at(2).toInt(&deviceOk, 10);
    token.OCShost = fields.at(3);
    token.OCSport = fields.at(4).toInt(&portOk, 10);
    if (!isHexToken(token.OCSHashID) || !validOk || !deviceOk || token.OCShost.isEmpty() ||
        !portOk || token.OCSport < 1 || token.OCSport > 65535)
        return reply;
    // The counter belongs to the token, so a new token starts again at 0.
    token.OCSHashVN = 0;
    token.nextNewHash = false;
    reply.kind = RelayTokenReply::Kind::Store;
    reply.code = 0;
    return reply;
}

QString relayConnectionHash(char frame, qint32 counter, const QString &tokenHex)
{
    QByteArray token;
    if (!HexPairsToBytes(tokenHex, token))
        return {};
    // The token enters as raw bytes, not as its hex text. With frame 'x' and counter 3 the input
    // is "x3x" followed by those bytes.
    return Sha256Hex(frame + QByteArray::number(counter) + frame + token);
}

QString parseAppCertReply(qint32 status, const QString &reply)
{
    static const QRegularExpression fingerprint(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (status != 200 || !reply.startsWith(QLatin1String("OK")))
        return {};
    // Skips "OK" and the one character after it, whatever that is; a bare "OK" leaves nothing to
    // match and gives an empty result.
    const QString candidate = reply.mid(3).trimmed();
    return fingerprint.match(candidate).hasMatch() ? candidate.toLower() : QString();
}

void TorvixSettings::setRoute(const QString &text, QString &host, qint32 &port)
{
    // Parsed into locals first, because splitHostPort writes its results even when it fails; the
    // caller's route must survive a bad port such as in "gw:".
    QString newHost;
    qint32 newPort = 0;
    if (!splitHostPort(text, newHost, newPort))
        throw ConversionError("'" + text.toStdString() + "' has no valid port");
    host = newHost;
    port = newPort;
}

void TorvixSettings::setLocal(const QString &text)
{
    setRoute(text, LocalHost, LocalPort);
}

void TorvixSettings::setRemote(const QString &text)
{
    setRoute(text, RemoteHost, RemotePort);
}

void TorvixSettings::SaveToStream(QIODevice &stream) const
{
    const OrvixConfig &config = OrvixConfig::get();
    // The order is the file format: readFrom takes the strings back by position alone. The four
    // "0" entries fill places that it reads and drops. The profile count comes last, since the Id
    // and Name pairs follow it.
    const QStringList items = {
        QStringLiteral("osv13"),
        Accountname,
        ScrambleText(Username, config.scrambleKeyUsername),
        ScrambleText(Password, config.scrambleKeyPassword),
        ScrambleText(SharedKey, config.scrambleKeySharedKey),
        ScrambleText(SN, config.scrambleKeySerial),
        ScrambleText(LocalHost, config.scrambleKeyLocalHost),
        QString::number(LocalPort),
        RemoteHost,
        QString::number(RemotePort),
        QString::number(returnToPage),
        QString::number(returnToPageTime),
        MD5,
        QString::number(Profile),
        flag(mainConfigSEMEnabled),
        flag(deviceHasSEMSetup),
        QString::number(preferedDesign),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QString::number(AlertSinceWhen),
        QString::number(cliID),
        flag(useOCS),
        appcert(),
        QString::number(designType),
        QString::number(designColorScheme),
        flag(autoDarkMode),
        QString::number(profiles.size()),
    };
    for (const QString &item : items)
        WriteStringToStream(item, stream);
    for (const TorvixProfileItem &profile : profiles) {
        WriteStringToStream(QString::number(profile.Id), stream);
        WriteStringToStream(profile.Name, stream);
    }
}

void TorvixSettings::LoadFromStream(QIODevice &stream)
{
    const int version = settingsRecordVersion(ReadStringFromStream(stream));
    if (version == 0)
        throw FileFormatError("Error in settings file");
    // Read into a copy, so that an exception halfway leaves this record as it was. The copy also
    // brings along what the record lacks, such as manMVC, MVC and, before version 5, cliID.
    TorvixSettings loaded(*this);
    loaded.readFrom(stream, version);
    *this = loaded;
    // The copy carried the held token over too; this marks it so that relayTokenDue asks for a new
    // one before the next hash.
    m_token.update([](TorvixRelayToken &token) {
        token.hashValidto = 0;
        token.nextNewHash = true;
    });
    // No id in the record and none held before: the current time in milliseconds becomes the id.
    if (cliID == 0)
        cliID = msecsSince1899(programClock().now());
}

// Each text() call consumes one string, so a field that the version lacks must not be read at all,
// or every later field would shift by one. The conditional operators and the && tests see to that
// by skipping the call. Fields absent from older records get a fixed default, except cliID.
void TorvixSettings::readFrom(QIODevice &stream, int version)
{
    const OrvixConfig &config = OrvixConfig::get();
    auto text = [&] { return ReadStringFromStream(stream); };
    auto number = [&] { return recordNumber<qint32>(text()); };
    auto number64 = [&] { return recordNumber<qint64>(text()); };
    // Credentials and the local host were plain text before version 7.
    auto credential = [&](quint16 key) {
        return version >= 7 ? UnscrambleText(text(), key) : text();
    };

    Accountname = text();
    Username = credential(config.scrambleKeyUsername);
    Password = credential(config.scrambleKeyPassword);
    SharedKey = credential(config.scrambleKeySharedKey);
    SN = version >= 11 ? UnscrambleText(text(), config.scrambleKeySerial) : QString();
    LocalHost = credential(config.scrambleKeyLocalHost);
    LocalPort = number();
    RemoteHost = text();
    RemotePort = number();
    returnToPage = version >= 4 ? number() : 0;
    returnToPageTime = version >= 8 ? number() : 60;
    MD5 = text();
    Profile = number();
    mainConfigSEMEnabled = version >= 13 ? text() != QLatin1String("0") : true;
    deviceHasSEMSetup = version >= 12 ? text() != QLatin1String("0") : false;
    preferedDesign = version >= 12 ? StrToIntSafe(text().trimmed(), -2) : -2;
    for (int reserved = 0; version >= 3 && reserved < 4; ++reserved)
        text();
    AlertSinceWhen = version >= 2 ? number64() : 0;
    // Older records leave the id already held; LoadFromStream makes one if that is 0.
    if (version >= 5)
        cliID = number64();
    useOCS = version >= 6 && text() == QLatin1String("1");
    setAppcert(version >= 9 ? text() : QString());
    designType = version >= 10 ? number() : 0;
    designColorScheme = version >= 10 ? number() : 0;
    autoDarkMode = version >= 10 && text() == QLatin1String("1");
    // Zero or a negative count gives an empty list. A count larger than the pairs that follow ends
    // in an exception from the reads, which LoadFromStream's copy absorbs.
    const qint32 count = number();
    profiles.clear();
    for (qint32 i = 0; i < count; ++i) {
        TorvixProfileItem profile;
        profile.Id = number();
        profile.Name = text();
        profiles << profile;
    }
}

QString TorvixSettings::serviceForm() const
{
    // The service gets the remote host without its port; the local route is not sent.
    return serviceFormOf(cliID, RemoteHost, Username, Password);
}

QString serviceFormOf(qint64 cliID, const QString &host, const QString &username,
                      const QString &password)
{
    // Without the encoding, a password like "a&b" would end at the "&" and start another form
    // field. The id is a plain number and needs none.
    return QStringLiteral("clientID=") + QString::number(cliID) + QStringLiteral("&host=") +
           UrlEncode(host) + QStringLiteral("&username=") + UrlEncode(username) +
           QStringLiteral("&password=") + UrlEncode(password);
}

QString TorvixSettings::getNewOCSHash(bool force, qint32 &code)
{
    // Held over both fetch and hash, so concurrent calls run one after the other. Callers that use
    // the separate steps do not take this lock.
    QMutexLocker hashing(&m_hashing.mutex);
    RelayTokenReply reply;
    // Stands when no fetch is due: the hash is then made from the token held.
    reply.kind = RelayTokenReply::Kind::KeepOld;
    if (relayTokenDue(force)) {
        reply = fetchRelayToken(serviceForm());
        if (reply.kind == RelayTokenReply::Kind::Failed) {
            code = reply.code;
            return {};
        }
    }
    return hashFromToken(reply, code);
}

bool TorvixSettings::relayTokenDue(bool force) const
{
    // One copy for all the tests, so that the fields compared belong to the same token.
    const TorvixRelayToken held = m_token.get();
    const qint64 now = msecsSince1899(programClock().now());
    return force || held.nextNewHash || now - held.hashValidto > tokenLifetimeMs;
}

// Static, with the form passed in, so a worker thread can run it without touching the account's
// fields.
RelayTokenReply TorvixSettings::fetchRelayToken(const QString &form)
{
    qint32 status = 0;
    const QString answer =
        HttpPostForm(ServiceUrl(QStringLiteral("/iphone/getOCSClientToken.php")), form, status);
    return parseRelayTokenReply(status, answer);
}

// Does not look for Kind::Failed: the caller must stop on that itself, as getNewOCSHash does, or
// the old token is hashed and the reply's code is lost.
QString TorvixSettings::hashFromToken(const RelayTokenReply &reply, qint32 &code)
{
    const char frame = OrvixConfig::get().relayHashFrame;
    return m_token.update([&](TorvixRelayToken &token) {
        if (reply.kind == RelayTokenReply::Kind::Store)
            token = reply.token;
        if (token.OCSHashID.isEmpty()) {
            code = tokenReplyGarbled; // no token to hash from
            return QString();
        }
        // Counter use and increment share one lock with the token's replacement, so two threads
        // cannot hash the same value: a fresh token gives 0, then 1.
        const QString hash = relayConnectionHash(frame, token.OCSHashVN++, token.OCSHashID);
        code = hash.isEmpty() ? hashUnavailable : 0;
        return hash;
    });
}

void TorvixSettings::getNewAppCert()
{
    qint32 status = 0;
    const QString answer =
        HttpPostForm(ServiceUrl(QStringLiteral("/iphone/getAppCert.php")), serviceForm(), status);
    // A failed or garbled answer comes back empty and leaves the earlier fingerprint in place.
    const QString fingerprint = parseAppCertReply(status, answer);
    if (!fingerprint.isEmpty())
        setAppcert(fingerprint);
}
