/*
 * Starts a local gateway peer as a child process, writes the settings file of an account that
 * points at it, and loads that account into the main window. The constructor's steps each feed a
 * later one: certificate, fingerprint, peer, port, settings. showPeerAccount() reads the settings
 * afterwards, so a GatewayPeer has to be built first and kept alive while its connection is in
 * use.
 */
#include "PeerAccount.h"

#include "ShotContext.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "shell/ViewTree.h"

namespace {

// Blocks until the program ends. A program that cannot start, runs past 20 seconds or exits with a
// code other than 0 throws, with its error output in the message.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        throw ShotFailure{QStringLiteral("%1 failed: %2")
                              .arg(program, QString::fromUtf8(process.readAllStandardError()))};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

GatewayPeer::GatewayPeer(int design)
{
    const QString pem = m_folder.filePath(QStringLiteral("peer.pem"));
    const QString key = m_folder.filePath(QStringLiteral("peer.key"));
    run(QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", key, "-out", pem, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
         "subjectAltName=IP:127.0.0.1"});
    QString fingerprint =
        run(QStringLiteral("openssl"), {"x509", "-noout", "-fingerprint", "-sha256", "-in", pem});
    // openssl prints a label, an equals sign and colon-separated bytes: "sha256
    // Fingerprint=AB:CD:12" would become "ABCD12".
    fingerprint = fingerprint.section(QLatin1Char('='), 1).remove(QLatin1Char(':')).trimmed();
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral(ORVIX_SOURCE_DIR "/tools/gateway_peer.py"), "--cert", pem,
                     "--key", key, "--profiles",
                     QStringLiteral(ORVIX_SOURCE_DIR "/tools/profiles/sample")});
    if (!m_process.waitForReadyRead(10000))
        throw ShotFailure{QStringLiteral("the gateway test peer did not start")};
    // The first line has to read like "PORT 40123", of which mid(5) keeps "40123"; anything else
    // leaves the port empty and throws.
    const QByteArray line = m_process.readLine().trimmed();
    const QString port = line.startsWith("PORT ") ? QString::fromLatin1(line.mid(5)) : QString();
    if (port.isEmpty())
        throw ShotFailure{QStringLiteral("the gateway test peer named no port")};
    run(QStringLiteral("python3"),
        {QStringLiteral(ORVIX_SOURCE_DIR "/tools/write_settings.py"), "--out",
         baseState().appDataFolder + QStringLiteral("settings.ocf"), "--port", port,
         "--fingerprint", fingerprint, "--design", QString::number(design),
         // the language the scene runs in, as the user chose it
         "--language", currentLanguage()});
}

GatewayPeer::~GatewayPeer()
{
    // Closing the peer's input lets it end by itself; it is killed if it has not within 3 seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
}

void GatewayPeer::command(const QString &line)
{
    // QProcess only buffers a write, so the wait pushes the line out without an event loop
    // running.
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten(3000);
}

void showPeerAccount(ShotContext &ctx)
{
    TMainForm &form = ctx.form();
    TKanzo &kanzo = *form.kanzo();
    kanzo.loadSettings();
    form.LoadProfile();
    ctx.waitFor(
        [&kanzo, &form] {
            // A connection alone is not enough for a picture: a view has to be current and the
            // page tree filled.
            return kanzo.isConnected() && form.viewTree().current() && kanzo.pageTree() &&
                   !kanzo.pageTree()->childeren.isEmpty();
        },
        QStringLiteral("the peer's profile"), 20000);
    form.popups().HideLoadingForm();
    ctx.applyDesign();
}
