#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

struct ManifestEntry;

// The pictures that a first start shows at their natural size (the start screen's logo and its
// tagline in every language, the introduction's pictures, the connection status icons), drawn by
// the build with the program's own drawing code (tools/pictures) and built into the program, so
// that a first start shows them without drawing them. The program's build links them; a program
// without them (the tests) draws them as before.
namespace DrawnPictures {

// Whether the build draws the manifest's picture at its natural size into the program.
bool drawnByBuild(const ManifestEntry &entry);

// The pictures the build draws, by name, each at its natural size.
QList<const ManifestEntry *> drawnByBuild();

// The picture as the drawing code draws it now, at its natural size: what the build holds.
QImage draw(const ManifestEntry &entry);

// The resource that holds the pixels of name at size.
QString resourceOf(const QString &name, QSize size);

// The picture the build drew of name at size; null where the program holds none.
QImage builtIn(const QString &name, QSize size);

// Hands the memory pages of a picture builtIn() gave back to the system once nothing shows it
// any longer: they stay in the program's file and are read from it again if the picture shows
// again. Pictures of other pixels are left alone.
void handBackPages(const QImage &picture);

} // namespace DrawnPictures
