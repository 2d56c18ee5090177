#include "core/StatusStore.h"

#include "core/CompressedFile.h"
#include "core/NumberRoutines.h"
#include "core/OrvixBase.h"
#include "core/PathExchange.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

bool hasLineBreak(QStringView text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString statusFilePath()
{
    const QString folder = baseState().appDataFolder;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("status.olf");
}

// Calls use with the key's case-folded form: the usual short ASCII key is folded on the
// stack, any other key through QString's folding.
template <typename Use> auto withFoldedKey(QStringView key, Use use)
{
    constexpr qsizetype room = 256;
    if (key.size() <= room) {
        char16_t folded[room];
        qsizetype i = 0;
        for (; i < key.size(); ++i) {
            const char16_t c = key[i].unicode();
            if (c >= 0x80)
                break;
            folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
        if (i == key.size())
            return use(QStringView(folded, key.size()));
    }
    return use(QStringView(key.toString().toCaseFolded()));
}

// Any seed but 0 lets Qt take its fastest hash where the processor has one.
constexpr size_t hashSeed = 0x6f72766978;

quint32 foldedHash(QStringView key)
{
    return PositionTable::mixed(
        withFoldedKey(key, [](QStringView folded) { return qHash(folded, hashSeed); }));
}

bool sameFoldedKey(QStringView a, QStringView b)
{
    return withFoldedKey(a, [b](QStringView foldedA) {
        return withFoldedKey(b, [foldedA](QStringView foldedB) { return foldedA == foldedB; });
    });
}

// Only an account's entries outlive the run; others (a demo's) stay in memory; and only
// what a line of the file can carry.
bool isStorable(QStringView key, QStringView value)
{
    qsizetype digits = 0;
    while (digits < key.size() && key.at(digits).isDigit() && key.at(digits).unicode() < 0x80)
        ++digits;
    const bool accountKey = digits > 0 && digits < key.size() && key.at(digits) == QLatin1Char('.');
    return accountKey && !key.contains(QLatin1Char('=')) && !hasLineBreak(key) &&
           !hasLineBreak(value);
}

} // namespace

bool StatusStore::load(const QString &path)
{
    m_items.clear();
    m_text.clear();
    m_unreadFile.clear();
    QFile file(path);
    QByteArray bytes;
    if (file.exists() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8); // skips the byte-order mark
    QString text = utf8(bytes);
    if (file.exists() && (file.error() != QFileDevice::NoError || utf8.hasError())) {
        file.close();
        if (!KeepAside(path))
            m_unreadFile = path;
        rebuildIndex();
        return false;
    }
    m_text = std::move(text);
    // Room for as many entries as the text could hold ("k=v" and a line end each): the
    // list then never moves while it fills, and what stays unused is given back after.
    m_items.reserve(m_text.size() / 4 + 1);
    appendLines(m_text);
    m_items.squeeze();
    rebuildIndex();
    return true;
}

void StatusStore::appendLines(QStringView text)
{
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        if (separator <= 0 || separator == line.size() - 1)
            continue;
        m_items.append({line, qint32(separator), foldedHash(line.first(separator)), {}});
    }
}

bool StatusStore::save(const QString &path) const
{
    if (path == m_unreadFile)
        return false;
    try {
        SaveFileAtomically(path, serialised());
        return true;
    } catch (const CompressedFileError &) {
        return false;
    }
}

StatusStore::Place::Place(const QString &key)
    : m_key(key)
    , m_hash(foldedHash(key))
{}

QString StatusStore::value(const QString &key) const
{
    Place place(key);
    return value(place);
}

QString StatusStore::value(Place &place) const
{
    const qsizetype index = indexOf(place);
    return index < 0 ? QString() : m_items.at(index).value().toString();
}

void StatusStore::setValue(const QString &key, const QString &value)
{
    Place place(key);
    setValue(place, value);
}

