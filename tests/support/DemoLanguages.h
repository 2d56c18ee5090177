#pragma once

#include <QStringList>

namespace orvixtest {

// The languages the program carries demo profiles in, in the column order of the demo
// profiles' translation table (resources/demo/src/texts.tsv).
inline const QStringList &demoLanguages()
{
    static const QStringList languages = {
        QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("de"), QStringLiteral("fr"),
        QStringLiteral("it"), QStringLiteral("ru"), QStringLiteral("sv"), QStringLiteral("es")};
    return languages;
}

} // namespace orvixtest
