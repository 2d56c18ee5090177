/*
 * Serves pictures by icon number or name at the size asked for. A request first looks for the
 * user's replacement file in the bundle folder, then for the manifest entry; with an entry it
 * tries the memory cache, the pixels drawn by the build and the disk cache, and draws only when
 * none of them has the picture. What was loaded or drawn for an entry goes into the memory cache,
 * so a repeated request for that name and size can end there. The cache and the folder setting are
 * function statics without a lock, hence the main-thread rule.
 */
#include "widgets/BuiltinImages.h"

#include "core/OrvixBase.h"
#include "widgets/DrawnPictures.h"
#include "widgets/GlyphPicture.h"
#include "widgets/PaintedPictures.h"
#include "widgets/PictureDiskCache.h"
#include "widgets/ResourceManifest.h"

#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>

namespace {

// Costs in the cache are counted in kilobytes, so this allows 64 MiB of pixels; beyond that QCache
// drops the least recently used pictures.
constexpr int cacheKilobytes = 64 * 1024;

bool isSafeName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

QString iconName(int number)
{
    return QStringLiteral("IM%1").arg(number, 3, 10, QLatin1Char('0'));
}

// Keeps the aspect, so the result may be smaller than size on one side: 200 x 100 fitted into 96 x
// 96 gives 96 x 48. A null image passes through, and an invalid size leaves the picture at its own
// size.
QImage fitted(const QImage &image, QSize size)
{
    if (image.isNull() || !size.isValid() || image.size() == size)
        return image;
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The user's replacement from the bundle folder, as the image store names it:
// ".png" is added to a name without a dot.
QString bundlePictureFile(const QString &name)
{
    QString file = QDir(BuiltinImages::bundleImagesFolder()).filePath(name);
    if (!name.contains(QLatin1Char('.')))
        file += QLatin1String(".png");
    return file;
}

QImage bundlePicture(const QString &name, QSize size)
{
    const QString file = bundlePictureFile(name);
    if (!QFileInfo::exists(file))
        return {};
    // A file that cannot be decoded gives a null image, which the callers treat like no
    // replacement and go on to the built-in picture.
    return fitted(QImage(file), size);
}

QImage svgPicture(const QString &file, QSize size)
{
    QSvgRenderer renderer(QStringLiteral(":/images/svg/") + file);
    if (!renderer.isValid())
        return {};
    const QSize drawn = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The source reads "how:what", for instance "icon:7". Glyphs and icons are square and take the
// smaller side, so a request for 200 x 100 draws them at 100. An "icon" source goes back through
// builtinIcon and so picks up a user's replacement of that icon.
QImage render(const ManifestEntry &entry, QSize size)
{
    const qsizetype colon = entry.source.indexOf(QLatin1Char(':'));
    const QString how = entry.source.left(colon);
    const QString what = entry.source.mid(colon + 1);
    if (how == QLatin1String("mdi"))
        return glyphPicture(what, qMin(size.width(), size.height()));
    if (how == QLatin1String("svg"))
        return svgPicture(what, size);
    if (how == QLatin1String("paint"))
        return paintedPicture(what, size);
    if (how == QLatin1String("icon"))
        return BuiltinImages::builtinIcon(what.toInt(), qMin(size.width(), size.height()));
    return {};
}

QCache<QString, QImage> &memoryCache()
{
    static QCache<QString, QImage> cache(cacheKilobytes);
    return cache;
}

QString memoryKey(const ManifestEntry &entry, QSize size)
{
    return entry.name.toLower() + QStringLiteral("@%1x%2").arg(size.width()).arg(size.height());
}

void remember(const QString &key, const QImage &image)
{
    // A null image is not kept, so a failed picture is tried again at the next request. The cost
    // is at least 1: an 8 x 8 picture of 32-bit pixels has 256 bytes, which would round down to 0
    // kilobytes and count for nothing.
    if (!image.isNull())
        memoryCache().insert(key, new QImage(image),
                             qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

// The picture as the program has it without drawing: drawn earlier in this run, drawn by the
// build, or kept on disk by an earlier start; null when it has to be drawn.
QImage readyPicture(const ManifestEntry &entry, QSize size)
{
    const QString key = memoryKey(entry, size);
    if (const QImage *hit = memoryCache().object(key))
        return *hit;
    QImage ready;
    if (size == entry.size && DrawnPictures::drawnByBuild(entry))
        ready = DrawnPictures::builtIn(entry.name, size);
    if (ready.isNull() && PictureDiskCache::keeps(entry.source, size)) {
        if (const PictureDiskCache *disk = PictureDiskCache::program())
            ready = disk->read(entry.name, size);
    }
    remember(key, ready);
    return ready;
}

QImage cachedPicture(const ManifestEntry &entry, QSize size)
{
    const QImage ready = readyPicture(entry, size);
    if (!ready.isNull())
        return ready;
    const QImage image = render(entry, size);
    const PictureDiskCache *disk =
        PictureDiskCache::keeps(entry.source, size) ? PictureDiskCache::program() : nullptr;
    // writeLater gets only the name and the image, whereas readyPicture asks the disk by the
    // requested size, so an image that came out smaller to keep its aspect is not written.
    if (disk && image.size() == size && image.format() == QImage::Format_ARGB32_Premultiplied) {
        // Handed to the writer once the start is over.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [disk, name = entry.name, image] { disk->writeLater(name, image); });
    }
    remember(memoryKey(entry, size), image);
    return image;
}

// The manifest's picture of that name, where the image store serves it (no user's file
// replaces it); nullptr otherwise.
const ManifestEntry *builtinPicture(const QString &name)
{
    const ManifestEntry *entry = ResourceManifest::builtinEntry(name);
    return entry && entry->kind == QLatin1String("picture") ? entry : nullptr;
}

QString &bundleFolderSetting()
{
    static QString folder;
    return folder;
}

QSize naturalSize(const ManifestEntry &entry)
{
    if (entry.size.isValid())
        return entry.size;
    return QSize(BuiltinImages::defaultIconSize, BuiltinImages::defaultIconSize);
}

} // namespace

namespace BuiltinImages {

QString bundleImagesFolder()
{
    const QString &folder = bundleFolderSetting();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1String("/Images")
                            : folder;
}

// Counts from the next request, as builtinIcon and namedPicture look in this folder before they
// turn to the memory cache. An empty folder brings back the default.
void setBundleImagesFolder(const QString &folder)
{
    bundleFolderSetting() = folder;
}

QImage builtinIcon(int number, int size)
{
    if (number < 1 || number > 998 || size <= 0)
        return {};
    const QString name = iconName(number);
    const QImage replacement = bundlePicture(name, QSize(size, size));
    if (!replacement.isNull())
        return replacement;
    const ManifestEntry *entry = ResourceManifest::builtinEntry(name);
    if (!entry || entry->kind != QLatin1String("icon"))
        return {};
    return cachedPicture(*entry, QSize(size, size));
}

QImage namedPicture(const QString &name, QSize size)
{
    if (!isSafeName(name))
        return {};
    // "IM" and three digits: a numbered icon (read by hand: no regular expression at start).
    const bool numbered =
        name.size() == 5 && name.startsWith(QLatin1String("im"), Qt::CaseInsensitive) &&
        std::all_of(name.cbegin() + 2, name.cend(), [](QChar c) { return c.isDigit(); });
    if (numbered) {
        const int side = size.isValid() ? qMin(size.width(), size.height()) : defaultIconSize;
        return builtinIcon(name.mid(2).toInt(), side);
    }
    const QImage replacement = bundlePicture(name, size);
    if (!replacement.isNull())
        return replacement;
    const ManifestEntry *entry = builtinPicture(name);
    if (!entry)
        return {};
    return cachedPicture(*entry, size.isValid() ? size : naturalSize(*entry));
}

QImage namedPicturePart(const QString &name, QSize size, const QRect &part)
{
    const ManifestEntry *entry =
        isSafeName(name) && size.isValid() ? builtinPicture(name) : nullptr;
    if (!entry || !entry->source.startsWith(QLatin1String("paint:")) ||
        QFileInfo::exists(bundlePictureFile(name)))
        return namedPicture(name, size);
    const QImage ready = readyPicture(*entry, size);
    // The part is returned without being remembered, as the cache would otherwise serve the
    // incomplete picture to later requests for the whole one. 6 is the length of "paint:".
    return ready.isNull() ? paintedPicturePart(entry->source.mid(6), size, part) : ready;
}

QImage drawEntry(const ManifestEntry &entry, QSize size)
{
    return render(entry, size);
}

void forgetUnusedLargePictures()
{
    QCache<QString, QImage> &cache = memoryCache();
    for (const QString &key : cache.keys()) {
        const QImage *picture = cache.object(key);
        // Images handed out share their pixels with the cached one, so a detached picture has no
        // other user. A 256 x 256 picture of 32-bit pixels is exactly at the limit and goes too.
        if (picture->isDetached() && picture->sizeInBytes() >= largePictureBytes) {
            // Has to come before remove, which deletes the image that picture points to.
            DrawnPictures::handBackPages(*picture);
            cache.remove(key);
        }
    }
}

QString animationFile(const QString &name)
{
    if (!isSafeName(name))
        return {};
    const QString file = QDir(bundleImagesFolder()).filePath(name);
    if (QFileInfo::exists(file))
        return file;
    const ManifestEntry *entry = ResourceManifest::builtinEntry(name);
    if (!entry || entry->kind != QLatin1String("animation") ||
        !entry->source.startsWith(QLatin1String("gif:")))
        return {};
    // A source "gif:a.gif" becomes "Images/a.gif" in the resources folder; whether that file
    // exists is not checked here.
    return GetResourcesFolder() + QLatin1String("Images/") + entry->source.mid(4);
}

} // namespace BuiltinImages
