#include "core/StatusStore.h"

#include "core/CompressedFile.h"
#include "core/NumberRoutines.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/PathExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

bool hasLineBreak(QByteArrayView text)
{
    return text.contains('\n') || text.contains('\r');
}

QString statusFilePath()
{
    const QString folder = baseState().appDataFolder;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("status.olf");
}

// Keys this long or shorter are folded on the stack.
constexpr qsizetype foldRoom = 256;

// The code unit of a UTF-8 byte or UTF-16 character.
char16_t unitOf(char c)
{
    return quint8(c);
}

char16_t unitOf(QChar c)
{
    return c.unicode();
}

// Calls use with the UTF-8 bytes of the key's case-folded form; the key is UTF-8 bytes or
// UTF-16 text. The usual short ASCII key is folded on the stack, any other key through
// QString's folding.
template <typename Key, typename Use> auto withFoldedKey(Key key, Use use)
{
    if (key.size() <= foldRoom &&
        std::all_of(key.begin(), key.end(), [](auto c) { return unitOf(c) < 0x80; })) {
        char folded[foldRoom];
        for (qsizetype i = 0; i < key.size(); ++i) {
            const char c = char(unitOf(key[i]));
            folded[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        }
        return use(QByteArrayView(folded, key.size()));
    }
    QString text;
    if constexpr (std::is_same_v<Key, QByteArrayView>)
        text = QString::fromUtf8(key);
    else
        text = key.toString();
    return use(QByteArrayView(text.toCaseFolded().toUtf8()));
}

// The file is read eight bytes at a time, as one 64-bit word: a line's key is found, folded
// and hashed in one pass.
static_assert(std::endian::native == std::endian::little,
              "the line scan counts bytes from the word's low end");
using Word = quint64;

// After the text: a line break that ends every scan, and a word more that it may read.
constexpr qsizetype scanPadding = 1 + sizeof(Word);

constexpr Word everyByte(char c)
{
    return Word(quint8(c)) * 0x0101010101010101ULL;
}

Word loadWord(const char *at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The top bit set in every byte that is c.
Word bytesEqual(Word word, char c)
{
    const Word x = word ^ everyByte(c);
    return ~(((x & everyByte(0x7f)) + everyByte(0x7f)) | x) & everyByte(char(0x80));
}

qsizetype firstMarked(Word marks)
{
    return std::countr_zero(marks) / 8;
}

// All bits of the bytes before the first marked one; all bytes when none is marked.
Word bytesBefore(Word marks)
{
    return ((marks & -marks) >> 7) - 1;
}

// The letters "A" to "Z" made lower case; every byte must be ASCII.
Word lowerAscii(Word word)
{
    const Word upper = (word + everyByte(char(0x80 - 'A'))) &
                       ~(word + everyByte(char(0x80 - 'Z' - 1))) & everyByte(char(0x80));
    return word | upper >> 2;
}

// The hash of a folded key, a word at a time: the last word is filled up with zero bytes, and
// a key of whole words ends with a word of zero bytes, as the line scan meets them.
constexpr Word hashStart = 0x6f72766978;

Word hashStep(Word hash, Word word)
{
    return std::rotl((hash ^ word) * 0x9e3779b97f4a7c15ULL, 29);
}

quint32 hashOfFolded(QByteArrayView folded)
{
    Word hash = hashStart;
    for (qsizetype at = 0; at <= folded.size(); at += sizeof(Word)) {
        Word word = 0;
        if (at < folded.size())
            std::memcpy(&word, folded.data() + at,
                        std::min(sizeof(Word), size_t(folded.size() - at)));
        hash = hashStep(hash, word);
    }
    return PositionTable::mixed(hash);
}

template <typename Key> quint32 foldedHash(Key key)
{
    return withFoldedKey(key, hashOfFolded);
}

template <typename KeyA, typename KeyB> bool sameFoldedKey(KeyA a, KeyB b)
{
    return withFoldedKey(a, [b](QByteArrayView foldedA) {
        return withFoldedKey(b, [foldedA](QByteArrayView foldedB) { return foldedA == foldedB; });
    });
}

// Only an account's entries outlive the run; others (a demo's) stay in memory; and only
// what a line of the file can carry.
bool isStorable(QByteArrayView key, QByteArrayView value)
{
    qsizetype digits = 0;
    while (digits < key.size() && key.at(digits) >= '0' && key.at(digits) <= '9')
        ++digits;
    const bool accountKey = digits > 0 && digits < key.size() && key.at(digits) == '.';
    return accountKey && !key.contains('=') && !hasLineBreak(key) && !hasLineBreak(value);
}

bool isAscii(QByteArrayView bytes)
{
    Word any = 0;
    qsizetype at = 0;
    for (; at + qsizetype(sizeof(Word)) <= bytes.size(); at += sizeof(Word))
        any |= loadWord(bytes.data() + at);
    for (; at < bytes.size(); ++at)
        any |= quint8(bytes[at]);
    return (any & everyByte(char(0x80))) == 0;
}

// Where the next line break lies, from at on.
qsizetype nextLineBreak(const char *text, qsizetype at)
{
    for (;; at += sizeof(Word)) {
        if (const Word breaks = bytesEqual(loadWord(text + at), '\n'))
            return at + firstMarked(breaks);
    }
}

// One line's key: its length (up to the first "=" or the line break) and the hash of its
// folded form. The text must end in a line break with a word more readable after it.
struct ScannedKey
{
    qsizetype length = 0;
    quint32 hash = 0;
};

ScannedKey scanKey(const char *line)
{
    Word hash = hashStart;
    Word nonAscii = 0;
    for (qsizetype at = 0;; at += sizeof(Word)) {
        Word word = loadWord(line + at);
        const Word stops = bytesEqual(word, '=') | bytesEqual(word, '\n');
        word &= bytesBefore(stops);
        nonAscii |= word & everyByte(char(0x80));
        hash = hashStep(hash, lowerAscii(word));
        if (stops) {
            const qsizetype length = at + firstMarked(stops);
            return {length, nonAscii == 0 ? PositionTable::mixed(hash)
                                          : foldedHash(QByteArrayView(line, length))};
        }
    }
}

QByteArray paddedUtf8(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.reserve(bytes.size() + scanPadding);
    return bytes;
}

// The whole file, with room for scanPadding bytes after it; nullopt when it cannot be read.
std::optional<QByteArray> readWithPadding(QFile &file)
{
    const qint64 size = file.size();
    QByteArray bytes(size + scanPadding, Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), size);
    if (read < 0)
        return std::nullopt;
    bytes.resize(read);
    if (!file.atEnd()) { // it grew while read
        bytes += file.readAll();
        bytes.reserve(bytes.size() + scanPadding);
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

bool StatusStore::load(const QString &path)
{
    m_items.clear();
    m_ownLines.clear();
    m_freeLines.clear();
    m_text.clear();
    m_unreadFile.clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        rebuildIndex();
        return true;
    }
    QFile file(path);
    std::optional<QByteArray> bytes;
    // Only a plain file is opened: a pipe in its place would hold the start for good.
    if (info.isFile() && file.open(QIODevice::ReadOnly))
        bytes = readWithPadding(file);
    qsizetype start = bytes && bytes->startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    if (bytes && !isAscii(QByteArrayView(*bytes).sliced(start))) {
        // Read as the UTF-8 decoder reads it: what it cannot decode makes the file unreadable,
        // a sequence cut short at the end is dropped.
        QStringDecoder utf8(QStringDecoder::Utf8); // skips the byte-order mark
        const QString text = utf8(*bytes);
        if (utf8.hasError())
            bytes.reset();
        else
            bytes = paddedUtf8(text);
        start = 0;
    }
    if (!bytes) {
        file.close();
        if (!KeepAside(path))
            m_unreadFile = path;
        rebuildIndex();
        return false;
    }
    m_text = std::move(*bytes);
    appendLines(start);
    return true;
}

void StatusStore::appendLines(qsizetype start)
{
    // The scan stops at a line break put after the text; the array's end mark is put back
    // after.
    char *text = m_text.data();
    const qsizetype size = m_text.size();
    std::fill_n(text + size, scanPadding, '\0');
    text[size] = '\n';
    qsizetype lineBreaks = 0;
    for (qsizetype at = start; at <= size; at += sizeof(Word))
        lineBreaks += (bytesEqual(loadWord(text + at), '\n') >> 7) * everyByte(1) >> 56;
    m_items.reserve(lineBreaks);
    resetIndex(lineBreaks);
    while (start <= size) {
        const char *line = text + start;
        const ScannedKey key = scanKey(line);
        const bool separated = line[key.length] == '=';
        qsizetype end = separated ? nextLineBreak(line, key.length + 1) : key.length;
        start += end + 1;
        if (end > 0 && line[end - 1] == '\r')
            --end;
        if (!separated || key.length == 0 || key.length + 1 >= end)
            continue;
        m_items.append({line, qint32(end), qint32(key.length), key.hash});
        enterAhead(m_items.size() - 1);
    }
    finishIndex();
    text[size] = '\0';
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
    , m_hash(foldedHash(QStringView(key)))
{}

QString StatusStore::value(const QString &key) const
{
    Place place(key);
    return value(place);
}

QString StatusStore::value(Place &place) const
{
    const qsizetype index = indexOf(place);
    return index < 0 ? QString() : QString::fromUtf8(m_items.at(index).value());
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
            releaseLine(m_items.at(index));
            m_items.removeAt(index);
            rebuildIndex();
        }
    } else if (index >= 0) {
        Item &item = m_items[index];
        const QByteArray utf8 = value.toUtf8();
        if (item.value() != utf8)
            setLine(item, item.key(), utf8);
    } else {
        place.m_index = m_items.size();
        Item &item = m_items.emplaceBack();
        item.hash = place.m_hash;
        setLine(item, place.m_key.toUtf8(), value.toUtf8());
        enterInIndex(place.m_index);
    }
}

void StatusStore::setLine(Item &item, QByteArrayView key, QByteArrayView value)
{
    QByteArray line; // key may lie in the old line
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append('=').append(value);
    if (item.own < 0) {
        if (m_freeLines.isEmpty()) {
            item.own = qint32(m_ownLines.size());
            m_ownLines.emplaceBack();
        } else {
            item.own = m_freeLines.takeLast();
        }
    }
    m_ownLines[item.own] = std::move(line);
    item.line = m_ownLines.at(item.own).constData();
    item.length = qint32(m_ownLines.at(item.own).size());
    item.separator = qint32(key.size());
}

void StatusStore::releaseLine(const Item &item)
{
    if (item.own >= 0) {
        m_ownLines[item.own] = QByteArray();
        m_freeLines.append(item.own);
    }
}

void StatusStore::clearAccount(int account)
{
    const QByteArray prefix = QByteArray::number(account) + '.';
    m_items.removeIf([this, &prefix](const Item &item) {
        if (!item.key().startsWith(prefix))
            return false;
        releaseLine(item);
        return true;
    });
    rebuildIndex();
}

void StatusStore::exchangeAccounts(int a, int b)
{
    if (a == b)
        return;
    const QString prefixA = QString::number(a) + QLatin1Char('.');
    const QString prefixB = QString::number(b) + QLatin1Char('.');
    QList<Entry> moved;
    for (const Entry &entry : entries()) {
        if (entry.key.startsWith(prefixA))
            moved.append({prefixB + entry.key.mid(prefixA.size()), entry.value});
        else if (entry.key.startsWith(prefixB))
            moved.append({prefixA + entry.key.mid(prefixB.size()), entry.value});
    }
    clearAccount(a);
    clearAccount(b);
    // The first entry of a key counts, as it did under the other number.
    for (const Entry &entry : std::as_const(moved)) {
        if (value(entry.key).isEmpty())
            setValue(entry.key, entry.value);
    }
}

QList<StatusStore::Entry> StatusStore::entries() const
{
    QList<Entry> entries;
    entries.reserve(m_items.size());
    for (const Item &item : m_items)
        entries.append({QString::fromUtf8(item.key()), QString::fromUtf8(item.value())});
    return entries;
}

QByteArray StatusStore::serialised() const
{
    QByteArray bytes = byteOrderMark;
    bytes.reserve(byteOrderMark.size() + m_text.size() + 1);
    for (const Item &item : m_items) {
        if (isStorable(item.key(), item.value()))
            bytes.append(item.text()).append('\n');
    }
    return bytes;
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
    resetIndex(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        enterAhead(i);
    finishIndex();
}

void StatusStore::resetIndex(qsizetype keys)
{
    m_generation.renew();
    m_index.reset(keys);
}

// The table outgrows the processor's nearer caches and its slots are met in no order: each
// is fetched a few items ahead of its use.
constexpr qsizetype indexAhead = 16;

void StatusStore::enterAhead(qsizetype position)
{
    m_index.prefetch(m_items.at(position).hash);
    if (position >= indexAhead)
        enterInIndex(position - indexAhead);
}

void StatusStore::finishIndex()
{
    for (qsizetype i = qMax<qsizetype>(0, m_items.size() - indexAhead); i < m_items.size(); ++i)
        enterInIndex(i);
}

StatusStore &statusStore()
{
    static StatusStore store;
    return store;
}

void LoadStatusStore()
{
    const QString path = statusFilePath();
    if (statusStore().load(path))
        return;
    // The values come again from the gateway; the old ones stay for whoever wants them.
    if (QFileInfo::exists(path))
        Log(QStringLiteral("The value cache %1 could not be read; it is not saved over in this "
                           "run")
                .arg(path));
    else
        Log(QStringLiteral("The value cache %1 could not be read; it was kept as %1.broken")
                .arg(path));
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

void ExchangeAccountStatus(int a, int b)
{
    statusStore().exchangeAccounts(a, b);
}
