/*
 * Runs a Python script as a child process and talks to it in lines: start() reads its output until
 * the port line, send() writes commands, and the find and wait methods work on m_lines, which
 * collectLines() fills from the pipe. m_nextLine marks where the next waitForLine() begins, while
 * sawLine() and linesWith() look at the whole list. The second half calls the openssl command to
 * make a CA first and then the server certificates that its key signs.
 */
#include "PeerProcess.h"
#include "TestFolders.h"
#include "WaitUntil.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace orvixtest {

namespace {

// The system's Python: version-manager shims in PATH take seconds to start.
QString pythonProgram()
{
    // Only /usr/bin is searched here; the bare name, looked up in PATH, is the fallback.
    const QString system =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

} // namespace

PeerProcess::~PeerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // kill() does not wait for the end; this gives the process up to 3 s to be gone before
        // m_process is destroyed.
        m_process.waitForFinished(3000);
    }
}

bool PeerProcess::start(const QString &script, const QStringList &arguments, int timeoutMs)
{
    // Keeps error output out of the lines searched for the port, and leaves it to be read on its
    // own for m_errorText.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(pythonProgram(),
                    QStringList{sourcePath(QStringLiteral("tools/") + script)} + arguments);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                // "PORT 40123" gives mid(5) = "40123"; text that is no number becomes 0, which
                // counts as a failed start.
                m_port = quint16(line.mid(5).toUInt());
                return m_port != 0;
            }
            // A line ahead of the port is dropped here, not put in m_lines, so later searches do
            // not find it.
            continue;
        }
        // Checked only after canReadLine(), so whole lines from a peer that has already ended are
        // still read.
        if (m_process.state() == QProcess::NotRunning)
            break;
        // At least 1 ms, as the deadline may run out after the loop's check. Half a line also ends
        // the wait, and the loop then goes round again for the rest.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    m_errorText = QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

void PeerProcess::send(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    // QProcess buffers what is written; waiting pushes the line out even when no event loop runs.
    m_process.waitForBytesWritten(1000);
}

void PeerProcess::collectLines()
{
    // Takes in what the peer has written by now, though the event loop has not read it yet.
    while (m_process.waitForReadyRead(0)) {
    }
    // Half a line stays in the process's buffer until its end arrives. Trimming also takes leading
    // blanks, so a prefix has to begin with the first visible character.
    while (m_process.canReadLine())
        m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
}

// Gives the index of the first match at or after from, or -1; a from at the end of the list is
// allowed.
qsizetype PeerProcess::findLine(const QString &prefix, qsizetype from) const
{
    for (qsizetype i = from; i < m_lines.size(); ++i) {
        if (m_lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

bool PeerProcess::waitForLine(const QString &prefix, int timeoutMs)
{
    qsizetype found = -1;
    waitUntil(
        [&] {
            collectLines();
            found = findLine(prefix, m_nextLine);
            return found >= 0;
        },
        timeoutMs);
    if (found < 0)
        return false;
    // With the lines A, B, A, a wait for B sets this to 2, so a following wait for A finds the
    // last line, not the first. A wait that fails leaves it alone, and foundLine() with it.
    m_nextLine = found + 1;
    return true;
}

// Searches from the first line and does not move m_nextLine, so asking uses up no line that a
// later wait needs.
bool PeerProcess::sawLine(const QString &prefix)
{
    collectLines();
    return findLine(prefix, 0) >= 0;
}

QStringList PeerProcess::linesWith(const QString &prefix)
{
    collectLines();
    QStringList found;
    for (const QString &line : std::as_const(m_lines)) {
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    }
    return found;
}

namespace {

bool runOpenssl(const QStringList &arguments, QString &errorText)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out first; a
    // program that cannot start or takes over 60 s fails as well.
    if (openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
        openssl.exitCode() == 0)
        return true;
    errorText = QStringLiteral("openssl ") + arguments.join(QLatin1Char(' ')) +
                QStringLiteral(": ") + QString::fromLocal8Bit(openssl.readAllStandardError());
    return false;
}

// Has openssl make a new P-256 key along with the certificate. -nodes leaves the key file
// unencrypted, as there is nobody to type a passphrase.
QStringList newKeyArguments(const QString &keyFile)
{
    return {QStringLiteral("-newkey"),
            QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),
            QStringLiteral("-keyout"),
            keyFile};
}

} // namespace

bool TestCertificates::make(const QString &folder)
{
    // The folder is joined as it stands: "/tmp/x/" gives "/tmp/x/ca.pem", so it needs its closing
    // slash.
    caFile = folder + QStringLiteral("ca.pem");
    const QString caKey = folder + QStringLiteral("ca.key");
    if (!runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} +
                        newKeyArguments(caKey) +
                        QStringList{QStringLiteral("-out"), caFile, QStringLiteral("-days"),
                                    QStringLiteral("2"), QStringLiteral("-subj"),
                                    QStringLiteral("/CN=orvix test CA")},
                    errorText))
        return false;

    auto makeServer = [&](const QString &name, const QString &altName, QString &cert,
                          QString &key) {
        cert = folder + name + QStringLiteral(".pem");
        key = folder + name + QStringLiteral(".key");
        const QString config = folder + name + QStringLiteral(".cnf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The dn section can stay empty because -subj supplies the name. Clients match the host
        // against subjectAltName, which is what sets the two certificates apart.
        file.write("[req]\ndistinguished_name=dn\nx509_extensions=ext\n[dn]\n[ext]\n"
                   "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=" +
                   altName.toLatin1() + "\n");
        file.close();
        return runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-config"), config} +
                              newKeyArguments(key) +
                              QStringList{QStringLiteral("-out"), cert, QStringLiteral("-days"),
                                          QStringLiteral("2"), QStringLiteral("-subj"),
                                          QStringLiteral("/CN=") + name, QStringLiteral("-CA"),
                                          caFile, QStringLiteral("-CAkey"), caKey},
                          errorText);
    };
    return makeServer(QStringLiteral("server"), QStringLiteral("IP:127.0.0.1"), serverCert,
                      serverKey) &&
           makeServer(QStringLiteral("elsewhere"), QStringLiteral("DNS:elsewhere.invalid"),
                      otherHostCert, otherHostKey);
}

} // namespace orvixtest
