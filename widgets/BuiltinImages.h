#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The pictures built into the program: the numbered icons "IM001" to "IM486"
// and the named pictures of the manifest (resources/images/manifest.tsv). They
// are drawn at first use at the size asked for and kept in a small cache.
// A file "<name>.png" in bundleImagesFolder() replaces the built-in picture of
// that name, so a user can swap any picture without rebuilding. Main thread only.
struct ManifestEntry;

namespace BuiltinImages {

// Side of an icon when the caller has no size of its own.
constexpr int defaultIconSize = 96;

// Icon number 1 to 998 at size × size pixels, white on transparent; a null
// image for numbers without an icon (91, 93 to 100, above 486 unless a bundle
// file gives one).
QImage builtinIcon(int number, int size = defaultIconSize);

// The picture of that name (matched without regard to case; "IM007" is icon 7),
// fitted into size with its aspect kept, or at its natural size when size is
// invalid. A null image for unknown names and for names that could leave the
// image folder ("/", "\\", "..").
QImage namedPicture(const QString &name, QSize size = QSize());

// namedPicture(name, size) where it is ready (kept or drawn before); where it would have to be
// drawn and its painter can (the start screen's landscapes), drawn only within part, the rest
// not the picture's, and kept nowhere: for a window's first picture, which shows only that
// part. The whole picture follows from namedPicture.
QImage namedPicturePart(const QString &name, QSize size, const QRect &part);

// The manifest's picture or icon drawn at size, as the image store draws it when it has none
// ready; null for what it cannot draw.
QImage drawEntry(const ManifestEntry &entry, QSize size);

// Forgets the large pictures only the cache holds any longer (kept at least largePictureBytes;
// those the build drew hand back their pages): their last user went, as a view tree does with
// its pages and the start screen with its landscape. Asked for again, they come back from the
// picture cache on disk, or the build's pixels, or are drawn anew; the small ones (icons) stay.
constexpr qsizetype largePictureBytes = 256 * 1024;
void forgetUnusedLargePictures();

// The file of an animation by its file name ("ocpp07.gif"), for a movie player:
// the file of that name in bundleImagesFolder() when there is one, else the
// built-in one, which lies in the resources folder's "Images" where views look
// for bundle pictures; empty for unknown or unsafe names.
QString animationFile(const QString &name);

// The folder whose pictures replace built-in ones: "Images" beside the
// executable unless the program (or a test) names another.
QString bundleImagesFolder();
void setBundleImagesFolder(const QString &folder);

} // namespace BuiltinImages
