#pragma once

#include "core/MediaModule.h"
#include "core/WorkerThread.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

// The latest picture of a player's thread, waiting for the main thread. Shared by both, so
// that a thread that outlives its player has somewhere to put its last picture.
struct VideoFrameSlot
{
    QMutex mutex;
    QImage picture;
    bool notified = false;     // a delivery to the main thread is under way
    QObject *player = nullptr; // cleared when the player goes
};

// The worker of one player: plays the source through the media module, which hands each
// picture to the slot. Ends on a stop, at the end of a movie that does not loop, or on a
// failure (also when there is no media module).
class VideoPlayerThread : public WorkerThread, private IVideoSink
{
    Q_OBJECT
public:
    VideoPlayerThread(VideoSource source, std::shared_ptr<VideoFrameSlot> slot,
                      IMediaModule *module);
    ~VideoPlayerThread() override;

    void requestStop() override { m_stop = true; }

Q_SIGNALS:
    // The source failed or ended; text says why (never the address).
    void ended(const QString &text);

protected:
    void run() override;

private:
    bool stopped() const override { return m_stop; }
    bool interrupted() const override;
    void touch() override;
    void hand(QImage &&picture) override;
    void startClock() override;
    bool waitFor(double seconds) override;

    VideoSource m_source;
    std::shared_ptr<VideoFrameSlot> m_slot;
    IMediaModule *m_module;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_deadline = 0; // ms on the system's steady clock
    qint64 m_movieStartMs = 0;
};

// Plays one video source into pictures on the main thread: a camera's RTSP stream or a demo
// movie. Each new picture raises frameReady; while the main thread is busy, pictures that
// were not taken yet are replaced by newer ones, so a slow window never falls behind.
class RtspPlayer : public QObject
{
    Q_OBJECT
public:
    explicit RtspPlayer(QObject *owner = nullptr);
    ~RtspPlayer() override;

    void play(const VideoSource &source);
    // Stops the picture flow at once; the thread ends on its own shortly after.
    void stop();
    bool isPlaying() const { return m_thread != nullptr; }

Q_SIGNALS:
    void frameReady(const QImage &picture);
    // Playing has ended: a failure, the source's end, a stop never raises it.
    void ended(const QString &text);

private:
    Q_INVOKABLE void deliver();

    std::shared_ptr<VideoFrameSlot> m_slot;
    VideoPlayerThread *m_thread = nullptr;
};
