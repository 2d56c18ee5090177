#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// Items cut at every delimiter; an item that begins with a double quote is read
// up to the next lone double quote ("" inside stands for one). A delimiter at the
// end gives a final empty item; an empty text gives no items.
QStringList SplitDelimited(QChar delimiter, const QString &text);

// Calls f(QStringView item) with every item SplitDelimited gives, in order, without
// building the list: an unquoted item is a view into text.
template <typename F> void ForEachDelimited(QChar delimiter, QStringView text, F f);

// ASCII letters compared without regard to case, nothing else changed.
bool equalsAsciiCaseless(QStringView a, QStringView b);

// Value of key in "key=value,key=value" options; keys compared lower-cased,
// the last matching item wins. found (optional) tells whether the key was there.
QString GetOptionValue(const QString &options, const QString &key, bool *found = nullptr);
QString GetOptionValueEx(const QString &options, const QString &key, bool *found,
                         QChar itemSeparator, QChar valueSeparator);

// The quoted item that starts at pos (the opening quote); pos ends after the closing quote.
QString ReadQuotedItem(QStringView text, qsizetype &pos);

template <typename F> void ForEachDelimited(QChar delimiter, QStringView text, F f)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        if (text.at(pos) == QLatin1Char('"')) {
            const QString quoted = ReadQuotedItem(text, pos);
            f(QStringView(quoted));
            // Anything right after the closing quote starts the next item.
            if (pos < size && text.at(pos) == delimiter) {
                ++pos;
                if (pos == size)
                    f(QStringView());
            }
            continue;
        }
        const qsizetype next = text.indexOf(delimiter, pos);
        if (next < 0) {
            f(text.sliced(pos));
            break;
        }
        f(text.sliced(pos, next - pos));
        pos = next + 1;
        if (pos == size)
            f(QStringView());
    }
}
