#include "widgets/PictureDiskCache.h"

#include "core/ProgramClock.h"

#include "widgets/BuiltinFonts.h"
#include "widgets/PaintedPictures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtEndian>
#include <dlfcn.h>
#include <map>

namespace {

constexpr char magic[8] = {'O', 'R', 'V', 'X', 'P', 'I', 'C', '1'};
constexpr int headerBytes = 16; // magic, width and height (little-endian 32 bits)
constexpr qint64 keptPixels = 64 * 1024;
constexpr int staleDays = 7;

// The file that holds the drawing code.
QString drawingCodeFile()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&paintedPicture), &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

// Facts of a file that change when it is replaced: its place, size and time.
QByteArray factsOf(const QString &file)
{
    const QFileInfo info(file);
    const QByteArray place = info.absoluteFilePath().toUtf8();
    if (!info.exists())
        return place + "|missing";
    return place + '|' + QByteArray::number(info.size()) + '|' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

PictureDiskCache::PictureDiskCache(QString folder, QString build)
    : m_folder(std::move(folder))
    , m_build(std::move(build))
{}

PictureDiskCache::~PictureDiskCache() = default;

const PictureDiskCache *PictureDiskCache::program()
{
    static const QString build = [] {
        const QStringList drawnFrom = programFiles();
        return drawnFrom.isEmpty() ? QString() : buildOf(drawnFrom);
    }();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || build.isEmpty())
        return nullptr;
    // One cache for each cache folder, kept to the end (stores queued on it still run): the
    // program's folder stays the same, a test's follows the home it gives the program.
    static QMutex guard;
    static std::map<QString, std::unique_ptr<PictureDiskCache>> caches;
    const QMutexLocker locker(&guard);
    std::unique_ptr<PictureDiskCache> &cache = caches[base];
    if (!cache)
        cache = std::make_unique<PictureDiskCache>(base + QStringLiteral("/orvix/pictures"), build);
    return cache.get();
}

QStringList PictureDiskCache::programFiles()
{
    const QString code = drawingCodeFile();
    if (code.isEmpty())
        return {};
    return QStringList{code} + BuiltinFonts::iconFontFiles();
}

QString PictureDiskCache::buildOf(const QStringList &files)
{
    QByteArray facts;
    for (const QString &file : files)
        facts += factsOf(file) + '\n';
    return QString::fromLatin1(
        QCryptographicHash::hash(facts, QCryptographicHash::Sha1).toHex().left(16));
}

bool PictureDiskCache::keeps(const QString &source, QSize size)
{
    if (!size.isValid() || size.isEmpty())
        return false;
    // A glyph costs its font's first use; a painted picture only where it is large.
    return source.startsWith(QLatin1String("mdi:")) ||
           (source.startsWith(QLatin1String("paint:")) &&
            qint64(size.width()) * size.height() >= keptPixels);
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
    // Only a plain file of the right length is opened: a pipe in its place would hold the start,
    // and the picture is made only for a file that can fill it.
    const QString path = fileOf(name, size);
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    if (const QFileInfo info(path);
        !info.isFile() || info.isSymLink() || info.size() != headerBytes + pixelBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    char header[headerBytes];
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.sizeInBytes() != pixelBytes || file.size() != headerBytes + pixelBytes ||
        file.read(header, headerBytes) != headerBytes || memcmp(header, magic, sizeof magic) != 0 ||
        qFromLittleEndian<qint32>(header + 8) != size.width() ||
        qFromLittleEndian<qint32>(header + 12) != size.height() ||
        file.read(reinterpret_cast<char *>(image.bits()), pixelBytes) != pixelBytes)
        return {};
    return image;
}

void PictureDiskCache::write(const QString &name, const QImage &image) const
{
    store(name, image, programClock().now());
}

void PictureDiskCache::store(const QString &name, const QImage &image, const QDateTime &now) const
{
    if (image.isNull() || !QDir().mkpath(m_folder))
        return;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    char header[headerBytes];
    memcpy(header, magic, sizeof magic);
    qToLittleEndian<qint32>(pixels.width(), header + 8);
    qToLittleEndian<qint32>(pixels.height(), header + 12);
    // A saved file replaces a link in its place instead of writing where the link leads.
    const QString path = fileOf(name, pixels.size());
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(header, headerBytes);
    file.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes());
    if (file.commit() && !m_othersDropped) {
        m_othersDropped = true;
        dropOtherBuilds(now);
    }
}

void PictureDiskCache::writeLater(const QString &name, const QImage &image) const
{
    if (!m_writer) {
        m_writer = std::make_unique<QThreadPool>();
        m_writer->setObjectName(QStringLiteral("picture cache writer"));
        m_writer->setMaxThreadCount(1);
    }
    // The time is read here: the writer's thread reads no clock.
    m_writer->start([this, name, image, now = programClock().now()] { store(name, image, now); });
}

void PictureDiskCache::dropOtherBuilds(const QDateTime &now) const
{
    const QDateTime stale = now.addDays(-staleDays);
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (!file.fileName().startsWith(m_build) && file.lastModified() < stale)
            QFile::remove(file.absoluteFilePath());
    }
}
