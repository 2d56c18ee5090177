#include "widgets/ResourceManifest.h"

#include <QFile>
#include <QMutex>
#include <algorithm>
#include <array>
#include <unordered_map>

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

using RowCells = std::array<QStringView, manifestColumns>;

// The trimmed cells of a line and their number; 0 for a blank or comment line.
int splitRow(QStringView line, RowCells &cells)
{
    const QStringView content = line.trimmed();
    if (content.isEmpty() || content.startsWith(u'#'))
        return 0;
    int count = 0;
    for (const QStringView cell : line.tokenize(u'\t')) {
        if (count < manifestColumns)
            cells[count] = cell.trimmed();
        ++count;
    }
    return count;
}

// What keeps a row of count cells from being an entry, name clashes aside; empty when nothing.
QString rowProblem(int count, const RowCells &cells)
{
    if (count != manifestColumns)
        return QStringLiteral("expected 7 columns");
    if (cells[0].isEmpty() || cells[2].isEmpty())
        return QStringLiteral("name or source missing");
    return {};
}

template <typename MakeString> ManifestEntry entryOf(const RowCells &cells, MakeString string)
{
    return {string(cells[0]), string(cells[1]), string(cells[2]), parseSize(cells[3]),
            string(cells[4]), string(cells[5]), string(cells[6])};
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the first cell of a row line can name key (lower case): an ASCII name is compared
// here, any other is left to the row's full reading.
bool mayName(QByteArrayView line, QStringView key)
{
    qsizetype end = line.indexOf('\t');
    if (end < 0)
        end = line.size();
    qsizetype begin = 0;
    while (begin < end && isAsciiSpace(line[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(line[end - 1]))
        --end;
    const QByteArrayView name = line.sliced(begin, end - begin);
    if (!std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; }))
        return true;
    if (name.size() != key.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (key[i] != QLatin1Char(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c))
            return false;
    }
    return true;
}

// The manifest's text as compiled into the program, read once.
QByteArrayView builtinText()
{
    static const QByteArray text = [] {
        initImageResources();
        QFile file(QStringLiteral(":/images/manifest.tsv"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return text;
}

} // namespace

// Views of the text while a row is read, a string only for what an entry keeps.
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
        RowCells cells;
        const int count = splitRow(line, cells);
        if (count == 0)
            continue;
        const QString key = cells[0].toString().toLower();
        QString problem = rowProblem(count, cells);
        if (problem.isEmpty() && manifest.m_index.contains(key))
            problem = QStringLiteral("name given twice");
        if (!problem.isEmpty()) {
            if (errors)
                errors->append(QStringLiteral("line %1: %2").arg(lineNumber).arg(problem));
            continue;
        }
        manifest.m_index.insert(key, manifest.m_entries.size());
        manifest.m_entries.append(entryOf(cells, string));
    }
    return manifest;
}

// The first row of the name that reads as an entry: a later one is refused as given twice.
std::optional<ManifestEntry> ResourceManifest::findIn(QByteArrayView text, const QString &name)
{
    const QString key = name.toLower();
    if (key.isEmpty())
        return std::nullopt;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (!mayName(line, key))
            continue;
        const QString row = QString::fromUtf8(line);
        RowCells cells;
        const int count = splitRow(row, cells);
        if (count != 0 && rowProblem(count, cells).isEmpty() &&
            cells[0].toString().toLower() == key)
            return entryOf(cells, [](QStringView cell) { return cell.toString(); });
    }
    return std::nullopt;
}

const ResourceManifest &ResourceManifest::builtin()
{
    static const ResourceManifest manifest = [] {
        static const QString text = QString::fromUtf8(builtinText());
        return read(text, nullptr, true);
    }();
    return manifest;
}

const ManifestEntry *ResourceManifest::builtinEntry(const QString &name)
{
    static QMutex lock;
    static std::unordered_map<QString, std::optional<ManifestEntry>> found;
    const QString key = name.toLower();
    const QMutexLocker locker(&lock);
    auto it = found.find(key);
    if (it == found.end())
        it = found.emplace(key, findIn(builtinText(), key)).first;
    return it->second ? &*it->second : nullptr;
}

const ManifestEntry *ResourceManifest::find(const QString &name) const
{
    const auto it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}
