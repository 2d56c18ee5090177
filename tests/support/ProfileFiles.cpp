/*
 * Gives tests the sample profile from the source tree and builds variants of it: another
 * configuration beside copies of the sample's pictures. Failures come back as empty values, not as
 * test failures.
 */
#include "support/ProfileFiles.h"

#include "model/TorvixPageComponent.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>

namespace orvixtest {

QString sampleProfileFolder()
{
    return sourcePath(QStringLiteral("tools/profiles/sample"));
}

QString sampleProfile()
{
    return QString::fromUtf8(fileBytes(sampleProfileFolder() + QStringLiteral("/config.xml")));
}

QString writeProfileFolder(const QString &dir, const QString &configXml)
{
    const QString images = QStringLiteral("/images/");
    // Makes dir itself too, so the configuration file below can be opened.
    QDir().mkpath(dir + images);
    QFile config(dir + QStringLiteral("/config.xml"));
    if (!config.open(QIODevice::WriteOnly) || config.write(configXml.toUtf8()) < 0)
        return {};
    const QString from = sampleProfileFolder() + images;
    for (const QString &image : QDir(from).entryList({QStringLiteral("*.png")})) {
        // QFile::copy does not overwrite, so a dir that already holds one of these pictures gives
        // an empty result.
        if (!QFile::copy(from + image, dir + images + image))
            return {};
    }
    return dir;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList pageNames(const TorvixPageComponent *basePage)
{
    QStringList names;
    // The pages hang below the base page's section 0, not directly below the base page.
    const TorvixPageComponent *section = basePage ? basePage->getSection(0) : nullptr;
    if (section) {
        for (const TorvixPageComponent *page : section->childeren)
            names << page->Name;
    }
    return names;
}

} // namespace orvixtest
