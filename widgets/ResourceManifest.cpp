#include "widgets/ResourceManifest.h"

#include <QFile>

// The resources live in the static library; the linker keeps them only when
// something asks for them by name.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {

QSize parseSize(QStringView text)
{
    const qsizetype cross = text.indexOf(u'x');
    if (cross < 0 || text.indexOf(u'x', cross + 1) >= 0)
        return {};
    bool okW = false;
    bool okH = false;
    const QSize size(text.first(cross).toInt(&okW), text.sliced(cross + 1).toInt(&okH));
    return okW && okH && !size.isEmpty() ? size : QSize();
}

constexpr int manifestColumns = 7;

} // namespace

// Read at every start: views of the text, a string only for what an entry keeps.
ResourceManifest ResourceManifest::parse(const QString &text, QStringList *errors)
{
    return read(text, errors, false);
}

ResourceManifest ResourceManifest::read(const QString &text, QStringList *errors, bool textKept)
{
    // A text kept for the program's life lends its characters to the entries' strings.
    const auto string = [textKept](QStringView cell) {
        return textKept ? QString::fromRawData(cell.data(), cell.size()) : cell.toString();
    };
    ResourceManifest manifest;
    qsizetype lineNumber = 0;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        ++lineNumber;
        const QStringView content = line.trimmed();
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        QStringView cells[manifestColumns];
        int count = 0;
        for (const QStringView cell : line.tokenize(u'\t')) {
            if (count < manifestColumns)
                cells[count] = cell.trimmed();
            ++count;
        }
        const QString key = cells[0].toString().toLower();
        QString problem;
        if (count != manifestColumns)
            problem = QStringLiteral("expected 7 columns");
        else if (key.isEmpty() || cells[2].isEmpty())
            problem = QStringLiteral("name or source missing");
        else if (manifest.m_index.contains(key))
            problem = QStringLiteral("name given twice");
        if (!problem.isEmpty()) {
            if (errors)
                errors->append(QStringLiteral("line %1: %2").arg(lineNumber).arg(problem));
            continue;
        }
        ManifestEntry entry{string(cells[0]),    string(cells[1]), string(cells[2]),
                            parseSize(cells[3]), string(cells[4]), string(cells[5]),
                            string(cells[6])};
        manifest.m_index.insert(key, manifest.m_entries.size());
        manifest.m_entries.append(std::move(entry));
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
        static const QString text = QString::fromUtf8(file.readAll());
        return read(text, nullptr, true);
    }();
    return manifest;
}

const ManifestEntry *ResourceManifest::find(const QString &name) const
{
    const auto it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}
