#include "widgets/BuiltinFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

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

QHash<QString, QString> readGlyphTable()
{
    QHash<QString, QString> glyphs;
    QFile file(iconStyleSheet);
    if (!file.open(QIODevice::ReadOnly))
        return glyphs;
    static const QRegularExpression rule(
        QStringLiteral(R"re(\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9A-Fa-f]+)")re"));
    const QString css = QString::fromUtf8(file.readAll());
    for (auto it = rule.globalMatch(css); it.hasNext();) {
        const auto match = it.next();
        const char32_t code = match.captured(2).toUInt(nullptr, 16);
        glyphs.insert(match.captured(1), QString::fromUcs4(&code, 1));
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
