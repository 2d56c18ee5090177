#include "core/Localisation.h"
#include "support/LanguageScope.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using orvixtest::LanguageScope;

namespace {

QHash<QString, QString> stringsFileOf(const QString &code)
{
    QFile file(QStringLiteral(":/languages/LS") + code);
    return file.open(QIODevice::ReadOnly) ? parseStringsFile(file.readAll())
                                          : QHash<QString, QString>{};
}

} // namespace

TEST(StringsFileTest, ReadsTranslationLinesAndIgnoresTheRest)
{
    const QByteArray data = "\xEF\xBB\xBF// comment line\r\n"
                            "\r\n"
                            "\"Cancel\" = \"Abbrechen\";\r\n"
                            "\"Lf only\" = \"accepted\";\n"
                            "\"No spaces\"=\"ignored\";\r\n"
                            "\"First\" = \"separator\" = \"counts\";\r\n"
                            "\"Twice\" = \"early\";\r\n"
                            "\"twice\" = \"late\";\r\n"
                            "\"Removed\" = \"there\";\r\n"
                            "\"Removed\" = \"\";\r\n"
                            "\" = \"no key\";\r\n"
                            "\"Last line\" = \"without line end\";";
    const QHash<QString, QString> expected{
        {"cancel", "Abbrechen"},
        {"lf only", "accepted"},
        {"first", "separator\" = \"counts"},
        {"twice", "late"},
        {"last line", "without line end"},
    };
    EXPECT_EQ(parseStringsFile(data), expected);
}

TEST(TranslateTest, LooksUpKeysInAnyCaseAndFollowsTheKeysFirstLetter)
{
    LanguageScope german(QStringLiteral("de"));
    EXPECT_EQ(Translate("Cancel"), "Abbrechen");
    EXPECT_EQ(Translate("cancel"), "abbrechen");
    EXPECT_EQ(Translate("CANCEL"), "Abbrechen");
    EXPECT_EQ(Translate("Not in any table"), "Not in any table");
    EXPECT_EQ(Translate("not in any table"), "not in any table");
    EXPECT_EQ(Translate(""), "");
}

TEST(TranslateTest, LeavesFirstLettersOutsideAsciiAlone)
{
    LanguageScope russian(QStringLiteral("ru"));
    EXPECT_EQ(Translate("warning"), QString::fromUtf8("Предупреждение"));
    EXPECT_EQ(Translate("mins"), QString::fromUtf8("мин"));
}

// The program's name is written "orvix" wherever it stands: a translation that begins with it
// keeps it so, whichever case the key's first letter has.
TEST(TranslateTest, KeepsTheProgramsNameInLowerCaseAtTheStart)
{
    {
        LanguageScope german(QStringLiteral("de"));
        EXPECT_EQ(Translate("Updating orvix"), "orvix wird aktualisiert");
        EXPECT_EQ(Translate("Intro_text003"), "orvix verbindet alle Ihre Geräte");
        EXPECT_EQ(Translate("Orvixe"), "Orvixe") << "another word";
    }
    for (const LanguageEntry &language : languages()) {
        LanguageScope scope(language.code);
        const QHash<QString, QString> table = stringsFileOf(language.code);
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!it.value().startsWith(QLatin1String("orvix ")))
                continue;
            const QString capitalKey = it.key().front().toUpper() + it.key().mid(1);
            EXPECT_TRUE(Translate(capitalKey).startsWith(QLatin1String("orvix ")))
                << language.code.toStdString() << ": " << Translate(capitalKey).toStdString();
        }
    }
}

TEST(TranslateTest, TurnsBackslashNIntoLineBreaks)
{
    EXPECT_EQ(Translate("One\\ntwo\\Nthree"), "One\n\rtwo\n\rthree");
}

TEST(TranslateTest, ServesQtTranslationsOnceALanguageIsLoaded)
{
    LanguageScope french(QStringLiteral("fr"));
    EXPECT_EQ(QCoreApplication::translate("AnyContext", "Cancel"), "Annuler");
}

