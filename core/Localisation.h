#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

// Every visible text passes through here; the keys are the English texts. The first letter of
// the text follows the key's (upper or lower case), but for the program's name "orvix", which is
// never capitalised.
QString Translate(const QString &english);
// The text in the language of that code, whatever the current language; the English text when
// the language is not carried or has no translation of it.
QString TranslateInto(const QString &code, const QString &english);

struct LanguageEntry
{
    QString code;
    QString name; // in the language itself
};

// The languages the program carries strings files for, in the order the settings offer them.
const QList<LanguageEntry> &languages();

// Main thread. Empties the table, then fills it from the strings file "LS" + code when one is
// carried, and announces the change to the widgets. The language in use again stays as it is.
bool LoadLanguage(const QString &code);
// Loads the locale's language (English when it has no strings file) and makes its code the
// current language.
QString DetectLanguage(const QLocale &locale = QLocale::system());
// The two-letter code a locale names; "en" for the C locale.
QString languageCodeOf(const QLocale &locale);

// The keys (lower-cased) looked up since another language was loaded that the loaded table
// has no entry for: the texts a user sees untranslated, unless they came from the gateway.
QSet<QString> untranslatedLookups();

QString currentLanguage();
// The code of the table the texts are looked up in; empty while none is loaded.
QString loadedLanguage();
// Also makes localeOfLanguage(code) the default locale (main thread).
void setCurrentLanguage(const QString &code);
// The locale numbers and dates are shown in for a language: the system's own when it speaks
// that language (keeping its country's conventions), otherwise the language's main locale;
// without group separators in either case.
QLocale localeOfLanguage(const QString &code, const QLocale &system = QLocale::system());

// Strings file text to a table keyed by the lower-cased English text.
QHash<QString, QString> parseStringsFile(const QByteArray &data);
