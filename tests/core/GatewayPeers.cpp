/*
 * Gives the gateway tests their surroundings: certificates, a configuration file and a running
 * gateway peer. The certificates and their fingerprints are made once per suite and held in static
 * members, while each test gets its own gateway process and configuration. SetUp writes the
 * configuration first and then starts the gateway; startRelay needs that gateway's port, so it
 * belongs after SetUp.
 */
#include "GatewayPeers.h"

#include "core/OrvixConfig.h"

#include <QFile>
#include <QProcess>

namespace orvixtest {

const QString GatewayPeerTest::relayHash =
    QStringLiteral("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");

ScratchFolder *GatewayPeerTest::certificateFolder = nullptr;
TestCertificates GatewayPeerTest::certificates;
QString GatewayPeerTest::gatewayHex;
QString GatewayPeerTest::otherHex;

void GatewayPeerTest::SetUpTestSuite()
{
    // An existing folder means the certificates are already made, so a repeated call keeps them.
    if (certificateFolder)
        return;
    certificateFolder = new ScratchFolder;
    // On failure the fingerprints stay unset here, and the length check in SetUp reports the error
    // for each test.
    if (certificates.make(certificateFolder->path())) {
        gatewayHex = fingerprintOf(certificates.serverCert);
        otherHex = fingerprintOf(certificates.otherHostCert);
    }
}

void GatewayPeerTest::TearDownTestSuite()
{
    delete certificateFolder;
    // Resetting the pointer lets a later suite build its own folder; a stale one would make
    // SetUpTestSuite return early.
    certificateFolder = nullptr;
}

void GatewayPeerTest::SetUp()
{
    ASSERT_EQ(gatewayHex.size(), 64) << certificates.errorText.toStdString();
    configure({});
    ASSERT_TRUE(gateway.start(QStringLiteral("gateway_peer.py"),
                              {QStringLiteral("--cert"), certificates.serverCert,
                               QStringLiteral("--key"), certificates.serverKey}))
        << gateway.errorText().toStdString();
}

void GatewayPeerTest::TearDown()
{
    // The configuration is loaded through a static call and so outlives the fixture. Loading
    // another path keeps this test's orvix.ini from staying in force for the next test.
    OrvixConfig::load(folder.file(QStringLiteral("absent.ini")));
}

void GatewayPeerTest::configure(const QStringList &gatewayKeys)
{
    QFile file(folder.file(QStringLiteral("orvix.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The given keys come last and so fall under [gateway], unless they open a section of their
    // own.
    const QStringList lines =
        QStringList{QStringLiteral("[gateway]"), QStringLiteral("replyTimeoutMs=800"),
                    QStringLiteral("maxContentLength=100000")} +
        gatewayKeys;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closing writes out the buffered bytes before load opens the file by name.
    file.close();
    OrvixConfig::load(file.fileName());
}

bool GatewayPeerTest::startRelay(PeerProcess &relay, const QString &mode, int deviceNumber,
                                 qint64 clientId)
{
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
    openssl.waitForFinished(10000);
    const QString output = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
    // openssl prints a label, "=" and the bytes as "AB:CD:...". Taking the part after "=" and
    // dropping the colons leaves 64 lower-case digits for SHA-256. If openssl does not run, the
    // result is empty and SetUp stops the test.
    return output.section(QLatin1Char('='), 1).remove(QLatin1Char(':')).toLower();
}

} // namespace orvixtest
