#pragma once

#include "core/Localisation.h"

#include <QLocale>

namespace orvixtest {

// Loads a language for one test; afterwards texts are untranslated again.
class LanguageScope
{
public:
    explicit LanguageScope(const QString &code) { LoadLanguage(code); }
    ~LanguageScope()
    {
        LoadLanguage(QString()); // no strings file: empties the table
        setCurrentLanguage(QStringLiteral("en"));
    }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;
};

// Makes a locale the user's locale for one test.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_saved;
};

} // namespace orvixtest
