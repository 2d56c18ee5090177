#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Items cut at every delimiter; an item that begins with a double quote is read
// up to the next lone double quote ("" inside stands for one). A delimiter at the
// end gives a final empty item; an empty text gives no items.
QStringList SplitDelimited(QChar delimiter, const QString &text);

// Value of key in "key=value,key=value" options; keys compared lower-cased,
// the last matching item wins. found (optional) tells whether the key was there.
QString GetOptionValue(const QString &options, const QString &key, bool *found = nullptr);
QString GetOptionValueEx(const QString &options, const QString &key, bool *found,
                         QChar itemSeparator, QChar valueSeparator);
