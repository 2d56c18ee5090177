#include "core/OptionStrings.h"

namespace {

const QChar quote = QLatin1Char('"');

// Reads a quoted item starting at the opening quote; pos ends after the closing quote.
QString readQuoted(const QString &text, qsizetype &pos)
{
    QString item;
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

// Option keys compare with ASCII letters lower-cased, nothing else changed.
QString asciiLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

} // namespace

QStringList SplitDelimited(QChar delimiter, const QString &text)
{
    QStringList items;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        if (text.at(pos) == quote) {
            items << readQuoted(text, pos);
            // Anything right after the closing quote starts the next item.
            if (pos < size && text.at(pos) == delimiter) {
                ++pos;
                if (pos == size)
                    items << QString();
            }
            continue;
        }
        const qsizetype next = text.indexOf(delimiter, pos);
        if (next < 0) {
            items << text.mid(pos);
            break;
        }
        items << text.mid(pos, next - pos);
        pos = next + 1;
        if (pos == size)
            items << QString();
    }
    return items;
}

QString GetOptionValueEx(const QString &options, const QString &key, bool *found,
                         QChar itemSeparator, QChar valueSeparator)
{
    QString result;
    bool wasFound = false;
    const QString wanted = asciiLower(key);
    const QStringList items = SplitDelimited(itemSeparator, options);
    for (const QString &item : items) {
        const QStringList parts = SplitDelimited(valueSeparator, item);
        if (parts.size() >= 2 && asciiLower(parts.at(0)) == wanted) {
            // No break: a later item with the same key wins.
            result = parts.at(1);
            wasFound = true;
        }
    }
    if (found)
        *found = wasFound;
    return result;
}

QString GetOptionValue(const QString &options, const QString &key, bool *found)
{
    return GetOptionValueEx(options, key, found, QLatin1Char(','), QLatin1Char('='));
}
