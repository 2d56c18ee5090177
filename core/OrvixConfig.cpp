#include "core/OrvixConfig.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

OrvixConfig &current()
{
    static OrvixConfig config;
    return config;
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
