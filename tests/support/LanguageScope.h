#pragma once

#include "core/Localisation.h"
#include "support/ProgramState.h"

#include <QLocale>

namespace orvixtest {

// Loads a language for one test; afterwards the language and locale are the ones before.
class LanguageScope
{
public:
    explicit LanguageScope(const QString &code) { LoadLanguage(code); }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    ProgramStateScope m_saved;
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