void StatusStore::setValue(Place &place, const QString &value)
{
    if (place.m_key.isEmpty())
        return;
    const qsizetype index = indexOf(place);
    if (value.isEmpty()) {
        if (index >= 0) {
            m_items.removeAt(index);
            rebuildIndex();
        }
    } else if (index >= 0) {
        Item &item = m_items[index];
        if (item.value() != value)
            setLine(item, item.key(), value);
    } else {
        place.m_index = m_items.size();
        Item &item = m_items.emplaceBack();
        item.hash = place.m_hash;
        setLine(item, place.m_key, value);
        enterInIndex(place.m_index);
    }
}

void StatusStore::setLine(Item &item, QStringView key, const QString &value)
{
    QString line; // key may lie in the old line
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append(QLatin1Char('=')).append(value);
    item.own = std::move(line);
    item.line = item.own;
    item.separator = qint32(key.size());
}

void StatusStore::clearAccount(int account)
{
    const QString prefix = QString::number(account) + QLatin1Char('.');
    m_items.removeIf([&prefix](const Item &item) { return item.key().startsWith(prefix); });
    rebuildIndex();
}

QList<StatusStore::Entry> StatusStore::entries() const
{
    QList<Entry> entries;
    entries.reserve(m_items.size());
    for (const Item &item : m_items)
        entries.append({item.key().toString(), item.value().toString()});
    return entries;
}

QByteArray StatusStore::serialised() const
{
    QString text;
    text.reserve(m_text.size());
    for (const Item &item : m_items) {
        if (isStorable(item.key(), item.value()))
            text.append(item.line).append(QLatin1Char('\n'));
    }
    return byteOrderMark + text.toUtf8();
}

qsizetype StatusStore::find(QStringView key, quint32 hash) const
{
    return m_index.find(hash, [this, key](qsizetype position) {
        return sameFoldedKey(m_items.at(position).key(), key);
    });
}

void StatusStore::enterInIndex(qsizetype position)
{
    const Item &item = m_items.at(position);
    m_index.enter(
        item.hash, position,
        [this, &item](qsizetype entered) {
            return sameFoldedKey(m_items.at(entered).key(), item.key());
        },
        false); // the first entry of a key counts
}

qsizetype StatusStore::indexOf(Place &place) const
{
    // A place not found before is looked up again: its key may have been appended since.
    if (place.m_generation != m_generation.value || place.m_index < 0) {
        place.m_index = find(place.m_key, place.m_hash);
        place.m_generation = m_generation.value;
    }
    return place.m_index;
}

quint64 StatusStore::Generation::next()
{
    static quint64 last = 0; // a place's 0 is never a store's
    return ++last;
}

void StatusStore::rebuildIndex()
{
    m_generation.renew();
    m_index.reset(m_items.size());
    // The table outgrows the processor's nearer caches and its slots are met in no order:
    // each is fetched a few items ahead of its use.
    constexpr qsizetype ahead = 8;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i + ahead < m_items.size())
            m_index.prefetch(m_items.at(i + ahead).hash);
        enterInIndex(i);
    }
}

StatusStore &statusStore()
{
    static StatusStore store;
    return store;
}

void LoadStatusStore()
{
    statusStore().load(statusFilePath());
}

void SaveStatusStore()
{
    const QString path = statusFilePath();
    if (!path.isEmpty())
        statusStore().save(path);
}

QString GetStatusString(const QString &key)
{
    return statusStore().value(key);
}

void SetStatusString(const QString &key, const QString &value)
{
    statusStore().setValue(key, value);
}

qint32 GetStatusInt(const QString &key)
{
    return StrToIntSafe(GetStatusString(key), 0);
}

void SetStatusInt(const QString &key, qint32 value)
{
    SetStatusString(key, QString::number(value));
}

double GetStatusFloat(const QString &key)
{
    return StrToFloatSafe(GetStatusString(key), 0);
}

void SetStatusFloat(const QString &key, double value)
{
    SetStatusString(key, FloatToStrDot(value));
}

void ClearAccountStatus(int account)
{
    statusStore().clearAccount(account);
}
