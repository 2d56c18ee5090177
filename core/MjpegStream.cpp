/*
 * Reads camera pictures from an open transport. The reply's media type selects the mode: a stream
 * is read part by part through MjpegPartReader, a single picture directly through
 * readMjpegPicture, which the part reader also uses for its bytes. Decoding is a separate step
 * that takes the image type found on the way. Nothing is kept between parts except the position in
 * the transport.
 */
#include "core/MjpegStream.h"
#include "core/NumberRoutines.h"
#include "core/SecureTransport.h"

namespace {

constexpr qsizetype maxLineLength = 16384;
constexpr qsizetype readChunk = 64 * 1024;

// The media type of a header line's value: trimmed and cut before its first ";".
QString mediaTypeOf(const QByteArray &value)
{
    return QString::fromLatin1(value).section(QLatin1Char(';'), 0, 0).trimmed();
}

} // namespace

MjpegReplyKind mjpegReplyKind(const QString &mediaType)
{
    using Mode = MjpegReplyKind::Mode;
    static const struct
    {
        const char *mediaType;
        MjpegReplyKind kind;
    } table[] = {
        {"multipart/x-mixed-replace", {Mode::Stream, MjpegImageType::None}},
        {"image/jpeg", {Mode::SinglePicture, MjpegImageType::Jpeg}},
        {"image/jpg", {Mode::SinglePicture, MjpegImageType::Jpeg}},
        {"image/png", {Mode::SinglePicture, MjpegImageType::Png}},
        {"image/bmp", {Mode::SinglePicture, MjpegImageType::Bmp}},
        {"image/gif", {Mode::SinglePicture, MjpegImageType::Gif}},
    };
    for (const auto &row : table) {
        if (mediaType == QLatin1String(row.mediaType))
            return row.kind;
    }
    // An unlisted type gets the default kind, Refused with no image type.
    return {};
}

const char *mjpegImageFormat(int imagetype)
{
    switch (imagetype) {
    case MjpegImageType::Jpeg:
        return "JPG";
    case MjpegImageType::Png:
        return "PNG";
    case MjpegImageType::Bmp:
        return "BMP";
    case MjpegImageType::Gif:
        return "GIF";
    default:
        return nullptr;
    }
}

QImage decodeMjpegPicture(const QByteArray &bytes, int imagetype)
{
    QImage picture;
    const char *format = mjpegImageFormat(imagetype);
    // With a null format the first attempt has already guessed from the content, so a second would
    // gain nothing.
    if (!picture.loadFromData(bytes, format) && format)
        picture.loadFromData(bytes); // a part may be labelled wrongly
    return picture;
}

MjpegUrl splitMjpegUrl(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const QString scheme = schemeEnd < 0 ? QString() : url.left(schemeEnd + 3);
    QString rest = schemeEnd < 0 ? url : url.mid(schemeEnd + 3);
    MjpegUrl result;
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (at >= 0 && (slash < 0 || at < slash)) {
        const QString userInfo = rest.left(at);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            result.username = userInfo.left(colon);
            result.password = userInfo.mid(colon + 1);
        }
        rest = rest.mid(at + 1);
    }
    // The scheme goes back in front, since splitHttpUrl chooses TLS and the default port by it.
    result.address = splitHttpUrl(scheme + rest);
    return result;
}

int mjpegRetryDelayMs(int failures, int minMs, int maxMs)
{
    const qint64 cap = qMax(minMs, maxMs);
    qint64 delay = minMs;
    // With 1000 and 5000 as limits, three failures double the delay to 8000, which is then cut to
    // 5000. Stopping at the cap keeps the 64-bit value from overflowing however many failures
    // there are.
    for (int i = 0; i < failures && delay < cap; ++i)
        delay *= 2;
    return int(qMin(delay, cap));
}

MjpegPartReader::MjpegPartReader(SecureTransport &transport, qint64 maxPictureBytes, int timeoutMs)
    : m_transport(transport)
    , m_maxPictureBytes(maxPictureBytes)
    , m_timeoutMs(timeoutMs)
{}

MjpegPartReader::Result MjpegPartReader::next(QByteArray &picture, int &imagetype)
{
    qint64 length = 0;
    imagetype = MjpegImageType::None;
    QByteArray line;
    for (;;) {
        if (!m_transport.readLine(line, m_timeoutMs, maxLineLength))
            return Result::LineFailed;
        const QByteArray header = line.trimmed().toLower();
        if (header.startsWith("content-length:")) {
            length = StrToInt64Safe(QString::fromLatin1(header.mid(15).trimmed()), 0);
        } else if (header.startsWith("content-type:")) {
            // Taken from the line as received, not the lower-cased copy, because the type is
            // matched with regard to case.
            imagetype = mjpegReplyKind(mediaTypeOf(line.mid(line.indexOf(':') + 1))).imagetype;
        } else if (header.isEmpty() && length > 0) {
            // Only an empty line after a positive length gets here; earlier blank lines, such as
            // one left after the previous picture, are skipped. Checking the size here lets the
            // caller tell TooLarge from PictureFailed.
            if (length > m_maxPictureBytes)
                return Result::TooLarge;
            return readMjpegPicture(m_transport, length, m_maxPictureBytes, m_timeoutMs, picture)
                       ? Result::Picture
                       : Result::PictureFailed;
        }
    }
}

bool readMjpegPicture(SecureTransport &transport, qint64 length, qint64 maxBytes, int timeoutMs,
                      QByteArray &picture)
{
    if (length > maxBytes)
        return false;
    if (length > 0) {
        // The buffer has its full size before any byte arrives, so after a failure its contents
        // mean nothing and only the return value counts.
        picture.resize(length);
        return transport.readInto(picture.data(), length, timeoutMs);
    }
    picture.clear();
    for (;;) {
        const QByteArray part = transport.readSome(readChunk, timeoutMs);
        // Without a length, the peer's close is the only sign that the picture is complete; a
        // time-out or a close before the first byte counts as failure.
        if (part.isEmpty())
            return transport.error() == SecureTransport::Error::PeerClosed && !picture.isEmpty();
        // Tested before appending, so the picture never grows beyond maxBytes.
        if (picture.size() + part.size() > maxBytes)
            return false;
        picture += part;
    }
}
