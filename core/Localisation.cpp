#include "core/Localisation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMutex>
#include <QReadWriteLock>
#include <QStringList>
#include <QStringTokenizer>
#include <QTranslator>

namespace {

// Translate may be called from connection threads while the main thread loads a language.
struct LanguageState
{
    QReadWriteLock lock;
    QHash<QString, QString> table;
    QString current = QStringLiteral("en");
    QString loaded; // the code of the table
    // Written under a read lock of the table, so it has a lock of its own.
    QMutex missesLock;
    QSet<QString> misses;
};

LanguageState &state()
{
    static LanguageState s;
    return s;
}

// Captions that go through Qt's tr() get the same translation as our own texts.
class TranslateHook : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        if (!sourceText || !*sourceText)
            return {};
        return Translate(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return false; }
};

void installTranslateHook()
{
    static bool installed = false;
    QCoreApplication *app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = QCoreApplication::installTranslator(new TranslateHook(app));
}

QChar asciiLower(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// "orvix" is written in lower case wherever it stands, also at the start of a sentence.
bool startsWithProgramName(const QString &text)
{
    static const QString name = QStringLiteral("orvix");
    return text.startsWith(name) &&
           (text.size() == name.size() || !text.at(name.size()).isLetter());
}

} // namespace

// Outside any namespace: the resource initialiser is a global function.
static void initLanguageResources()
{
    // The strings files live in the static library: make sure the linker keeps them.
    static const bool done = [] {
        Q_INIT_RESOURCE(languages);
        return true;
    }();
    Q_UNUSED(done);
}

QString Translate(const QString &english)
{
    QString result = english;
    {
        QReadLocker locker(&state().lock);
        const QString key = english.toLower();
        const auto it = state().table.constFind(key);
        if (it != state().table.constEnd()) {
            result = *it;
        } else if (!key.isEmpty()) {
            QMutexLocker missed(&state().missesLock);
            state().misses.insert(key);
        }
    }
    // The text's first letter follows the key's, but the program's name keeps its own spelling.
    if (!english.isEmpty() && !result.isEmpty() && !startsWithProgramName(result)) {
        const QChar first = english.front();
        result[0] =
            (first >= u'a' && first <= u'z') ? asciiLower(result[0]) : asciiUpper(result[0]);
    }
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n\r"), Qt::CaseInsensitive);
    return result;
}

const QList<LanguageEntry> &languages()
{
    static const QList<LanguageEntry> list{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("sv"), QStringLiteral("Svenska")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
    };
    return list;
}

QHash<QString, QString> parseStringsFile(const QByteArray &data)
{
    // Read at every start: the lines are views of the text, not copies.
    static const QString separator = QStringLiteral("\" = \"");
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = QString::fromUtf8(bytes);
    QHash<QString, QString> table;
    table.reserve(text.size() / 40); // about the length of a line
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype at = line.indexOf(separator);
        if (at < 2)
            continue; // no separator, or no key before it
        QString key = line.sliced(1, at - 1).toString().toLower();
        QStringView value = line.sliced(at + separator.size());
        value.chop(qMin<qsizetype>(2, value.size())); // closing quote and semicolon
        if (value.isEmpty())
            table.remove(key);
        else
            table.insert(std::move(key), value.toString());
    }
    return table;
}

QString TranslateInto(const QString &code, const QString &english)
{
    {
        // The language in use is read already.
        QReadLocker locker(&state().lock);
        if (!state().loaded.isEmpty() && state().loaded == code.toLower())
            return state().table.value(english.toLower(), english);
    }
    initLanguageResources();
    QFile file(QStringLiteral(":/languages/LS") + code.toLower());
    if (!file.open(QIODevice::ReadOnly))
        return english;
    return parseStringsFile(file.readAll()).value(english.toLower(), english);
}

bool LoadLanguage(const QString &code)
{
    {
        // The language in use again (the platform's, then the settings' at start): its table
        // stands and nothing shown changes.
        QReadLocker locker(&state().lock);
        if (!state().table.isEmpty() && state().loaded == code.toLower())
            return true;
    }
    initLanguageResources();
    QFile file(QStringLiteral(":/languages/LS") + code.toLower());
    const bool found = file.open(QIODevice::ReadOnly);
    QHash<QString, QString> table;
    if (found)
        table = parseStringsFile(file.readAll());
    {
        QWriteLocker locker(&state().lock);
        state().table = std::move(table);
        // The same table again misses the same keys.
        if (state().loaded != code.toLower()) {
            state().loaded = code.toLower();
            QMutexLocker missed(&state().missesLock);
            state().misses.clear();
        }
    }
    if (found)
        installTranslateHook();
    // Widgets that keep translated texts (the start screen among them) take the new language
    // at once, not at the next start.
    if (QCoreApplication *app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::LanguageChange));
    return found;
}

QSet<QString> untranslatedLookups()
{
    QMutexLocker missed(&state().missesLock);
    return state().misses;
}

QString languageCodeOf(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(language);
}

QLocale localeOfLanguage(const QString &code, const QLocale &system)
{
    QLocale locale = languageCodeOf(system) == code ? system : QLocale(code);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

static void useLanguage(const QString &code, const QLocale &system)
{
    {
        QWriteLocker locker(&state().lock);
        state().current = code;
    }
    // Numbers and dates that the program leaves to the platform follow the language too,
    // also in the widgets made before (a calendar's month and day names): the application
    // hands them the new default locale.
    QLocale::setDefault(localeOfLanguage(code, system));
    if (QCoreApplication *app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::LocaleChange));
}

QString DetectLanguage(const QLocale &locale)
{
    const QString code = languageCodeOf(locale);
    if (!LoadLanguage(code))
        LoadLanguage(QStringLiteral("en"));
    useLanguage(code, locale);
    return code;
}

QString currentLanguage()
{
    QReadLocker locker(&state().lock);
    return state().current;
}

QString loadedLanguage()
{
    QReadLocker locker(&state().lock);
    return state().table.isEmpty() ? QString() : state().loaded;
}

void setCurrentLanguage(const QString &code)
{
    useLanguage(code, QLocale::system());
}
