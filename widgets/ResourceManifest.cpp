#include "widgets/ResourceManifest.h"

#include <QFile>

// The resources live in the static library; the linker keeps them only when
// something asks for them by name.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {

QSize parseSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    bool okW = false;
    bool okH = false;
    const QSize size(parts[0].toInt(&okW), parts[1].toInt(&okH));
    return okW && okH && !size.isEmpty() ? size : QSize();
}

} // namespace

ResourceManifest ResourceManifest::parse(const QString &text, QStringList *errors)
{
    ResourceManifest manifest;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        const QString key = cells.value(0).trimmed().toLower();
        QString problem;
        if (cells.size() != 7)
            problem = QStringLiteral("expected 7 columns");
        else if (key.isEmpty() || cells[2].trimmed().isEmpty())
            problem = QStringLiteral("name or source missing");
        else if (manifest.m_index.contains(key))
            problem = QStringLiteral("name given twice");
        if (!problem.isEmpty()) {
            if (errors)
                errors->append(QStringLiteral("line %1: %2").arg(i + 1).arg(problem));
            continue;
        }
        ManifestEntry entry{cells[0].trimmed(), cells[1].trimmed(),
                            cells[2].trimmed(), parseSize(cells[3].trimmed()),
                            cells[4].trimmed(), cells[5].trimmed(),
                            cells[6].trimmed()};
        manifest.m_index.insert(key, manifest.m_entries.size());
        manifest.m_entries.append(entry);
    }
    return manifest;
}

const ResourceManifest &ResourceManifest::builtin()
{
    static const ResourceManifest manifest = [] {
        initImageResources();
        QFile file(QStringLiteral(":/images/manifest.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return ResourceManifest();
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return manifest;
}

const ManifestEntry *ResourceManifest::find(const QString &name) const
{
    const auto it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}
