#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvixtest {

// A test peer from tools/ run with python3 on 127.0.0.1 for the length of a
// test. The peer prints "PORT <n>" once it listens; the peer is killed when
// this object goes.
class PeerProcess
{
public:
    ~PeerProcess();
    // script is relative to tools/. Returns whether the peer came up in time.
    bool start(const QString &script, const QStringList &arguments, int timeoutMs = 30000);
    quint16 port() const { return m_port; }
    QString errorText() const { return m_errorText; }

    // Writes one command line to the peer's standard input.
    void send(const QString &line);
    // Runs the event loop until the peer prints a line beginning with prefix
    // that comes after the line the previous wait found. Whether one came.
    bool waitForLine(const QString &prefix, int timeoutMs = 30000);
    // The whole line the last successful waitForLine found.
    QString foundLine() const { return m_nextLine > 0 ? m_lines.at(m_nextLine - 1) : QString(); }
    // Whether the peer has printed a line beginning with prefix so far.
    bool sawLine(const QString &prefix);
    // Every line beginning with prefix that the peer has printed so far, without the prefix.
    QStringList linesWith(const QString &prefix);

private:
    void collectLines();
    qsizetype findLine(const QString &prefix, qsizetype from) const;

    QProcess m_process;
    quint16 m_port = 0;
    QString m_errorText;
    QStringList m_lines;
    qsizetype m_nextLine = 0;
};

// A throw-away CA and two server certificates signed by it, made with the
// openssl command in a scratch folder: one for 127.0.0.1, one for another host.
struct TestCertificates
{
    QString caFile;
    QString serverCert; // subjectAltName IP:127.0.0.1
    QString serverKey;
    QString otherHostCert; // subjectAltName DNS:elsewhere.invalid
    QString otherHostKey;
    QString errorText;

    bool make(const QString &folder);
};

} // namespace orvixtest
