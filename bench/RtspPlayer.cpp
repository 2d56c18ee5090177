// The RTSP player's picture path: the test server's live H.264 stream (640x480) is recorded
// once over RTSP, then its packets are decoded and scaled to RGB pictures by the player's
// decoder (VideoFrameDecoder, what the player's thread runs for every packet), beside a
// bare libavcodec loop that only decodes the same packets, in the same iterations. Both keep
// their decoder from pass
// to pass, as a player keeps it for its stream: each pass plays the recording through, drains
// the decoder and resets it for the next. Items are pictures.
#include "bench/support/PairedPasses.h"
#include "core/media/VideoFrameDecoder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr int recordedPackets = 120;

struct Recording
{
    AVCodecParameters *parameters = nullptr;
    std::vector<AVPacket *> packets;
    QString error;
};

// Starts tools/rtsp_peer.py and records packets of its stream over TCP.
Recording record()
{
    Recording recording;
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(ORVIX_SOURCE_DIR "/tools/rtsp_peer.py"), QStringLiteral("--fps"),
                QStringLiteral("30")});
    QByteArray line;
    while (peer.waitForReadyRead(20000)) {
        line = peer.readLine().trimmed();
        if (line.startsWith("PORT "))
            break;
    }
    if (!line.startsWith("PORT ")) {
        recording.error = QStringLiteral("the RTSP test server did not start");
        return recording;
    }
    const QByteArray url = "rtsp://127.0.0.1:" + line.mid(5) + "/cam";
    AVFormatContext *format = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    if (avformat_open_input(&format, url.constData(), nullptr, &options) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        av_dict_free(&options);
        recording.error = QStringLiteral("the stream did not open");
        return recording;
    }
    av_dict_free(&options);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    recording.parameters = avcodec_parameters_alloc();
    avcodec_parameters_copy(recording.parameters, format->streams[stream]->codecpar);
    AVPacket *packet = av_packet_alloc();
    while (int(recording.packets.size()) < recordedPackets && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream)
            recording.packets.push_back(av_packet_clone(packet));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    peer.kill();
    peer.waitForFinished(3000);
    return recording;
}

const Recording &recording()
{
    static const Recording recorded = record();
    return recorded;
}

// The bare libavcodec decoder: decode only.
class BareDecoder
{
public:
    explicit BareDecoder(const AVCodecParameters *parameters)
        : m_frame(av_frame_alloc())
    {
        const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
        m_context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(m_context, parameters);
        avcodec_open2(m_context, codec, nullptr);
    }
    ~BareDecoder()
    {
        avcodec_free_context(&m_context);
        av_frame_free(&m_frame);
    }

    // The recording played through, the decoder drained and reset; the pictures it gave.
    qint64 play(const std::vector<AVPacket *> &packets)
    {
        qint64 pictures = 0;
        const auto drain = [&] {
            while (avcodec_receive_frame(m_context, m_frame) == 0) {
                benchmark::DoNotOptimize(m_frame->data[0]);
                ++pictures;
                av_frame_unref(m_frame);
            }
        };
        for (const AVPacket *packet : packets) {
            avcodec_send_packet(m_context, packet);
            drain();
        }
        avcodec_send_packet(m_context, nullptr);
        drain();
        avcodec_flush_buffers(m_context);
        return pictures;
    }

private:
    AVFrame *m_frame;
    AVCodecContext *m_context = nullptr;
};

// What the player does for every packet: decode, then scale to an RGB picture; beside it, in
// the same iterations, the bare decoder.
void BM_PlayerDecodeAndScale(benchmark::State &state)
{
    const Recording &r = recording();
    if (!r.error.isEmpty()) {
        state.SkipWithError(r.error.toUtf8().constData());
        return;
    }
    qint64 pictures = 0;
    VideoFrameDecoder decoder;
    decoder.open(r.parameters);
    BareDecoder bare(r.parameters);
    PairedPasses passes(state);
    for (auto _ : state) {
        passes.run(
            [&] {
                for (const AVPacket *packet : r.packets)
                    decoder.decode(packet, [&](QImage &&picture, qint64) {
                        benchmark::DoNotOptimize(picture.constBits());
                        ++pictures;
                    });
                decoder.decode(nullptr, [&](QImage &&, qint64) { ++pictures; });
                decoder.flush();
            },
            [&] { bare.play(r.packets); });
    }
    state.SetItemsProcessed(pictures);
}
BENCHMARK(BM_PlayerDecodeAndScale)->Unit(benchmark::kMillisecond);

} // namespace