TEST(LanguageTablesTest, EveryLanguageLoadsAndTranslatesEveryEnglishText)
{
    LanguageScope scope(QStringLiteral("en")); // also makes the strings files available
    const QHash<QString, QString> english = stringsFileOf(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    for (const LanguageEntry &language : languages()) {
        EXPECT_TRUE(LoadLanguage(language.code)) << language.code.toStdString();
        const QHash<QString, QString> table = stringsFileOf(language.code);
        int sameAsEnglish = 0;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            EXPECT_TRUE(table.contains(it.key()))
                << language.code.toStdString() << " lacks " << it.key().toStdString();
            sameAsEnglish += table.value(it.key()) == it.value() ? 1 : 0;
        }
        if (language.code != "en") {
            EXPECT_LT(sameAsEnglish, english.size() / 2) << language.code.toStdString();
        }
    }
}

TEST(LanguageTablesTest, CodesMatchInAnyCaseAndUnknownCodesLeaveTheTableEmpty)
{
    LanguageScope scope(QStringLiteral("de"));
    EXPECT_TRUE(LoadLanguage(QStringLiteral("SV")));
    EXPECT_EQ(Translate("Cancel"), "Avbryt");
    EXPECT_FALSE(LoadLanguage(QStringLiteral("pt")));
    EXPECT_EQ(Translate("HVAC mode 1"), "HVAC mode 1");
}

TEST(LanguageTablesTest, OnlyAnotherLanguageIsAnnounced)
{
    LanguageScope scope(QStringLiteral("de"));
    struct Counter : QObject
    {
        int changes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            changes += event->type() == QEvent::LanguageChange;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const auto load = [&counter](const char *code) {
        const int before = counter.changes;
        EXPECT_TRUE(LoadLanguage(QString::fromLatin1(code))) << code;
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::LanguageChange);
        return counter.changes - before;
    };
    load("sv");
    EXPECT_EQ(load("SV"), 0);
    EXPECT_EQ(Translate("Cancel"), "Avbryt");
    EXPECT_EQ(load("de"), 1);
    EXPECT_EQ(Translate("Cancel"), "Abbrechen");
    QCoreApplication::instance()->removeEventFilter(&counter);
}

TEST(TranslateIntoTest, GivesAnyLanguagesTextWhicheverIsLoaded)
{
    LanguageScope scope(QStringLiteral("de"));
    for (const char *loaded : {"de", "SV", "pt"}) {
        LoadLanguage(QString::fromLatin1(loaded));
        EXPECT_EQ(TranslateInto("sv", "Cancel"), "Avbryt") << loaded;
        EXPECT_EQ(TranslateInto("SV", "cancel"), "Avbryt") << loaded;
        EXPECT_EQ(TranslateInto("de", "Cancel"), "Abbrechen") << loaded;
        EXPECT_EQ(TranslateInto("sv", "No such text"), "No such text") << loaded;
        EXPECT_EQ(TranslateInto("pt", "Cancel"), "Cancel") << loaded;
    }
}

struct DetectCase
{
    QLocale locale;
    const char *code;
    const char *economy; // how the loaded table names HVAC mode 3
};

TEST(DetectLanguageTest, LoadsThePlatformLanguageOrEnglish)
{
    const DetectCase cases[] = {
        {QLocale(QLocale::German, QLocale::Austria), "de", "Nacht"},
        {QLocale(QLocale::French, QLocale::Canada), "fr", "Nuit"},
        {QLocale(QLocale::Dutch, QLocale::Belgium), "nl", "Nacht"},
        {QLocale(QLocale::Italian, QLocale::Italy), "it", "Notte"},
        {QLocale(QLocale::Spanish, QLocale::Mexico), "es", "Noche"},
        {QLocale(QLocale::Swedish, QLocale::Finland), "sv", "Natt"},
        {QLocale(QLocale::Russian, QLocale::Russia), "ru", "Ночь"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "en", "Economy"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "pt", "Economy"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "ja", "Economy"},
        {QLocale::c(), "en", "Economy"},
    };
    for (const DetectCase &c : cases) {
        LanguageScope scope(QString{});
        EXPECT_EQ(DetectLanguage(c.locale), c.code);
        EXPECT_EQ(currentLanguage(), c.code);
        EXPECT_EQ(Translate("HVAC mode 3"), QString::fromUtf8(c.economy)) << c.code;
    }
}

