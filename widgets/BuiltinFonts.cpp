#include "widgets/BuiltinFonts.h"

#include <QByteArrayView>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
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

// The rules ".mdi-NAME:before { content: "\HEX"; }" of the icon font's style sheet, read by
// hand: a regular expression over its 80 kB took a noticeable share of the start.
QHash<QString, QString> readGlyphTable()
{
    QHash<QString, QString> glyphs;
    QFile file(iconStyleSheet);
    if (!file.open(QIODevice::ReadOnly))
        return glyphs;
    const QByteArray bytes = file.readAll();
    const QByteArrayView css(bytes);
    const auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    };
    const auto isHex = [](char c) { return std::isxdigit(uchar(c)) != 0; };
    constexpr QByteArrayView prefix(".mdi-");
    for (qsizetype rule = css.indexOf(prefix); rule >= 0; rule = css.indexOf(prefix, rule + 1)) {
        qsizetype at = rule + prefix.size();
        const qsizetype nameStart = at;
        while (at < css.size() && isNameChar(css[at]))
            ++at;
        const QByteArrayView name = css.sliced(nameStart, at - nameStart);
        if (name.isEmpty() || !take(css, at, ":before") || !take(css, at, "{") ||
            !take(css, at, "content:") || !take(css, at, "\"\\"))
            continue;
        const qsizetype codeStart = at;
        while (at < css.size() && isHex(css[at]))
            ++at;
        if (at == codeStart || at >= css.size() || css[at] != '"')
            continue;
        const char32_t code = css.sliced(codeStart, at - codeStart).toUInt(nullptr, 16);
        glyphs.insert(QString::fromLatin1(name), QString::fromUcs4(&code, 1));
    }
    return glyphs;
}

} // namespace

namespace BuiltinFonts {

QString displayFamily()
{
    static const QString family =
        registerFamily(interFolder,
                       {QStringLiteral("Inter-Light.otf"), QStringLiteral("Inter-Regular.otf"),
                        QStringLiteral("Inter-Medium.otf"), QStringLiteral("Inter-SemiBold.otf"),
                        QStringLiteral("Inter-Bold.otf")},
                       QStringLiteral("Inter"));
    return family;
}

QString classicFamily()
{
    static const QString family = registerFamily(liberationFolder,
                                                 {QStringLiteral("LiberationSans-Regular.ttf"),
                                                  QStringLiteral("LiberationSans-Bold.ttf"),
                                                  QStringLiteral("LiberationSans-Italic.ttf"),
                                                  QStringLiteral("LiberationSans-BoldItalic.ttf")},
                                                 QStringLiteral("Liberation Sans"));
    return family;
}

QString iconFamily()
{
    static const QString family =
        registerFamily(QString(), {iconFontFile}, QStringLiteral("Material Design Icons"));
    return family;
}

QString iconGlyph(const QString &name)
{
    static const QHash<QString, QString> glyphs = readGlyphTable();
    return glyphs.value(name);
}

} // namespace BuiltinFonts
