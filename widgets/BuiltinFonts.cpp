#include "widgets/BuiltinFonts.h"

#include <QByteArrayView>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <cctype>

namespace {

const QString interFolder = QStringLiteral("/usr/share/fonts/opentype/inter/");
const QString liberationFolder = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
const QString iconFontFile = QStringLiteral(
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf");
const QString iconStyleSheet =
    QStringLiteral("/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css");

// Registers the files and returns the family they declare, or the fallback
// name (which fontconfig may still resolve) when none loads.
QString registerFamily(const QString &folder, const QStringList &files, const QString &fallback)
{
    QString family;
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(folder + file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family.isEmpty() ? fallback : family;
}

// The family as the system's font configuration lists it (its package installs it there), else
// as registered from the files: registering the files again would read every one of them, a
// noticeable share of a start. The list is looked up by name: asking the font configuration
// to resolve the name as an alias first costs a few per cent of a start and finds no more.
QString installedFamily(const QString &folder, const QStringList &files, const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive)
               ? family
               : registerFamily(folder, files, family);
}

// Reads "TEXT" at at (after any white space) and moves past it.
bool take(QByteArrayView css, qsizetype &at, QByteArrayView text)
{
    while (at < css.size() && QChar::isSpace(uchar(css[at])))
        ++at;
    if (!css.sliced(at).startsWith(text))
        return false;
    at += text.size();
    return true;
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// The icon font's style sheet, read once.
QByteArrayView iconStyleSheetText()
{
    static const QByteArray text = [] {
        QFile file(iconStyleSheet);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return text;
}

// The glyph of the last rule ".mdi-NAME:before { content: "\HEX"; }" of the style sheet, read
// by hand where the name is asked for: reading all of its 7,000 rules took a noticeable share of
// the start, which shows a few icons.
QString findGlyph(QByteArrayView css, const QString &name)
{
    const QByteArray selector = ".mdi-" + name.toLatin1();
    const auto isHex = [](char c) { return std::isxdigit(uchar(c)) != 0; };
    for (qsizetype rule = css.lastIndexOf(selector); rule >= 0;
         rule = rule > 0 ? css.lastIndexOf(selector, rule - 1) : -1) {
        qsizetype at = rule + selector.size();
        if ((at < css.size() && isNameChar(css[at])) || !take(css, at, ":before") ||
            !take(css, at, "{") || !take(css, at, "content:") || !take(css, at, "\"\\"))
            continue;
        const qsizetype codeStart = at;
        while (at < css.size() && isHex(css[at]))
            ++at;
        if (at == codeStart || at >= css.size() || css[at] != '"')
            continue;
        const char32_t code = css.sliced(codeStart, at - codeStart).toUInt(nullptr, 16);
        return QString::fromUcs4(&code, 1);
    }
    return {};
}

} // namespace

namespace BuiltinFonts {

QString displayFamily()
{
    static const QString family =
        installedFamily(interFolder,
                        {QStringLiteral("Inter-Light.otf"), QStringLiteral("Inter-Regular.otf"),
                         QStringLiteral("Inter-Medium.otf"), QStringLiteral("Inter-SemiBold.otf"),
                         QStringLiteral("Inter-Bold.otf")},
                        QStringLiteral("Inter"));
    return family;
}

QString classicFamily()
{
    static const QString family = installedFamily(liberationFolder,
                                                  {QStringLiteral("LiberationSans-Regular.ttf"),
                                                   QStringLiteral("LiberationSans-Bold.ttf"),
                                                   QStringLiteral("LiberationSans-Italic.ttf"),
                                                   QStringLiteral("LiberationSans-BoldItalic.ttf")},
                                                  QStringLiteral("Liberation Sans"));
    return family;
}

QString iconFamily()
{
    // Registered even where the system lists it: there the system's web-font file comes
    // first, which costs several times as much to open as the TrueType one.
    static const QString family =
        registerFamily(QString(), {iconFontFile}, QStringLiteral("Material Design Icons"));
    return family;
}

QStringList iconFontFiles()
{
    return {iconFontFile, iconStyleSheet};
}

QString iconGlyph(const QString &name)
{
    if (name.isEmpty() || !std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() < 0x80 && isNameChar(char(c.unicode()));
        }))
        return {};
    static QMutex lock;
    static QHash<QString, QString> found;
    const QMutexLocker locker(&lock);
    const auto known = found.constFind(name);
    if (known != found.cend())
        return *known;
    return *found.insert(name, findGlyph(iconStyleSheetText(), name));
}

} // namespace BuiltinFonts
