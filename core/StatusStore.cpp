#include "core/StatusStore.h"

#include "core/CompressedFile.h"
#include "core/NumberRoutines.h"
#include "core/OrvixBase.h"
#include "core/PathExchange.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString statusFilePath()
{
    const QString folder = baseState().appDataFolder;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("status.olf");
}

} // namespace

bool StatusStore::load(const QString &path)
{
    m_entries.clear();
    m_unreadFile.clear();
    rebuildIndex();
    QFile file(path);
    if (!file.exists())
        return true;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8); // skips the byte-order mark
    const QString text = utf8(bytes);
    if (file.error() != QFileDevice::NoError || utf8.hasError()) {
        file.close();
        if (!KeepAside(path))
            m_unreadFile = path;
        return false;
    }
    m_entries = parseText(text);
    rebuildIndex();
    return true;
}

bool StatusStore::save(const QString &path) const
{
    if (path == m_unreadFile)
        return false;
    try {
        SaveFileAtomically(path, serialise(m_entries));
        return true;
    } catch (const CompressedFileError &) {
        return false;
    }
}

StatusStore::Place::Place(const QString &key)
    : m_key(key)
    , m_folded(key.toCaseFolded())
{}

QString StatusStore::value(const QString &key) const
{
    Place place(key);
    return value(place);
}

QString StatusStore::value(Place &place) const
{
    const qsizetype index = indexOf(place);
    return index < 0 ? QString() : m_entries.at(index).value;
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
            m_entries.removeAt(index);
            rebuildIndex();
        }
    } else if (index >= 0) {
        QString &stored = m_entries[index].value;
        if (stored != value)
            stored = value;
    } else {
        place.m_index = m_entries.size();
        m_index.insert(place.m_folded, place.m_index);
        m_entries.append({place.m_key, value});
    }
}

void StatusStore::clearAccount(int account)
{
    const QString prefix = QString::number(account) + QLatin1Char('.');
    m_entries.removeIf([&prefix](const Entry &entry) { return entry.key.startsWith(prefix); });
    rebuildIndex();
}

QByteArray StatusStore::serialise(const QList<Entry> &entries)
{
    QByteArray bytes = byteOrderMark;
    for (const Entry &entry : entries) {
        if (isStorable(entry))
            bytes += (entry.key + QLatin1Char('=') + entry.value + QLatin1Char('\n')).toUtf8();
    }
    return bytes;
}

QList<StatusStore::Entry> StatusStore::parse(const QByteArray &bytes)
{
    const QByteArray body = bytes.startsWith(byteOrderMark) ? bytes.mid(3) : bytes;
    return parseText(QString::fromUtf8(body));
}

QList<StatusStore::Entry> StatusStore::parseText(const QString &text)
{
    QList<Entry> entries;
    const QStringView all(text);
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        if (separator <= 0 || separator == line.size() - 1)
            continue;
        entries.append({line.first(separator).toString(), line.sliced(separator + 1).toString()});
    }
    return entries;
}

bool StatusStore::isStorable(const Entry &entry)
{
    // Only an account's entries outlive the run; others (a demo's) stay in memory.
    const QString &key = entry.key;
    qsizetype digits = 0;
    while (digits < key.size() && key.at(digits).isDigit() && key.at(digits).unicode() < 0x80)
        ++digits;
    const bool accountKey = digits > 0 && digits < key.size() && key.at(digits) == QLatin1Char('.');
    return accountKey && !key.contains(QLatin1Char('=')) && !hasLineBreak(key) &&
           !hasLineBreak(entry.value);
}

qsizetype StatusStore::indexOf(Place &place) const
{
    // A place not found before is looked up again: its key may have been appended since.
    if (place.m_generation != m_generation.value || place.m_index < 0) {
        place.m_index = m_index.value(place.m_folded, -1);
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
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        m_index.insert(m_entries.at(i).key.toCaseFolded(), i); // the first entry wins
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
