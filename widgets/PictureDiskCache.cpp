#include "widgets/PictureDiskCache.h"

#include "widgets/PaintedPictures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>
#include <dlfcn.h>

namespace {

constexpr char magic[8] = {'O', 'R', 'V', 'X', 'P', 'I', 'C', '1'};
constexpr int headerBytes = 16; // magic, width and height (little-endian 32 bits)
constexpr qint64 keptPixels = 64 * 1024;
constexpr int staleDays = 7;

// The file that holds the drawing code, by its place, size and time: a new build changes it.
QString buildOfPictures()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&paintedPicture), &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo code(QString::fromLocal8Bit(info.dli_fname));
    const QByteArray facts = code.absoluteFilePath().toUtf8() + '|' +
                             QByteArray::number(code.size()) + '|' +
                             QByteArray::number(code.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(
        QCryptographicHash::hash(facts, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

PictureDiskCache::PictureDiskCache(QString folder, QString build)
    : m_folder(std::move(folder))
    , m_build(std::move(build))
{}

const PictureDiskCache *PictureDiskCache::program()
{
    static const std::unique_ptr<PictureDiskCache> cache =
        []() -> std::unique_ptr<PictureDiskCache> {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        const QString build = buildOfPictures();
        if (base.isEmpty() || build.isEmpty())
            return nullptr;
        return std::make_unique<PictureDiskCache>(base + QStringLiteral("/orvix/pictures"), build);
    }();
    return cache.get();
}

bool PictureDiskCache::keeps(const QString &source, QSize size)
{
    return source.startsWith(QLatin1String("paint:")) && size.isValid() &&
           qint64(size.width()) * size.height() >= keptPixels;
}

QString PictureDiskCache::fileOf(const QString &name, QSize size) const
{
    const QByteArray key = name.toLower().toUtf8() + '@' + QByteArray::number(size.width()) + 'x' +
                           QByteArray::number(size.height());
    return m_folder + QLatin1Char('/') + m_build + QLatin1Char('-') +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

QImage PictureDiskCache::read(const QString &name, QSize size) const
{
    if (!size.isValid() || size.isEmpty())
        return {};
    QFile file(fileOf(name, size));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    char header[headerBytes];
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const qint64 pixelBytes = image.sizeInBytes();
    if (file.size() != headerBytes + pixelBytes || file.read(header, headerBytes) != headerBytes ||
        memcmp(header, magic, sizeof magic) != 0 ||
        qFromLittleEndian<qint32>(header + 8) != size.width() ||
        qFromLittleEndian<qint32>(header + 12) != size.height() ||
        file.read(reinterpret_cast<char *>(image.bits()), pixelBytes) != pixelBytes)
        return {};
    return image;
}

void PictureDiskCache::write(const QString &name, const QImage &image) const
{
    if (image.isNull() || !QDir().mkpath(m_folder))
        return;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    char header[headerBytes];
    memcpy(header, magic, sizeof magic);
    qToLittleEndian<qint32>(pixels.width(), header + 8);
    qToLittleEndian<qint32>(pixels.height(), header + 12);
    QSaveFile file(fileOf(name, pixels.size()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(header, headerBytes);
    file.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes());
    if (file.commit())
        dropOtherBuilds();
}

void PictureDiskCache::dropOtherBuilds() const
{
    const QDateTime stale = QDateTime::currentDateTime().addDays(-staleDays);
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (!file.fileName().startsWith(m_build) && file.lastModified() < stale)
            QFile::remove(file.absoluteFilePath());
    }
}
