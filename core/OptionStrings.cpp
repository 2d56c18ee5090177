/*
 * Splits delimited text and looks up keys in option texts. Both run on ForEachDelimited, which
 * reads quoted items through ReadQuotedItem and passes the others on as views. The lookup nests
 * two passes, one over the items and one over an item's pieces, with the result in variables both
 * lambdas share.
 */
#include "core/OptionStrings.h"

namespace {

const QChar quote = QLatin1Char('"');

// Option keys compare with ASCII letters lower-cased, nothing else changed.
QChar asciiLowerOf(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + ('a' - 'A')) : c;
}

} // namespace

QString ReadQuotedItem(QStringView text, qsizetype &pos)
{
    QString item;
    // pos must stand on the opening quote, which is skipped unchecked. Without a closing quote the
    // item runs to the end of the text.
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == quote) {
            if (pos + 1 < text.size() && text.at(pos + 1) == quote) {
                item += quote;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        item += c;
        ++pos;
    }
    return item;
}

QStringList SplitDelimited(QChar delimiter, const QString &text)
{
    QStringList items;
    // toString copies, since the view of a quoted item dies with the call.
    ForEachDelimited(delimiter, text, [&items](QStringView item) { items << item.toString(); });
    return items;
}

bool equalsAsciiCaseless(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLowerOf(a.at(i)) != asciiLowerOf(b.at(i)))
            return false;
    }
    return true;
}

QString GetOptionValueEx(const QString &options, const QString &key, bool *found,
                         QChar itemSeparator, QChar valueSeparator)
{
    QString result;
    bool wasFound = false;
    ForEachDelimited(itemSeparator, options, [&](QStringView item) {
        int part = 0;
        bool matches = false;
        ForEachDelimited(valueSeparator, item, [&](QStringView piece) {
            // Only the second piece counts as the value: k=a=b gives a, k= gives an empty value
            // that counts as found, and a bare k is not found.
            if (part == 0)
                matches = equalsAsciiCaseless(piece, key);
            else if (part == 1 && matches) {
                // No early end: a later item with the same key wins.
                result = piece.toString();
                wasFound = true;
            }
            ++part;
        });
    });
    if (found)
        *found = wasFound;
    return result;
}

QString GetOptionValue(const QString &options, const QString &key, bool *found)
{
    return GetOptionValueEx(options, key, found, QLatin1Char(','), QLatin1Char('='));
}
