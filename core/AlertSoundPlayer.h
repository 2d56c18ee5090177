#pragma once

#include "core/MediaModule.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QThread;

using SoundOutputMaker = std::function<std::unique_ptr<ISoundOutput>()>;

// Plays alert sounds on a thread of their own: a sound system that is slow to start a sound,
// or never answers, must not hold up the window. While the player is busy starting a sound
// only the newest one waits (a burst of alerts plays its first and its last sound). A player
// that has not taken its sound within answerMs is given up and left to itself, and the next
// sound gets a new player; after maxPlayersGivenUp such players the sounds stay off.
class AlertSoundPlayer : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxPlayersGivenUp = 3;

    AlertSoundPlayer(SoundOutputMaker maker, int answerMs, QObject *parent = nullptr);
    // Ends the sound thread, waiting for it at most answerMs.
    ~AlertSoundPlayer() override;

    void play(const QUrl &source);
    int playersGivenUp() const { return m_givenUp; }

private:
    class Worker;
    struct Desk;

    void startPlayer();
    void answered();
    void giveUp();
    // The current player's thread asked to end; returns once it did or waitMs passed.
    void endPlayer(int waitMs);

    SoundOutputMaker m_maker;
    int m_answerMs;
    int m_givenUp = 0;
    std::shared_ptr<Desk> m_desk;
    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
    QTimer m_answerTimer; // a child: the wait for the player's answer
};