TEST(TranslateTest, NamesTheKeysItCouldNotTranslateUntilAnotherLanguageLoads)
{
    LanguageScope german(QStringLiteral("de"));
    Translate("Cancel");
    Translate("Not in any Table");
    Translate("");
    // Qt asks the hook for texts of its own too: only ours are looked at.
    EXPECT_TRUE(untranslatedLookups().contains("not in any table"));
    EXPECT_FALSE(untranslatedLookups().contains("cancel"));
    EXPECT_FALSE(untranslatedLookups().contains(""));
    LoadLanguage(QStringLiteral("DE"));
    EXPECT_TRUE(untranslatedLookups().contains("not in any table")) << "the same table";
    LoadLanguage(QStringLiteral("fr"));
    EXPECT_FALSE(untranslatedLookups().contains("not in any table"));
}

struct LocaleCase
{
    const char *code;
    QLocale system;
    QLocale::Language language;
    QLocale::Territory territory;
};

TEST(LocaleOfLanguageTest, KeepsTheSystemsConventionsOnlyWhenItSpeaksTheLanguage)
{
    const LocaleCase cases[] = {
        {"de", QLocale::c(), QLocale::German, QLocale::Germany},
        {"de", QLocale(QLocale::German, QLocale::Switzerland), QLocale::German,
         QLocale::Switzerland},
        {"fr", QLocale(QLocale::English, QLocale::UnitedStates), QLocale::French, QLocale::France},
        {"en", QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::English,
         QLocale::UnitedKingdom},
        {"ru", QLocale(QLocale::German, QLocale::Austria), QLocale::Russian, QLocale::Russia},
    };
    for (const LocaleCase &c : cases) {
        SCOPED_TRACE(c.code);
        const QLocale locale = localeOfLanguage(QString::fromLatin1(c.code), c.system);
        EXPECT_EQ(locale.language(), c.language);
        EXPECT_EQ(locale.territory(), c.territory);
        EXPECT_FALSE(locale.toString(1234567.5, 'f', 1).contains(locale.groupSeparator()));
    }
}

TEST(LocaleOfLanguageTest, TheChosenLanguageGivesTheNumbersTheirSeparator)
{
    orvixtest::LocaleScope keep(QLocale::c());
    LanguageScope french(QStringLiteral("fr"));
    setCurrentLanguage(QStringLiteral("fr"));
    EXPECT_EQ(QLocale().toString(21.5, 'f', 1), "21,5");
    EXPECT_EQ(QLocale().toString(101122.0, 'f', 0), "101122");
}

TEST(LanguageTablesTest, LanguagesAreListedByTheirCapitalisedNames)
{
    for (const LanguageEntry &language : languages()) {
        ASSERT_FALSE(language.name.isEmpty());
        EXPECT_TRUE(language.name.front().isUpper()) << language.name.toStdString();
    }
}

// A warning or caption whose English words the table lacks shows in English in every
// language: each literal text the program hands to the lookup has an English entry (and so,
// by the test above, one in every language).
TEST(LanguageTablesTest, EveryTextTheProgramLooksUpHasAnEntry)
{
    LanguageScope scope(QStringLiteral("en"));
    const QHash<QString, QString> english = stringsFileOf(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    // A whole literal handed to the lookup or to a warning, which looks its text up.
    const QRegularExpression lookup(QStringLiteral(
        R"re(\b(?:Translate|ShowWarning)\(\s*QStringLiteral\(\s*"((?:[^"\\]|\\.)*)"\s*\)\s*\))re"));
    QStringList missing;
    int looked = 0;
    for (const char *folder :
         {"core", "gateway", "model", "widgets", "views", "cells", "pages", "shell"}) {
        QDirIterator files(orvixtest::sourcePath(QLatin1String(folder)), {QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : lookup.globalMatch(source)) {
                ++looked;
                QString key = match.captured(1);
                key.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                if (!english.contains(key.toLower()))
                    missing << QFileInfo(file.fileName()).fileName() + QStringLiteral(": ") + key;
            }
        }
    }
    EXPECT_GT(looked, 100); // the sources were found and read
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}
