/*
 * Runs the service script and points the program's configuration at it. Both ways of starting end
 * in launch(), which writes the control file, starts the peer and then loads an ini file naming
 * its port. While it runs, control() changes its behaviour through one file and requests() reads
 * what it logged in another.
 */
#include "ServicePeer.h"

#include "core/OrvixConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace orvixtest {

ServicePeer::~ServicePeer()
{
    OrvixConfig::load(m_folder.file(QStringLiteral("absent.ini"))); // back to the defaults
}

bool ServicePeer::start(bool otherHostCertificate, bool trustCa, int timeoutMs)
{
    // Comes first because make() fills in the file paths used below.
    if (!m_certificates.make(m_folder.path())) {
        m_errorText = m_certificates.errorText;
        return false;
    }
    const QStringList arguments = {
        QStringLiteral("--cert"),
        otherHostCertificate ? m_certificates.otherHostCert : m_certificates.serverCert,
        QStringLiteral("--key"),
        otherHostCertificate ? m_certificates.otherHostKey : m_certificates.serverKey};
    // Without trustCa the caFile key is written with no path. A timeoutMs of 500 adds the line
    // "timeoutMs=500".
    return launch(arguments, "caFile=" + (trustCa ? m_certificates.caFile.toUtf8() : QByteArray()) +
                                 "\ntimeoutMs=" + QByteArray::number(timeoutMs) + "\n");
}

bool ServicePeer::startPlain()
{
    return launch({QStringLiteral("--plain")}, {});
}

bool ServicePeer::launch(const QStringList &arguments, const QByteArray &serviceConfig)
{
    // Puts an empty JSON object in place so that the control file is there before the peer starts.
    control({});
    if (!m_peer.start(QStringLiteral("service_peer.py"),
                      arguments + QStringList{QStringLiteral("--control"),
                                              m_folder.file(QStringLiteral("control.json")),
                                              QStringLiteral("--log"),
                                              m_folder.file(QStringLiteral("requests.log"))})) {
        m_errorText = m_peer.errorText();
        return false;
    }
    QFile ini(m_folder.file(QStringLiteral("orvix.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // Written after the start because the port is known only then; extraConfig comes last, still
    // under [service] unless it opens another section.
    ini.write("[service]\nbaseUrl=https://127.0.0.1:" + QByteArray::number(m_peer.port()) + "\n" +
              serviceConfig + extraConfig);
    ini.close();
    OrvixConfig::load(ini.fileName());
    return true;
}

void ServicePeer::control(const QJsonObject &settings)
{
    // Whole or not at all: the peer reads it at any moment.
    QSaveFile file(m_folder.file(QStringLiteral("control.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(settings).toJson());
        file.commit();
    }
}

QList<QJsonObject> ServicePeer::requests() const
{
    QList<QJsonObject> result;
    QFile file(m_folder.file(QStringLiteral("requests.log")));
    // No log to open means no requests, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The log holds one JSON object per line; a line that does not parse adds an empty object.
    while (!file.atEnd())
        result << QJsonDocument::fromJson(file.readLine()).object();
    return result;
}

} // namespace orvixtest
