/*
 * Plays a video on a worker thread and brings its pictures to the main thread. The media module
 * calls hand(), which puts the picture in the slot and queues one deliver(); that takes the latest
 * picture and raises frameReady(). Each play() makes its own slot and thread, and stop() cuts both
 * off without waiting for the thread.
 */
#include "core/RtspPlayer.h"

#include "core/ProgramClock.h"

#include <QThread>
#include <algorithm>

namespace {

constexpr int pacingStepMs = 20;

} // namespace

VideoPlayerThread::VideoPlayerThread(VideoSource source, std::shared_ptr<VideoFrameSlot> slot,
                                     IMediaModule *module)
    : m_source(std::move(source))
    , m_slot(std::move(slot))
    , m_module(module)
{
    setObjectName(QStringLiteral("video player"));
}

VideoPlayerThread::~VideoPlayerThread()
{
    // run() uses the members, so it must have returned before they are destroyed.
    requestStop();
    wait();
}

bool VideoPlayerThread::interrupted() const
{
    // The deadline starts at 0, so touch() has to come before the first question.
    return m_stop || realSteadyMs() > m_deadline;
}

void VideoPlayerThread::touch()
{
    m_deadline = realSteadyMs() + m_source.timeoutMs;
}

void VideoPlayerThread::run()
{
    const QString text = m_module ? m_module->playVideo(m_source, *this)
                                  : QStringLiteral("no video module");
    if (!m_stop)
        Q_EMIT ended(text);
}

void VideoPlayerThread::hand(QImage &&picture)
{
    QMutexLocker lock(&m_slot->mutex);
    m_slot->picture = std::move(picture);
    // One queued call is enough: it will find whichever picture is newest by then.
    if (m_slot->notified || !m_slot->player)
        return;
    m_slot->notified = true;
    QMetaObject::invokeMethod(m_slot->player, "deliver", Qt::QueuedConnection);
}

void VideoPlayerThread::startClock()
{
    m_movieStartMs = realSteadyMs();
}

bool VideoPlayerThread::waitFor(double seconds)
{
    // Counted from the movie's start, not from the last picture, so small delays do not add up:
    // 1.5 is due 1500 ms after startClock().
    const qint64 due = m_movieStartMs + qint64(seconds * 1000);
    while (!m_stop) {
        const qint64 left = due - realSteadyMs();
        if (left <= 0)
            return true;
        // Sleeps in pieces of at most 20 ms, so that a stop is noticed soon.
        QThread::msleep(ulong(std::min<qint64>(left, pacingStepMs)));
    }
    return false;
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
    stop();
    m_slot = std::make_shared<VideoFrameSlot>();
    m_slot->player = this;
    m_thread = new VideoPlayerThread(source, m_slot, mediaModule());
    connect(m_thread, &VideoPlayerThread::ended, this, [this](const QString &text) {
        // Stopped before the signal, so that a receiver may call play() at once.
        stop();
        Q_EMIT ended(text);
    });
    m_thread->start();
}

void RtspPlayer::stop()
{
    if (m_slot) {
        // Under the mutex, so hand() is either done with the player or finds it gone.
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
        // Cleared together with taking the picture: one handed over later queues a new call.
        m_slot->notified = false;
        picture = std::move(m_slot->picture);
        m_slot->picture = QImage();
    }
    // Null when a call left over from an earlier play() finds the new slot still empty.
    if (!picture.isNull())
        Q_EMIT frameReady(picture);
}
