#include "widgets/DrawnPictures.h"

#include "widgets/BuiltinImages.h"
#include "widgets/ResourceManifest.h"

#include <QResource>
#include <cstring>

namespace DrawnPictures {

bool drawnByBuild(const ManifestEntry &entry)
{
    return entry.size.isValid() && (entry.source == QLatin1String("paint:logo") ||
                                    entry.source.startsWith(QLatin1String("paint:tagline:")) ||
                                    entry.usedBy == QLatin1String("introduction pages"));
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
    return QImage(pixels.data(), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

} // namespace DrawnPictures
