#include "widgets/BuiltinFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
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
