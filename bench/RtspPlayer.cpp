// The RTSP player's picture path: the test server's live H.264 stream (640x480) is recorded
// once over RTSP, then its packets are decoded and scaled to RGB pictures by the player's
// decoder (VideoFrameDecoder, what the player's thread runs for every packet), beside a
// bare libavcodec loop that only decodes the same packets. Both keep their decoder from pass
// to pass, as a player keeps it for its stream: each pass plays the recording through, drains
// the decoder and resets it for the next. Items are pictures.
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

// What the player does for every packet: decode, then scale to an RGB picture.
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
    for (auto _ : state) {
        for (const AVPacket *packet : r.packets)
            decoder.decode(packet, [&](QImage &&picture, qint64) {
                benchmark::DoNotOptimize(picture.constBits());
                ++pictures;
            });
        decoder.decode(nullptr, [&](QImage &&, qint64) { ++pictures; });
        decoder.flush();
    }
    state.SetItemsProcessed(pictures);
}
BENCHMARK(BM_PlayerDecodeAndScale)->Unit(benchmark::kMillisecond);

// The bare libavcodec loop: decode only.
void BM_BareDecode(benchmark::State &state)
{
    const Recording &r = recording();
    if (!r.error.isEmpty()) {
        state.SkipWithError(r.error.toUtf8().constData());
        return;
    }
    qint64 pictures = 0;
    AVFrame *frame = av_frame_alloc();
    const AVCodec *codec = avcodec_find_decoder(r.parameters->codec_id);
    AVCodecContext *context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, r.parameters);
    avcodec_open2(context, codec, nullptr);
    const auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            benchmark::DoNotOptimize(frame->data[0]);
            ++pictures;
            av_frame_unref(frame);
        }
    };
    for (auto _ : state) {
        for (const AVPacket *packet : r.packets) {
            avcodec_send_packet(context, packet);
            drain();
        }
        avcodec_send_packet(context, nullptr);
        drain();
        avcodec_flush_buffers(context);
    }
    avcodec_free_context(&context);
    av_frame_free(&frame);
    state.SetItemsProcessed(pictures);
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);

} // namespace
