#include "core/AlertSound.h"

#include "core/OrvixBase.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <algorithm>

// Outside any namespace: the resource initialiser is a global function.
static void initSoundResources()
{
    // The sounds live in the static library: make sure the linker keeps them.
    static const bool done = [] {
        Q_INIT_RESOURCE(sounds);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The media back end reports the removal of a decoder's pads to its player: a player freed
// with a sound still loaded gets that report while it is half destroyed (a crash at quit).
// This one lets go of its sound while it is still whole.
class AlertPlayer : public QMediaPlayer
{
public:
    using QMediaPlayer::QMediaPlayer;
    ~AlertPlayer() override
    {
        stop();
        setSource(QUrl());
    }
};

// Made on first use, owned by the main window (the application when none is published).
QMediaPlayer *alertPlayer()
{
    static QPointer<QMediaPlayer> player;
    if (!player) {
        QObject *owner = baseState().mainWindow;
        player = new AlertPlayer(owner ? owner : QCoreApplication::instance());
        auto *output = new QAudioOutput(player);
        output->setVolume(1.0f);
        player->setAudioOutput(output);
    }
    return player;
}

} // namespace

bool IsPlainSoundName(const QString &name)
{
    if (name.isEmpty())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char(' ')
               || c == QLatin1Char('_') || c == QLatin1Char('-');
    });
}

QUrl AlertSoundSource(const QString &name)
{
    // The name comes from the gateway's configuration and becomes part of a path.
    if (!IsPlainSoundName(name))
        return QUrl();
    initSoundResources();
    for (const char *extension : {".mp3", ".ogg", ".wav"}) {
        const QString path = QStringLiteral(":/sounds/") + name + QLatin1String(extension);
        if (QFile::exists(path))
            return QUrl(QStringLiteral("qrc") + path);
    }
    return QUrl();
}

void PlayAlertSound(const QString &name)
{
    const QUrl source = AlertSoundSource(name);
    if (source.isEmpty())
        return;
    QMediaPlayer *player = alertPlayer();
    player->stop();
    player->setSource(source);
    player->play();
}
