#pragma once

#include <QString>
#include <QStringList>

// The fonts the program ships with, all from Debian packages:
// - Inter (fonts-inter) stands in for the display font of design one,
// - Liberation Sans (fonts-liberation2) stands in for Arial in the classic style,
// - Material Design Icons (fonts-materialdesignicons-webfont) draws the numbered
//   icons and many symbol pictures.
// The font files are registered with the application on first use, so the
// families work even where fontconfig does not know them.
namespace BuiltinFonts {

QString displayFamily();
QString classicFamily();
QString iconFamily();

// The glyph of the icon font with that name ("lightbulb-outline"), read from the
// font package's style sheet; empty when the font has no glyph of that name.
QString iconGlyph(const QString &name);
// The files the glyphs are drawn from: the icon font and its style sheet.
QStringList iconFontFiles();

} // namespace BuiltinFonts
