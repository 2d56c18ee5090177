// Draws every icon and named picture onto contact sheets, so that they can be
// looked at together: set ORVIX_RESOURCE_SHEETS to a folder and the sheets are
// written there as PNG files, with the large pictures (floor plans, textures)
// beside them at their natural size.
#include "widgets/BuiltinFonts.h"
#include "widgets/BuiltinImages.h"
#include "widgets/ResourceManifest.h"

#include <QDir>
#include <QMovie>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Icons and pictures as the program asks for them; animations by their middle frame.
QImage drawn(const ManifestEntry &entry, int side)
{
    // The number is cut from the name, so "IM007" asks for icon 7.
    if (entry.kind == QLatin1String("icon"))
        return BuiltinImages::builtinIcon(entry.name.mid(2).toInt(), side);
    if (entry.kind == QLatin1String("picture"))
        return BuiltinImages::namedPicture(entry.name, QSize(side, side));
    QMovie movie(BuiltinImages::animationFile(entry.name));
    // The first jump loads frame 0, hence the <=: with 8 frames there are five jumps, which end on
    // frame 4.
    for (int frame = 0; frame <= movie.frameCount() / 2; ++frame)
        movie.jumpToNextFrame();
    return movie.currentImage().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Lays the entries out in rows of 16, each drawn in a square cell with its name beneath. At cell
// 40 and scale 1.5 a side is 60 pixels and a label 18, so cells repeat every 68 pixels across and
// 88 down.
QImage sheet(const QList<const ManifestEntry *> &entries, int cell, qreal scale,
             const QColor &ground)
{
    const int side = qRound(cell * scale);
    const int labelHeight = qRound(12 * scale);
    const int columns = 16;
    // Rounds up, so 17 entries take two rows. Without entries there are no rows and the image is
    // null, which the test asserts against.
    const int rows = (int(entries.size()) + columns - 1) / columns;
    QImage image(columns * (side + 8), rows * (side + labelHeight + 10), QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    QFont font(BuiltinFonts::classicFamily());
    font.setPixelSize(qRound(9 * scale));
    painter.setFont(font);
    painter.setPen(ground.lightness() > 128 ? Qt::black : Qt::white);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ManifestEntry &entry = *entries[i];
        const QRect box(int(i % columns) * (side + 8) + 4,
                        int(i / columns) * (side + labelHeight + 10) + 4, side, side);
        const QImage picture = drawn(entry, side);
        // Centred, because a picture that keeps its aspect ratio may not fill the square.
        painter.drawImage(box.topLeft() +
                              QPoint((side - picture.width()) / 2, (side - picture.height()) / 2),
                          picture);
        painter.drawText(QRect(box.left() - 4, box.bottom() + 2, side + 8, labelHeight),
                         Qt::AlignCenter, entry.name);
    }
    return image;
}

QList<const ManifestEntry *> entriesOfKind(const QStringList &kinds)
{
    // Holds addresses, not copies, so the manifest's list must outlive the result.
    QList<const ManifestEntry *> result;
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries())
        if (kinds.contains(entry.kind))
            result.append(&entry);
    return result;
}

} // namespace

TEST(ResourceSheets, IconsAndPicturesFitOnSheets)
{
    const QString folder = qEnvironmentVariable("ORVIX_RESOURCE_SHEETS");
    const struct
    {
        const char *file;
        QStringList kinds;
        int cell;
        qreal scale;
        QColor ground;
    } sheets[] = {{"icons-1.0.png", {QStringLiteral("icon")}, 40, 1.0, QColor(0x2a, 0x2d, 0x34)},
                  {"icons-1.5.png", {QStringLiteral("icon")}, 40, 1.5, QColor(0x2a, 0x2d, 0x34)},
                  {"pictures-1.0.png",
                   {QStringLiteral("picture"), QStringLiteral("animation")},
                   64,
                   1.0,
                   QColor(0x5f, 0x64, 0x80)}};
    for (const auto &s : sheets) {
        // Drawn even when no folder is set, so an ordinary run still exercises the drawing and
        // only the saving is left out.
        const QImage image = sheet(entriesOfKind(s.kinds), s.cell, s.scale, s.ground);
        ASSERT_FALSE(image.isNull());
        if (!folder.isEmpty()) {
            // Saving does not create the folder, so a path that does not exist fails here.
            EXPECT_TRUE(image.save(QDir(folder).filePath(QLatin1String(s.file))));
        }
    }
    if (folder.isEmpty())
        return;
    for (const ManifestEntry *entry : entriesOfKind({QStringLiteral("picture")})) {
        // Both sides must reach 200 pixels: 512x512 is written, 600x150 is not. An entry without a
        // valid size has -1 for both and is skipped too.
        if (entry->size.width() < 200 || entry->size.height() < 200)
            continue;
        EXPECT_TRUE(BuiltinImages::namedPicture(entry->name)
                        .save(QDir(folder).filePath(entry->name + QLatin1String(".png"))));
    }
}
