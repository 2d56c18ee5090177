/*
 * Feeds compressed packets to libavcodec and converts the pictures that come out to QImage through
 * libswscale. open must succeed before decode, which sends one packet and then receives until the
 * codec has nothing more to give, as one packet may complete no picture or several. The codec,
 * frame and scaler are kept between calls and freed in the destructor, also after an open that
 * failed halfway.
 */
#include "core/media/VideoFrameDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

VideoFrameDecoder::~VideoFrameDecoder()
{
    sws_freeContext(m_scaler);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
}

bool VideoFrameDecoder::open(const AVCodecParameters *parameters)
{
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    m_codec = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    if (!m_codec || !m_frame || avcodec_parameters_to_context(m_codec, parameters) < 0)
        return false;
    return avcodec_open2(m_codec, codec, nullptr) >= 0;
}

bool VideoFrameDecoder::decode(const AVPacket *packet,
                               const std::function<void(QImage &&picture, qint64 pts)> &take)
{
    const int sent = avcodec_send_packet(m_codec, packet);
    // A damaged packet of a live stream costs a picture, not the stream.
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
        return sent == AVERROR_EOF;
    for (;;) {
        const int received = avcodec_receive_frame(m_codec, m_frame);
        // EAGAIN: the codec wants another packet. EOF: it is drained and takes packets again only
        // after flush.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return received == AVERROR_INVALIDDATA;
        QImage picture = toImage(m_frame);
        const qint64 pts = m_frame->best_effort_timestamp;
        av_frame_unref(m_frame);
        if (!picture.isNull())
            take(std::move(picture), pts);
    }
}

void VideoFrameDecoder::flush()
{
    if (m_codec)
        avcodec_flush_buffers(m_codec);
}

QImage VideoFrameDecoder::toImage(const AVFrame *frame)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    // Makes a new scaler only when the picture size or pixel format changes, else returns the old
    // one.
    m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height,
                                    AVPixelFormat(frame->format), frame->width, frame->height,
                                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return {};
    // On little-endian machines RGB32 pixels lie in memory as B, G, R, A, the order
    // AV_PIX_FMT_BGRA writes.
    QImage picture(frame->width, frame->height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    uint8_t *planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    return picture;
}
