/*
 * Plays a movie from memory or a stream from its address: libavformat delivers packets,
 * VideoFrameDecoder turns those of the chosen video stream into images, and the sink receives
 * them. It all runs on the calling thread and the sink steers it: interrupted() breaks off
 * blocking libavformat calls, stopped() ends the packet loop. Movie pictures with a timestamp wait
 * for their time by the sink's clock; live ones are handed over at once. The returned text stays
 * empty when the loop ends because the sink stopped.
 */
#include "core/media/VideoPlayback.h"

#include "core/media/VideoFrameDecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int movieBufferBytes = 32 * 1024;

// libavformat polls this during blocking operations; 1 makes them give up with an error.
int interruptCheck(void *opaque)
{
    return static_cast<const IVideoSink *>(opaque)->interrupted() ? 1 : 0;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Reads a movie's bytes for libavformat.
struct MovieReader
{
    const QByteArray &movie;
    qsizetype position = 0;

    // With 100 bytes left and a size of 32768 it copies 100; the next call reports AVERROR_EOF, as
    // libavformat does not accept 0 for the end.
    static int read(void *opaque, uint8_t *buffer, int size)
    {
        auto *reader = static_cast<MovieReader *>(opaque);
        const qsizetype left = reader->movie.size() - reader->position;
        if (left <= 0)
            return AVERROR_EOF;
        const int count = int(std::min<qsizetype>(left, size));
        std::memcpy(buffer, reader->movie.constData() + reader->position, size_t(count));
        reader->position += count;
        return count;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *reader = static_cast<MovieReader *>(opaque);
        const qsizetype size = reader->movie.size();
        if (whence & AVSEEK_SIZE)
            return size;
        qint64 position = offset;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_CUR:
            position += reader->position;
            break;
        case SEEK_END:
            position += size;
            break;
        default:
            break;
        }
        // In a movie of 1000 bytes, -200 from SEEK_END gives 800; -1200 gives -200, which is
        // refused and leaves the position as it was.
        if (position < 0 || position > size)
            return -1;
        reader->position = position;
        return position;
    }
};

} // namespace

QString playVideoSource(const VideoSource &source, IVideoSink &sink)
{
    const bool movie = !source.movie.isEmpty();
    AVFormatContext *format = avformat_alloc_context();
    AVIOContext *io = nullptr;
    if (!format)
        return QStringLiteral("out of memory");
    format->interrupt_callback = {&interruptCheck, &sink};
    MovieReader reader{source.movie};
    if (movie) {
        auto *buffer = static_cast<unsigned char *>(av_malloc(movieBufferBytes));
        io = avio_alloc_context(buffer, movieBufferBytes, 0, &reader, &MovieReader::read, nullptr,
                                &MovieReader::seek);
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary *options = nullptr;
    if (!movie) {
        av_dict_set(&options, "rtsp_transport", source.tcp ? "tcp" : "udp", 0);
        // The option counts in microseconds: 5000 ms becomes 5000000.
        av_dict_set_int(&options, "timeout", qint64(source.timeoutMs) * 1000, 0);
    }
    sink.touch();
    const QByteArray url = movie ? QByteArray() : source.url.toUtf8();
    int result = avformat_open_input(&format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    // libavformat leaves a custom pb to its maker and may have replaced the buffer, so io->buffer
    // is freed, not the pointer first allocated. After a failed open, format is already null and
    // closing it does nothing.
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
    sink.touch();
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
    sink.startClock();
    const auto take = [&](QImage &&picture, qint64 pts) {
        if (movie && pts != AV_NOPTS_VALUE) {
            if (firstPts == AV_NOPTS_VALUE)
                firstPts = pts;
            // With a time base of 1/90000, a first pts of 9000 and a pts of 99000, the picture is
            // due after 90000 / 90000 = 1 second. When waitFor returns false the picture is
            // dropped.
            if (!sink.waitFor(double(pts - firstPts) * timeBase))
                return;
        }
        sink.hand(std::move(picture));
    };
    AVPacket *packet = av_packet_alloc();
    QString text;
    while (!sink.stopped()) {
        sink.touch();
        result = av_read_frame(format, packet);
        if (result == AVERROR_EOF && movie && source.loop) {
            // Draining hands out the pictures the codec still holds; a drained codec refuses
            // packets until it is flushed. First pts and clock then start afresh, so the next
            // round is timed from 0 again.
            decoder.decode(nullptr, take);
            decoder.flush();
            av_seek_frame(format, stream, format->streams[stream]->start_time == AV_NOPTS_VALUE
                                              ? 0
                                              : format->streams[stream]->start_time,
                          AVSEEK_FLAG_BACKWARD);
            firstPts = AV_NOPTS_VALUE;
            sink.startClock();
            continue;
        }
        if (result < 0) {
            if (result == AVERROR_EOF)
                decoder.decode(nullptr, take);
            text = result == AVERROR_EOF ? QStringLiteral("end of the source")
                                         : QStringLiteral("the source failed: ") + errorText(result);
            break;
        }
        // Packets of other streams, such as sound, are passed over and count as decoded.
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
