#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Pictures of the manifest that are painted in code rather than stored: the
// source "paint:<painter>[:<argument>...]" names the painter and its arguments
// ("texture:linen4", "blinds:2:5", "weather:10d:dark", "season:winter"). A null image for an
// unknown painter or bad arguments.
QImage paintedPicture(const QString &painter, QSize size);
// The same drawn only within part where the painter can (the season landscapes): pixels
// outside it are not those of the picture. Other painters draw the whole.
QImage paintedPicturePart(const QString &painter, QSize size, const QRect &part);
// Writes a period's letter in white on a calendar sheet ("paint:period"): the letter is the
// user's language's, so it is not part of the cached picture.
void writePeriodLetter(QImage &sheet, const QString &letter);

// The painters behind paintedPicture, one family per source file.
namespace painted {
QImage texture(const QString &name, QSize size);
QImage weather(const QStringList &args, QSize size);
QImage blinds(int family, int level, QSize size);
// "spring", "summer", "autumn" or "winter"; with a part, only the pixels within it are drawn
// (as the whole picture has them), the rest is an opaque plain colour.
QImage season(const QString &name, QSize size, const QRect &part = QRect());
// The start screen's tagline in that language ("nl"; any other: English).
QImage tagline(const QString &language, QSize size);
// The tagline's font for that text: a third of the picture's height, smaller where the line
// would not fit its width.
QFont taglineFont(const QString &text, QSize size);
} // namespace painted
