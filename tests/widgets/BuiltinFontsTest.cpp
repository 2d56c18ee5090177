#include "widgets/BuiltinFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

TEST(BuiltinFonts, FamiliesAreAvailable)
{
    for (const QString &family : {BuiltinFonts::displayFamily(), BuiltinFonts::classicFamily(),
                                  BuiltinFonts::iconFamily()}) {
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    }
}

TEST(BuiltinFonts, IconGlyphsAreLookedUpByName)
{
    EXPECT_EQ(BuiltinFonts::iconGlyph(QStringLiteral("lightbulb")).size(), 1);
    EXPECT_NE(BuiltinFonts::iconGlyph(QStringLiteral("lightbulb")),
              BuiltinFonts::iconGlyph(QStringLiteral("lightbulb-outline")));
    EXPECT_TRUE(BuiltinFonts::iconGlyph(QStringLiteral("no-such-glyph")).isEmpty());
    // The style sheet's first and last rules, and one between.
    EXPECT_EQ(BuiltinFonts::iconGlyph(QStringLiteral("access-point")), QString(QChar(0xF002)));
    EXPECT_EQ(BuiltinFonts::iconGlyph(QStringLiteral("zip-box")), QString(QChar(0xF5C4)));
    EXPECT_EQ(BuiltinFonts::iconGlyph(QStringLiteral("lightbulb")), QString(QChar(0xF335)));
}

// Each name's glyph is the one its rule in the icon font's style sheet gives, as a reading of
// every rule by a regular expression finds them (the last rule of a name counts): every 10th
// name of the sheet, a name that begins longer ones among them.
TEST(BuiltinFonts, IconGlyphsMatchTheirRulesInTheStyleSheet)
{
    QFile file(
        QStringLiteral("/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString css = QString::fromLatin1(file.readAll());
    const QRegularExpression rule(
        QStringLiteral(R"re(\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9a-fA-F]+)")re"));
    QMap<QString, QString> expected;
    for (const QRegularExpressionMatch &match : rule.globalMatch(css)) {
        const char32_t code = match.captured(2).toUInt(nullptr, 16);
        expected.insert(match.captured(1), QString::fromUcs4(&code, 1));
    }
    ASSERT_GT(expected.size(), 1000);
    int checked = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it, ++checked) {
        if (checked % 10 == 0)
            EXPECT_EQ(BuiltinFonts::iconGlyph(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(BuiltinFonts::iconGlyph(QStringLiteral("account")), expected.value("account"));
    EXPECT_TRUE(BuiltinFonts::iconGlyph(QStringLiteral("lightbulb:before")).isEmpty());
    EXPECT_TRUE(BuiltinFonts::iconGlyph(QString()).isEmpty());
}
