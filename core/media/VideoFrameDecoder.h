#pragma once

#include <QImage>
#include <functional>

struct AVCodecParameters;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Decodes the packets of one video stream (libavcodec) and turns every picture into an
// RGB32 image of the stream's size (libswscale). One thread at a time.
class VideoFrameDecoder
{
public:
    VideoFrameDecoder() = default;
    ~VideoFrameDecoder();
    VideoFrameDecoder(const VideoFrameDecoder &) = delete;
    VideoFrameDecoder &operator=(const VideoFrameDecoder &) = delete;

    // Opens the decoder of the stream; false when the codec is unknown or will not open.
    bool open(const AVCodecParameters *parameters);
    // Decodes one packet (nullptr drains the decoder) and hands out each picture it
    // completes. False on a decoding error that ends the stream.
    bool decode(const AVPacket *packet, const std::function<void(QImage &&picture, qint64 pts)> &take);
    // Forgets the pictures in flight (after a seek).
    void flush();

private:
    QImage toImage(const AVFrame *frame);

    AVCodecContext *m_codec = nullptr;
    AVFrame *m_frame = nullptr;
    SwsContext *m_scaler = nullptr;
};
