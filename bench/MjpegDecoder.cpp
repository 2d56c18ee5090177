// A camera stream is read and every picture decoded on the stream's thread,
// frame after frame. A recorded multipart stream of 640x480 JPEG pictures comes
// over a local connection through the decoder's own reading (part heads, the
// picture read straight into its buffer) and decoding, beside a bare pass that only
// decodes the same JPEG bytes with QImage::loadFromData, in the same iterations.
#include "bench/support/PairedPasses.h"
#include "core/HttpWire.h"
#include "core/MjpegStream.h"
#include "core/SecureTransport.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int frameCount = 25;

// A camera-like picture: a gradient, a moving object and detail that JPEG must keep.
QByteArray jpegFrame(int index)
{
    QImage picture(640, 480, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(90, 120, 160));
    sky.setColorAt(1, QColor(40, 60, 40));
    painter.fillRect(picture.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 600; ++i)
        painter.fillRect(random.bounded(640), random.bounded(480), 2 + random.bounded(12),
                         2 + random.bounded(12), QColor::fromRgb(random.generate()));
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QPoint(40 + index * 22, 240), 60, 60);
    painter.drawText(10, 470, QStringLiteral("Front door  12:00:%1").arg(index, 2, 10, QChar('0')));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 75);
    return bytes;
}

const QList<QByteArray> &frames()
{
    static const QList<QByteArray> recorded = [] {
        QList<QByteArray> list;
        for (int i = 0; i < frameCount; ++i)
            list << jpegFrame(i);
        return list;
    }();
    return recorded;
}

// The parts of the recorded stream, as a camera sends them.
QByteArray recordedParts()
{
    QByteArray parts;
    for (const QByteArray &frame : frames())
        parts += "--myboundary\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                 QByteArray::number(frame.size()) + "\r\n\r\n" + frame + "\r\n";
    return parts;
}

// Plays the recording over and over to the one client of a local port.
class StreamPlayer
{
public:
    StreamPlayer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { play(); });
    }
    ~StreamPlayer()
    {
        m_thread.join();
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    void play()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; "
                                "boundary=myboundary\r\n\r\n";
        const QByteArray parts = recordedParts();
        bool open = ::send(client, head.constData(), head.size(), MSG_NOSIGNAL) > 0;
        while (open) {
            for (qsizetype sent = 0; open && sent < parts.size();) {
                const ssize_t done =
                    ::send(client, parts.constData() + sent, parts.size() - sent, MSG_NOSIGNAL);
                open = done > 0;
                sent += done;
            }
        }
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// The decoder reading and decoding the stream's next picture, beside a bare decoding of the same
// picture's bytes, in the same iterations.
void BM_DecoderStream(benchmark::State &state)
{
    const QList<QByteArray> &recorded = frames(); // recorded before the clock runs
    StreamPlayer player;
    {
        SecureTransport transport;
        if (!transport.connectTcp(QStringLiteral("127.0.0.1"), player.port(), 5000)) {
            state.SkipWithError("no local connection");
            return;
        }
        QList<QByteArray> head;
        readHttpReplyHead(transport, head, QDeadlineTimer(5000));
        MjpegPartReader reader(transport, 16 * 1024 * 1024, 5000);
        QByteArray picture;
        int imagetype = MjpegImageType::None;
        bool streaming = true;
        qsizetype next = 0;
        PairedPasses passes(state);
        for (auto _ : state) {
            passes.run(
                [&] {
                    streaming = reader.next(picture, imagetype) == MjpegPartReader::Result::Picture;
                    QImage decoded = decodeMjpegPicture(picture, imagetype);
                    benchmark::DoNotOptimize(decoded);
                },
                [&] {
                    QImage decoded;
                    decoded.loadFromData(recorded[next], "JPG");
                    benchmark::DoNotOptimize(decoded);
                    next = (next + 1) % recorded.size();
                });
            if (!streaming) {
                state.SkipWithError("stream ended");
                break;
            }
        }
    } // the player ends with the connection
    state.SetItemsProcessed(state.iterations());
    qint64 bytes = 0;
    for (const QByteArray &frame : recorded)
        bytes += frame.size();
    state.counters["frame_bytes"] = double(bytes) / double(recorded.size());
}
BENCHMARK(BM_DecoderStream)->Unit(benchmark::kMicrosecond);

} // namespace
