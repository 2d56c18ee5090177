#include "widgets/DrawnPictures.h"

#include "widgets/BuiltinImages.h"
#include "widgets/ResourceManifest.h"

#include <QResource>
#include <cstring>
#include <map>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The program's pixels that builtIn() handed out (start, bytes), to hand back their pages: the
// resources themselves are not asked, which would read their first pages into memory.
std::map<const char *, qsizetype> &givenOut()
{
    static std::map<const char *, qsizetype> pixels;
    return pixels;
}

} // namespace

namespace DrawnPictures {

bool drawnByBuild(const ManifestEntry &entry)
{
    return entry.size.isValid() &&
           (entry.source == QLatin1String("paint:logo") ||
            entry.source.startsWith(QLatin1String("paint:tagline:")) ||
            entry.usedBy == QLatin1String("introduction pages") ||
            entry.usedBy.startsWith(QLatin1String("connection status icon")));
}

QList<const ManifestEntry *> drawnByBuild()
{
    QList<const ManifestEntry *> drawn;
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        if (drawnByBuild(entry))
            drawn.append(&entry);
    }
    return drawn;
}

QImage draw(const ManifestEntry &entry)
{
    return BuiltinImages::drawEntry(entry, entry.size)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString resourceOf(const QString &name, QSize size)
{
    return QStringLiteral(":/drawn/%1@%2x%3")
        .arg(name.toLower())
        .arg(size.width())
        .arg(size.height());
}

QImage builtIn(const QString &name, QSize size)
{
    if (!size.isValid() || size.isEmpty())
        return {};
    const QResource pixels(resourceOf(name, size));
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != bytes)
        return {};
    // The pixels stay where the program holds them; a picture that is changed copies them.
    if (reinterpret_cast<quintptr>(pixels.data()) % alignof(QRgb) != 0) {
        QImage copy(size, QImage::Format_ARGB32_Premultiplied);
        memcpy(copy.bits(), pixels.data(), size_t(bytes));
        return copy;
    }
    givenOut().emplace(reinterpret_cast<const char *>(pixels.data()), bytes);
    return QImage(pixels.data(), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

void handBackPages(const QImage &picture)
{
    const auto *first = reinterpret_cast<const char *>(picture.constBits());
    auto held = givenOut().upper_bound(first);
    if (!first || held == givenOut().begin())
        return;
    --held;
    if (first >= held->first + held->second)
        return;
    // The pixels are never written, so a page dropped here is read again from the program's
    // file when it is next used. Only the pages wholly inside the picture go.
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr from = (quintptr(held->first) + page - 1) / page * page;
    const quintptr to = quintptr(held->first + held->second) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}

} // namespace DrawnPictures
