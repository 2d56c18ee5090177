/*
 * Runs the gateway tests against Python peers on this machine. SetUpTestSuite provides the
 * certificates and their fingerprints, then SetUp writes the configuration and starts the gateway
 * peer before each test. Tests then steer that peer with command(), put a relay in front of it
 * with startRelay() and get accounts from peerAccount(); these need the peer running, as they use
 * its port or its output. TearDown returns the configuration to its defaults.
 */
#include "support/GatewayPeers.h"

#include "core/OrvixConfig.h"
#include "core/TorvixSettings.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <unistd.h>

namespace orvixtest {

const QString GatewayPeerTest::relayHash =
    QStringLiteral("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");

TestCertificates GatewayPeerTest::certificates;
QString GatewayPeerTest::gatewayHex;
QString GatewayPeerTest::otherHex;

void GatewayPeerTest::SetUpTestSuite()
{
    // The fingerprints are static, so a further suite in the same process finds them and skips the
    // work.
    if (!gatewayHex.isEmpty())
        return;
    // Made once a day (they are valid for two): every test is a process of its
    // own, and making certificates costs more than the test. A folder is never
    // made again, so a test never sees its files change.
    const QString folder = QDir::tempPath() + QStringLiteral("/orvix-gateway-test-certificates-") +
                           QString::number(getuid()) + QLatin1Char('-') +
                           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                           QLatin1Char('/');
    QDir().mkpath(folder);
    // Test processes may run at the same time: the first makes the certificates while the others
    // wait here and then find them made. The lock is released when the function returns, on the
    // failure path too.
    QLockFile lock(folder + QStringLiteral("lock"));
    lock.lock();
    const QString made = folder + QStringLiteral("made");
    certificates.caFile = folder + QStringLiteral("ca.pem");
    certificates.serverCert = folder + QStringLiteral("server.pem");
    certificates.serverKey = folder + QStringLiteral("server.key");
    certificates.otherHostCert = folder + QStringLiteral("elsewhere.pem");
    certificates.otherHostKey = folder + QStringLiteral("elsewhere.key");
    if (!QFile::exists(made)) {
        if (!certificates.make(folder))
            return;
        // The marker is written last, so a folder whose certificates failed halfway is not taken
        // for complete and the next process tries again.
        QFile(made).open(QIODevice::WriteOnly);
    }
    gatewayHex = fingerprintOf(certificates.serverCert);
    otherHex = fingerprintOf(certificates.otherHostCert);
}

void GatewayPeerTest::SetUp()
{
    // A SHA-256 fingerprint is 32 bytes, thus 64 hex digits. If making the certificates or running
    // openssl failed, the string is empty and each test stops here with the reason at hand.
    ASSERT_EQ(gatewayHex.size(), 64) << certificates.errorText.toStdString();
    configure({});
    ASSERT_TRUE(startGatewayPeer(gateway)) << gateway.errorText().toStdString();
}

bool GatewayPeerTest::startGatewayPeer(PeerProcess &peer, const QStringList &more)
{
    return peer.start(QStringLiteral("gateway_peer.py"),
                      QStringList{QStringLiteral("--cert"), certificates.serverCert,
                                  QStringLiteral("--key"), certificates.serverKey} +
                          more);
}

void GatewayPeerTest::TearDown()
{
    OrvixConfig::load(folder.file(QStringLiteral("absent.ini")));
}

void GatewayPeerTest::configure(const QStringList &gatewayKeys)
{
    QFile file(folder.file(QStringLiteral("orvix.ini")));
    // The file is written anew on each call, so keys given to an earlier call do not carry over. A
    // failed assertion ends this function only, not its caller.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The section header comes first, so the caller's keys, appended at the end, also belong to
    // [gateway].
    const QStringList lines =
        QStringList{QStringLiteral("[gateway]"), QStringLiteral("replyTimeoutMs=10000"),
                    QStringLiteral("maxContentLength=100000"),
                    QStringLiteral("maxBlockBytes=100000")} +
        gatewayKeys;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();
    OrvixConfig::load(file.fileName());
}

void GatewayPeerTest::command(const QString &line)
{
    gateway.send(line);
    // Returns once the peer reports the command as done, so the next step of a test can rely on
    // its effect.
    EXPECT_TRUE(waitUntil([&] { return gateway.sawLine(QStringLiteral("DONE ") + line); }))
        << line.toStdString();
}

bool GatewayPeerTest::startRelay(PeerProcess &relay, const QString &mode, int deviceNumber,
                                 qint64 clientId)
{
    // The relay is told the gateway's port, so the gateway peer must have been started before.
    return relay.start(QStringLiteral("relay_peer.py"),
                       {QStringLiteral("--gateway-port"), QString::number(gateway.port()),
                        QStringLiteral("--hash"), relayHash, QStringLiteral("--devid"),
                        QString::number(deviceNumber), QStringLiteral("--clientid"),
                        QString::number(clientId), QStringLiteral("--mode"), mode});
}

QString GatewayPeerTest::fingerprintOf(const QString &certificateFile)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                   QStringLiteral("-sha256"), QStringLiteral("-in"), certificateFile});
    openssl.waitForFinished(60000);
    const QString output = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
    // Takes what follows the first equals sign, drops the colons and lowers the case: "x=AB:CD"
    // becomes "abcd". No output gives an empty string.
    return output.section(QLatin1Char('='), 1).remove(QLatin1Char(':')).toLower();
}

std::unique_ptr<TorvixSettings> GatewayPeerTest::peerAccount() const
{
    return peerAccount(gateway);
}

std::unique_ptr<TorvixSettings> GatewayPeerTest::peerAccount(const PeerProcess &peer) const
{
    auto account = std::make_unique<TorvixSettings>();
    account->LocalHost = QStringLiteral("127.0.0.1");
    account->LocalPort = peer.port();
    account->Username = QStringLiteral("u");
    account->Password = QStringLiteral("p");
    account->SharedKey = QStringLiteral("k");
    account->MD5 = QStringLiteral("cafe");
    // Peers started by startGatewayPeer present the same server certificate, so one fingerprint
    // fits an account for any of them.
    account->setAppcert(gatewayHex);
    return account;
}

} // namespace orvixtest
