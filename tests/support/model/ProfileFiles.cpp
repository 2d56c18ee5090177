#include "support/model/ProfileFiles.h"

#include "model/TorvixPageComponent.h"
#include "support/TestFolders.h"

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

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList pageNames(const TorvixPageComponent *basePage)
{
    QStringList names;
    const TorvixPageComponent *section = basePage ? basePage->getSection(0) : nullptr;
    if (section) {
        for (const TorvixPageComponent *page : section->childeren)
            names << page->Name;
    }
    return names;
}

} // namespace orvixtest
