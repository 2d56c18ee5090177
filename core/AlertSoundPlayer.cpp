#include "core/AlertSoundPlayer.h"

#include "core/OrvixLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

// The sound the main thread wants played next, handed to the sound thread.
struct AlertSoundPlayer::Desk
{
    QMutex mutex;
    QUrl wanted;
    bool posted = false; // the sound thread has been asked to take it
};

// Lives on the sound thread and owns the output there.
class AlertSoundPlayer::Worker : public QObject
{
    Q_OBJECT
public:
    Worker(SoundOutputMaker maker, std::shared_ptr<Desk> desk)
        : m_maker(std::move(maker))
        , m_desk(std::move(desk))
    {}

    void take()
    {
        QUrl source;
        {
            const QMutexLocker lock(&m_desk->mutex);
            source = std::exchange(m_desk->wanted, QUrl());
            m_desk->posted = false;
        }
        if (!m_output)
            m_output = m_maker();
        if (m_output)
            m_output->play(source);
        Q_EMIT played();
    }

Q_SIGNALS:
    void played();

private:
    SoundOutputMaker m_maker;
    std::shared_ptr<Desk> m_desk;
    std::unique_ptr<ISoundOutput> m_output;
};

AlertSoundPlayer::AlertSoundPlayer(SoundOutputMaker maker, int answerMs, QObject *parent)
    : QObject(parent)
    , m_maker(std::move(maker))
    , m_answerMs(answerMs)
    , m_answerTimer(this)
{
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, &AlertSoundPlayer::giveUp);
}

AlertSoundPlayer::~AlertSoundPlayer()
{
    endPlayer(m_answerMs);
}

void AlertSoundPlayer::play(const QUrl &source)
{
    if (source.isEmpty() || m_givenUp >= maxPlayersGivenUp)
        return;
    if (!m_thread)
        startPlayer();
    bool post = false;
    {
        const QMutexLocker lock(&m_desk->mutex);
        m_desk->wanted = source;
        post = !std::exchange(m_desk->posted, true);
    }
    if (post)
        QMetaObject::invokeMethod(m_worker, &Worker::take, Qt::QueuedConnection);
    if (!m_answerTimer.isActive())
        m_answerTimer.start(m_answerMs);
}

void AlertSoundPlayer::startPlayer()
{
    m_desk = std::make_shared<Desk>();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("alert sound"));
    m_worker = new Worker(m_maker, m_desk);
    m_worker->moveToThread(m_thread);
    connect(m_worker, &Worker::played, this, &AlertSoundPlayer::answered);
    // The output is freed on its own thread, and the thread once it ended.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

void AlertSoundPlayer::answered()
{
    // An answer of a player given up meanwhile is no answer of the current one.
    if (sender() != m_worker)
        return;
    const QMutexLocker lock(&m_desk->mutex);
    // The time runs again for a sound that came while the last one was being started.
    if (m_desk->posted)
        m_answerTimer.start(m_answerMs);
    else
        m_answerTimer.stop();
}

void AlertSoundPlayer::giveUp()
{
    ++m_givenUp;
    Log(QStringLiteral("The alert sound player did not answer within %1 ms and was given up")
            .arg(m_answerMs));
    endPlayer(0);
}

void AlertSoundPlayer::endPlayer(int waitMs)
{
    m_answerTimer.stop();
    if (!m_thread)
        return;
    m_worker->disconnect(this);
    m_thread->quit();
    // A thread that does not end in time is left to end (and free itself) on its own.
    // The worker is freed by the thread as it ends.
    if (waitMs > 0 && m_thread->wait(waitMs))
        delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    m_desk.reset();
}

#include "AlertSoundPlayer.moc"
