#pragma once

#include "core/WorkerThread.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

// What one player is asked to play.
struct VideoSource
{
    QString url;     // an RTSP (or other network) address, with credentials in it if any
    bool tcp = true; // RTSP over TCP, else UDP
    QByteArray movie; // instead of url: a movie file's bytes, played at its own pace
    bool loop = false; // a movie starts again at its end
    int timeoutMs = 10000; // longest silence of the source before the player gives up
};

// The latest picture of a player's thread, waiting for the main thread. Shared by both, so
// that a thread that outlives its player has somewhere to put its last picture.
struct VideoFrameSlot
{
    QMutex mutex;
    QImage picture;
    bool notified = false;     // a delivery to the main thread is under way
    QObject *player = nullptr; // cleared when the player goes
};

// The worker of one player: opens the source (libavformat), decodes its video stream and
// hands each picture to the slot. Ends on a stop, at the end of a movie that does not loop,
// or on a failure.
class VideoPlayerThread : public WorkerThread
{
    Q_OBJECT
public:
    VideoPlayerThread(VideoSource source, std::shared_ptr<VideoFrameSlot> slot);
    ~VideoPlayerThread() override;

    void requestStop() override { m_stop = true; }

    // Thread only, for libavformat's interrupt check.
    bool interrupted() const;

Q_SIGNALS:
    // The source failed or ended; text says why (never the address).
    void ended(const QString &text);

protected:
    void run() override;

private:
    QString play();
    void hand(QImage &&picture);
    void touch();
    // Sleeps until the movie's picture at seconds is due; false when stopped first.
    bool waitFor(double seconds);

    VideoSource m_source;
    std::shared_ptr<VideoFrameSlot> m_slot;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_deadline = 0; // ms since the epoch
    qint64 m_movieStartMs = 0;
    qsizetype m_readPosition = 0; // in a movie's bytes
    friend struct MovieReader;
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
