#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// The receivers of pushed status lines by key, each entry with its place in the page
// (Entry::order), and the receivers that look at every line. A line goes to the receivers
// of its key and to those of every line, merged back into page order, as when every line
// was offered to every receiver.
//
// A page gets every line pushed to any page, and most name a key it does not show: a bit
// per key hash (StatusLine::keyHash) turns those away before the look-up by name. The
// look-up too goes by that hash first and reads a key's text only when the hashes agree.
template <typename Entry> class KeyedReceivers
{
public:
    void clear()
    {
        m_keyed.clear();
        m_keyTexts.clear();
        m_everyLine.clear();
        m_filter.assign(1, 0);
    }
    // An entry for key; one equal to the key's last entry is left out (a receiver that
    // names a key twice sees each line once).
    void add(const QString &key, const Entry &entry)
    {
        const size_t keyHash = qHash(key);
        auto found = m_keyed.find({key, keyHash});
        if (found == m_keyed.end()) {
            m_keyTexts.append(key);
            found = m_keyed.insert({m_keyTexts.constLast(), keyHash}, {});
            addToFilter(keyHash);
        }
        QList<Entry> &entries = *found;
        if (!entries.isEmpty() && entries.constLast() == entry)
            return;
        entries.append(entry);
    }
    void addEveryLine(const Entry &entry) { m_everyLine.append(entry); }

    // The entries of key, whose qHash is keyHash; null when there are none.
    const QList<Entry> *find(const QString &key, size_t keyHash) const
    {
        const std::size_t bit = keyHash & (m_filter.size() * 64 - 1);
        if (!(m_filter[bit / 64] >> (bit % 64) & 1))
            return nullptr;
        const auto found = m_keyed.constFind({key, keyHash});
        return found == m_keyed.cend() ? nullptr : &*found;
    }

    // Calls take(entry) for keyed (the entries find gave, or null) and the entries of every
    // line in page order; take returns false to stop, and so does forEach then.
    template <typename Take> bool forEach(const QList<Entry> *keyed, Take take) const
    {
        const QList<Entry> none;
        const QList<Entry> &some = keyed ? *keyed : none;
        auto a = some.cbegin();
        auto b = m_everyLine.cbegin();
        while (a != some.cend() || b != m_everyLine.cend()) {
            const bool fromKeyed =
                b == m_everyLine.cend() || (a != some.cend() && a->order < b->order);
            if (!take(*(fromKeyed ? a++ : b++)))
                return false;
        }
        return true;
    }

private:
    // About one bit in 32 set: the filter doubles as keys come.
    void addToFilter(size_t keyHash)
    {
        if (std::size_t(m_keyed.size()) * 32 > m_filter.size() * 64) {
            m_filter.assign(m_filter.size() * 2, 0);
            for (auto it = m_keyed.cbegin(); it != m_keyed.cend(); ++it)
                setBit(it.key().hash);
            return;
        }
        setBit(keyHash);
    }
    void setBit(size_t keyHash)
    {
        const std::size_t bit = keyHash & (m_filter.size() * 64 - 1);
        m_filter[bit / 64] |= quint64(1) << (bit % 64);
    }

    // A key's text (a view into m_keyTexts) with its qHash, compared first.
    struct HashedKey
    {
        QStringView text;
        size_t hash;
        friend bool operator==(const HashedKey &a, const HashedKey &b)
        {
            return a.hash == b.hash && a.text == b.text;
        }
        friend size_t qHash(const HashedKey &key, size_t seed) { return key.hash ^ seed; }
    };

    QHash<HashedKey, QList<Entry>> m_keyed;
    // The keys' texts, which the views in m_keyed point into (a text never moves).
    QList<QString> m_keyTexts;
    QList<Entry> m_everyLine;
    std::vector<quint64> m_filter = std::vector<quint64>(1, 0);
};
