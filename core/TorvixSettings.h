#pragma once

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QMutex>
#include <QString>

// One of the gateway's profiles offered for selection.
class TorvixProfileItem
{
public:
    qint32 Id = 0;
    QString Name;
};

// The relay credentials that the maker's web service hands out for an account.
// Not stored: rebuilt after every load by the first hash request.
struct TorvixRelayToken
{
    QString OCSHashID; // the token, hex
    qint64 hashValidto = 0;
    bool nextNewHash = true; // fetch a new token before the next hash
    qint32 OCSdevID = 0;     // the relay's number for the gateway
    qint32 OCSHashVN = 0;    // hashes made from this token so far
    QString OCShost;         // relay server
    qint32 OCSport = 0;
};

// A value that worker threads and the main thread share; copies lock the source.
template <typename T> class Guarded
{
public:
    Guarded() = default;
    Guarded(const Guarded &other)
        : m_value(other.get())
    {}
    Guarded &operator=(const Guarded &other)
    {
        if (this != &other)
            set(other.get());
        return *this;
    }
    T get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_value;
    }
    void set(const T &value)
    {
        QMutexLocker lock(&m_mutex);
        m_value = value;
    }
    // Runs change on the value under the lock and returns its result.
    template <typename Change> auto update(Change change)
    {
        QMutexLocker lock(&m_mutex);
        return change(m_value);
    }

private:
    mutable QMutex m_mutex;
    T m_value{};
};

// What a relay token reply means (pure decision, see parseRelayTokenReply).
struct RelayTokenReply
{
    enum class Kind {
        Store,   // five valid fields: a new token
        KeepOld, // another number of fields: hash from the token held
        Failed   // code says why
    };
    Kind kind = Kind::Failed;
    qint32 code = 0;
    TorvixRelayToken token; // Store only
};

// One gateway account: routes, credentials, relay token, pinned certificate and
// the profile options. The main thread owns it; relay hashes and the
// certificate fetch run on worker threads, which is why the token and appcert
// are only reached through their locked accessors.
class TorvixSettings
{
public:
    static constexpr qint32 defaultPort = 2199;
    static constexpr qint32 tokenHttpFailed = 98; // token post not answered with 200
    static constexpr qint32 tokenReplyGarbled = 99;
    static constexpr qint32 hashUnavailable = -1;

    QString LocalHost;
    QString RemoteHost;
    qint32 LocalPort = defaultPort;
    qint32 RemotePort = defaultPort;
    QString Username;
    QString Password;
    QString SharedKey;
    QString Accountname;
    QString SN;
    QString MD5;
    qint32 Profile = 0;
    QList<TorvixProfileItem> profiles;
    qint64 AlertSinceWhen = 0;
    bool useOCS = false;
    qint64 cliID = 0;
    qint32 manMVC = -1;
    qint32 MVC = -1;
    qint32 returnToPage = 0;
    qint32 returnToPageTime = 60;
    qint32 designType = 1;
    qint32 designColorScheme = 1;
    bool autoDarkMode = false;
    bool deviceHasSEMSetup = false;
    bool mainConfigSEMEnabled = true;
    qint32 preferedDesign = -2;

    // Thread-safe views of the fields that worker threads write.
    TorvixRelayToken relayToken() const { return m_token.get(); }
    QString appcert() const { return m_appcert.get(); }
    void setAppcert(const QString &fingerprint) { m_appcert.set(fingerprint); }

    // "host:port" or just "host" (port 2199). Throws ConversionError when the
    // port is not a number; nothing changes then.
    void setLocal(const QString &text);
    void setRemote(const QString &text);

    // The record in the settings file's form, version "osv13".
    void SaveToStream(QIODevice &stream) const;
    // One record of version "osv1" to "osv13". Throws FileFormatError ("Error in
    // settings file"), ConversionError or StreamReadError; the record is left
    // unchanged then.
    void LoadFromStream(QIODevice &stream);

    // The connection hash for the next relay connection, fetching a new relay
    // token when needed. code 0 on success; otherwise 98 (no 200 answer or no
    // service), the service's own code from a "-" answer, 99 (garbled answer or
    // no token held), -1 (no SHA-256). Blocks on the web service.
    QString getNewOCSHash(bool force, qint32 &code);
    // getNewOCSHash in its steps, for callers that fetch off the main thread
    // and hash on it: whether a new relay token must be fetched first ...
    bool relayTokenDue(bool force) const;
    // ... the fetch (blocks on the web service; form is serviceForm()) ...
    static RelayTokenReply fetchRelayToken(const QString &form);
    // ... and the hash from the token fetched (Store) or held (KeepOld).
    QString hashFromToken(const RelayTokenReply &reply, qint32 &code);
    // Asks the web service for the gateway's certificate fingerprint; stores it
    // in appcert when the answer carries a valid one.
    void getNewAppCert();

    // The form both service calls post (URL-encoded; carries the password).
    QString serviceForm() const;

private:
    struct UnsharedMutex
    {
        UnsharedMutex() = default;
        UnsharedMutex(const UnsharedMutex &) {}
        UnsharedMutex &operator=(const UnsharedMutex &) { return *this; }
        QMutex mutex;
    };

    static void setRoute(const QString &text, QString &host, qint32 &port);
    void readFrom(QIODevice &stream, int version);

    Guarded<TorvixRelayToken> m_token;
    Guarded<QString> m_appcert;
    UnsharedMutex m_hashing; // one hash at a time: no counter value is used twice
};

// The form of the web service's account calls: client id, host, user name and
// password, each value URL-encoded.
QString serviceFormOf(qint64 cliID, const QString &host, const QString &username,
                      const QString &password);
// host and port from "host:port"; false when the port is not a number.
bool splitHostPort(const QString &text, QString &host, qint32 &port);
// The record version of a tag "osv1" to "osv13"; 0 for anything else.
int settingsRecordVersion(const QString &tag);
// Local date and time as milliseconds since 30 December 1899, 00:00.
qint64 msecsSince1899(const QDateTime &local);
RelayTokenReply parseRelayTokenReply(qint32 status, const QString &reply);
// SHA-256 (upper-case hex) of frame, counter in decimal, frame, then the token bytes.
QString relayConnectionHash(char frame, qint32 counter, const QString &tokenHex);
// The 64 lower-case hex digits of an "OK" answer; empty when the answer carries none.
QString parseAppCertReply(qint32 status, const QString &reply);
