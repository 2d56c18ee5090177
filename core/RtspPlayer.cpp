#include "core/RtspPlayer.h"

#include "core/VideoFrameDecoder.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int movieBufferBytes = 32 * 1024;
constexpr int pacingStepMs = 20;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

int interruptCheck(void *opaque)
{
    return static_cast<const VideoPlayerThread *>(opaque)->interrupted() ? 1 : 0;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

// Reads a movie's bytes for libavformat.
struct MovieReader
{
    static int read(void *opaque, uint8_t *buffer, int size)
    {
        auto *thread = static_cast<VideoPlayerThread *>(opaque);
        const QByteArray &movie = thread->m_source.movie;
        const qsizetype left = movie.size() - thread->m_readPosition;
        if (left <= 0)
            return AVERROR_EOF;
        const int count = int(std::min<qsizetype>(left, size));
        std::memcpy(buffer, movie.constData() + thread->m_readPosition, size_t(count));
        thread->m_readPosition += count;
        return count;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *thread = static_cast<VideoPlayerThread *>(opaque);
        const qsizetype size = thread->m_source.movie.size();
        if (whence & AVSEEK_SIZE)
            return size;
        qint64 position = offset;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_CUR:
            position += thread->m_readPosition;
            break;
        case SEEK_END:
            position += size;
            break;
        default:
            break;
        }
        if (position < 0 || position > size)
            return -1;
        thread->m_readPosition = position;
        return position;
    }
};

VideoPlayerThread::VideoPlayerThread(VideoSource source, std::shared_ptr<VideoFrameSlot> slot)
    : m_source(std::move(source))
    , m_slot(std::move(slot))
{
    setObjectName(QStringLiteral("video player"));
}

VideoPlayerThread::~VideoPlayerThread()
{
    requestStop();
    wait();
}

bool VideoPlayerThread::interrupted() const
{
    return m_stop || nowMs() > m_deadline;
}

void VideoPlayerThread::touch()
{
    m_deadline = nowMs() + m_source.timeoutMs;
}

void VideoPlayerThread::run()
{
    const QString text = play();
    if (!m_stop)
        Q_EMIT ended(text);
}

void VideoPlayerThread::hand(QImage &&picture)
{
    QMutexLocker lock(&m_slot->mutex);
    m_slot->picture = std::move(picture);
    if (m_slot->notified || !m_slot->player)
        return;
    m_slot->notified = true;
    QMetaObject::invokeMethod(m_slot->player, "deliver", Qt::QueuedConnection);
}

bool VideoPlayerThread::waitFor(double seconds)
{
    const qint64 due = m_movieStartMs + qint64(seconds * 1000);
    while (!m_stop) {
        const qint64 left = due - nowMs();
        if (left <= 0)
            return true;
        QThread::msleep(ulong(std::min<qint64>(left, pacingStepMs)));
    }
    return false;
}

QString VideoPlayerThread::play()
{
    const bool movie = !m_source.movie.isEmpty();
    AVFormatContext *format = avformat_alloc_context();
    AVIOContext *io = nullptr;
    if (!format)
        return QStringLiteral("out of memory");
    format->interrupt_callback = {&interruptCheck, this};
    if (movie) {
        auto *buffer = static_cast<unsigned char *>(av_malloc(movieBufferBytes));
        io = avio_alloc_context(buffer, movieBufferBytes, 0, this, &MovieReader::read, nullptr,
                                &MovieReader::seek);
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary *options = nullptr;
    if (!movie) {
        av_dict_set(&options, "rtsp_transport", m_source.tcp ? "tcp" : "udp", 0);
        av_dict_set_int(&options, "timeout", qint64(m_source.timeoutMs) * 1000, 0);
    }
    touch();
    const QByteArray url = movie ? QByteArray() : m_source.url.toUtf8();
    int result = avformat_open_input(&format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    const auto cleanUp = [&] {
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    };
    if (result < 0) {
        cleanUp();
        return QStringLiteral("cannot open the source: ") + errorText(result);
    }
    touch();
    // A live camera shows its first picture without seconds of analysis first.
    if (!movie)
        format->max_analyze_duration = AV_TIME_BASE / 2;
    result = avformat_find_stream_info(format, nullptr);
    const int stream =
        result < 0 ? result : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    VideoFrameDecoder decoder;
    if (stream < 0 || !decoder.open(format->streams[stream]->codecpar)) {
        cleanUp();
        return QStringLiteral("no video stream it can decode");
    }
    const double timeBase = av_q2d(format->streams[stream]->time_base);
    qint64 firstPts = AV_NOPTS_VALUE;
    m_movieStartMs = nowMs();
    const auto take = [&](QImage &&picture, qint64 pts) {
        if (movie && pts != AV_NOPTS_VALUE) {
            if (firstPts == AV_NOPTS_VALUE)
                firstPts = pts;
            if (!waitFor(double(pts - firstPts) * timeBase))
                return;
        }
        hand(std::move(picture));
    };
    AVPacket *packet = av_packet_alloc();
    QString text;
    while (!m_stop) {
        touch();
        result = av_read_frame(format, packet);
        if (result == AVERROR_EOF && movie && m_source.loop) {
            decoder.decode(nullptr, take);
            decoder.flush();
            av_seek_frame(format, stream, format->streams[stream]->start_time == AV_NOPTS_VALUE
                                              ? 0
                                              : format->streams[stream]->start_time,
                          AVSEEK_FLAG_BACKWARD);
            firstPts = AV_NOPTS_VALUE;
            m_movieStartMs = nowMs();
            continue;
        }
        if (result < 0) {
            if (result == AVERROR_EOF)
                decoder.decode(nullptr, take);
            text = result == AVERROR_EOF ? QStringLiteral("end of the source")
                                         : QStringLiteral("the source failed: ") + errorText(result);
            break;
        }
        const bool ok = packet->stream_index != stream || decoder.decode(packet, take);
        av_packet_unref(packet);
        if (!ok) {
            text = QStringLiteral("the video does not decode");
            break;
        }
    }
    av_packet_free(&packet);
    cleanUp();
    return text;
}

RtspPlayer::RtspPlayer(QObject *owner)
    : QObject(owner)
{
}

RtspPlayer::~RtspPlayer()
{
    stop();
}

void RtspPlayer::play(const VideoSource &source)
{
    // The library's own messages would name the camera's address, credentials and all; the
    // player reports its failures itself.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    Q_UNUSED(quiet);
    stop();
    m_slot = std::make_shared<VideoFrameSlot>();
    m_slot->player = this;
    m_thread = new VideoPlayerThread(source, m_slot);
    connect(m_thread, &VideoPlayerThread::ended, this, [this](const QString &text) {
        stop();
        Q_EMIT ended(text);
    });
    m_thread->start();
}

void RtspPlayer::stop()
{
    if (m_slot) {
        QMutexLocker lock(&m_slot->mutex);
        m_slot->player = nullptr;
    }
    m_slot.reset();
    if (m_thread) {
        m_thread->disconnect(this);
        m_thread->release();
        m_thread = nullptr;
    }
}

void RtspPlayer::deliver()
{
    if (!m_slot)
        return;
    QImage picture;
    {
        QMutexLocker lock(&m_slot->mutex);
        m_slot->notified = false;
        picture = std::move(m_slot->picture);
        m_slot->picture = QImage();
    }
    if (!picture.isNull())
        Q_EMIT frameReady(picture);
}
