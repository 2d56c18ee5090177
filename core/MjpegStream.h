#pragma once

#include "core/HttpWire.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

class SecureTransport;

// The reading side of a camera's picture stream: how a reply is read by its
// media type, the parts of a "multipart/x-mixed-replace" stream, the decoding
// of one picture, and the camera client's pauses. The requests and the reply
// head go over the HTTP wire (HttpWire, HttpCallWire).

// Failure codes a camera stream reports.
namespace MjpegFailure {
enum : int {
    Picture = 1,          // a picture's bytes did not arrive, are too large or do not decode
    Read = 2,             // a line did not arrive while still connected (a stall, an endless line)
    ConnectionGone = 3,   // the camera closed the connection, or it was disconnected
    Credentials = 4,      // the camera refused the credentials
    RelayHashRefusal = 5, // the relay answered "#"
    Relay = 6,            // the connection through the relay failed or was refused
    RelayHash = 7,        // no relay hash was made
};
} // namespace MjpegFailure

// Kinds of single pictures.
namespace MjpegImageType {
enum : int { None = 0, Jpeg = 1, Png = 2, Bmp = 3, Gif = 4 };
}

// How a reply is read, from its media type (exact, case matters).
struct MjpegReplyKind
{
    enum class Mode { Refused, Stream, SinglePicture };
    Mode mode = Mode::Refused;
    int imagetype = MjpegImageType::None;
};
MjpegReplyKind mjpegReplyKind(const QString &mediaType);
// The picture format that QImage decodes for an image type; nullptr lets it guess.
const char *mjpegImageFormat(int imagetype);
// A picture's bytes decoded; a null image when they hold no picture.
QImage decodeMjpegPicture(const QByteArray &bytes, int imagetype);

// A camera URL: "scheme://[user:password@]host[:port][/path]". User
// information counts only before the first "/"; https means TLS (port 443).
struct MjpegUrl
{
    HttpUrl address;
    std::optional<QString> username, password; // both or neither
};
MjpegUrl splitMjpegUrl(const QString &url);

// The pause before the next connect after `failures` failed ones in a row:
// minMs doubled each time, at most maxMs (never below minMs).
int mjpegRetryDelayMs(int failures, int minMs, int maxMs);

// A picture is skipped when this much of the stream already waits behind it:
// the view stays close to live instead of trailing the camera.
inline constexpr qsizetype MjpegBehindBytes = 100;

// Reads one stream part after the other. Every line of a part is ignored but
// its Content-Length (without regard to case) and Content-Type; after the
// empty line that ends the part's head, that many bytes are the picture.
// Parts without a length pass through the line reader and give no picture.
class MjpegPartReader
{
public:
    enum class Result {
        Picture,
        LineFailed,    // see the transport's error
        PictureFailed, // the bytes did not arrive (see the transport's error)
        TooLarge,      // the part announced more than maxPictureBytes
    };
    MjpegPartReader(SecureTransport &transport, qint64 maxPictureBytes, int timeoutMs);
    // Reads up to and including the next picture. picture gets exactly its
    // bytes (read straight into it); imagetype is that of the part's type.
    Result next(QByteArray &picture, int &imagetype);

private:
    SecureTransport &m_transport;
    qint64 m_maxPictureBytes;
    int m_timeoutMs;
};

// Reads a picture of known length (length above 0), or up to the end of the
// connection when length is -1; false when it does not arrive whole, or is
// larger than maxBytes.
bool readMjpegPicture(SecureTransport &transport, qint64 length, qint64 maxBytes, int timeoutMs,
                      QByteArray &picture);
