#pragma once

#include "core/PositionTable.h"

#include <QList>
#include <QString>

// The key/value list in which the last known values of components are kept
// between runs ("status.olf"). Keys are "<account>.<rest>" (a running demo keeps
// its values under "demo<n>.<rest>", in memory only) and compared without regard
// to letter case; the first matching entry counts; an entry never has an empty
// value. Numbers are stored with "." as decimal separator. Main thread only.
class StatusStore
{
public:
    struct Entry
    {
        QString key;
        QString value;
    };

    // Empties the list, then fills it from the file when it can be read. A file that
    // exists but cannot be read (or is no UTF-8 text) leaves the list empty and is moved
    // aside to path + ".broken"; false then.
    bool load(const QString &path);
    // Replaces the file atomically, readable by the user only; the old file stays when
    // writing fails, and when it could not be read and not be moved aside either.
    // Entries that the file format cannot carry (a line break in key or value,
    // "=" in the key), and entries of no account (a key that does not begin with
    // an account number and a dot), stay in memory but are not written.
    bool save(const QString &path) const;

    // A key with the hash of its folded form and the place where its entry was last found,
    // built once by a reader or writer of the same key line after line: the store uses the
    // place while no entry has been removed since (appending moves no entry), else it looks
    // the key up.
    class Place
    {
    public:
        Place() = default;
        explicit Place(const QString &key);
        const QString &key() const { return m_key; }

    private:
        friend class StatusStore;
        QString m_key;
        quint32 m_hash = 0;
        qsizetype m_index = -1;
        quint64 m_generation = 0;
    };

    QString value(const QString &key) const;
    QString value(Place &place) const;
    // Replaces or appends; an empty value removes the entry. An empty key is never stored.
    void setValue(const QString &key, const QString &value);
    void setValue(Place &place, const QString &value);
    // Removes every entry whose key, up to its first dot, is account in decimal.
    void clearAccount(int account);
    // Gives the entries of account a to b and those of b to a (accounts that exchange places
    // take their values along).
    void exchangeAccounts(int a, int b);
    // A copy of the entries, in their order.
    QList<Entry> entries() const;
    // The bytes a save writes (with byte-order mark).
    QByteArray serialised() const;

private:
    // One entry, as its line "key=value" in UTF-8: in the bytes read from the file, or in a
    // line of its own once it was set while running. A moved or copied array keeps its bytes
    // where they are, so the lines stay put while the lists move their arrays.
    struct Item
    {
        const char *line = nullptr;
        qint32 length = 0;
        qint32 separator = 0;
        quint32 hash = 0; // of the folded key
        qint32 own = -1;  // its line's place in m_ownLines, if it has one
        QByteArrayView text() const { return {line, length}; }
        QByteArrayView key() const { return {line, separator}; }
        QByteArrayView value() const { return text().sliced(separator + 1); }
    };
    friend class QTypeInfo<Item>;

    // Makes the entries and their look-up table of the lines of m_text from start on.
    void appendLines(qsizetype start);
    void setLine(Item &item, QByteArrayView key, QByteArrayView value);
    // Frees the item's own line, if it has one, for another item.
    void releaseLine(const Item &item);
    qsizetype find(QStringView key, quint32 hash) const;
    qsizetype indexOf(Place &place) const;
    // Makes the look-up table hold the first entry of every key once more.
    void rebuildIndex();
    // Empties the look-up table, with room for that many keys (places found before are
    // looked up again).
    void resetIndex(qsizetype keys);
    // Enters the items in order, each after the next few were asked from memory; the last
    // few are entered by finishIndex.
    void enterAhead(qsizetype position);
    void finishIndex();
    // Enters the item at that position unless an entry before it has the same key.
    void enterInIndex(qsizetype position);

    // The bytes of the file last read (as UTF-8); the loaded items point into them.
    QByteArray m_text;
    QList<Item> m_items;
    // The lines of the entries set while running; the places in m_freeLines hold none.
    QList<QByteArray> m_ownLines;
    QList<qint32> m_freeLines;
    // The file could not be read and is still where a save would put its own.
    QString m_unreadFile;
    // The first entry of every folded key, for look-ups by the thousand.
    PositionTable m_index;
    // A number that no other store and no earlier state of this one had (a copy takes a new
    // one too); renewed whenever entries are removed or replaced wholesale, so that places
    // found before are looked up again.
    struct Generation
    {
        Generation() = default;
        Generation(const Generation &) {}
        Generation &operator=(const Generation &)
        {
            renew();
            return *this;
        }
        void renew() { value = next(); }
        static quint64 next();
        quint64 value = next();
    };
    Generation m_generation;
};

Q_DECLARE_TYPEINFO(StatusStore::Item, Q_PRIMITIVE_TYPE);

// The process-wide store, kept in the application data folder.
StatusStore &statusStore();
void LoadStatusStore();
void SaveStatusStore();
QString GetStatusString(const QString &key);
void SetStatusString(const QString &key, const QString &value);
// 0 when missing or not an integer.
qint32 GetStatusInt(const QString &key);
void SetStatusInt(const QString &key, qint32 value);
// Accepts "." and ","; 0 when missing or not a number.
double GetStatusFloat(const QString &key);
// Always written with ".".
void SetStatusFloat(const QString &key, double value);
void ClearAccountStatus(int account);
void ExchangeAccountStatus(int a, int b);
