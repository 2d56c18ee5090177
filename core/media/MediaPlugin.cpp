#include "core/media/MediaPlugin.h"

#include "core/media/VideoPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>

extern "C" {
#include <libavutil/log.h>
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

} // namespace

MediaPlugin::MediaPlugin()
{
    // The library's own messages would name a camera's address, credentials and all; the
    // players report their failures themselves.
    av_log_set_level(AV_LOG_QUIET);
}

QString MediaPlugin::playVideo(const VideoSource &source, IVideoSink &sink)
{
    return playVideoSource(source, sink);
}

void MediaPlugin::playSound(const QUrl &source, QObject *owner)
{
    if (!m_soundPlayer) {
        m_soundPlayer = new AlertPlayer(owner);
        auto *output = new QAudioOutput(m_soundPlayer);
        output->setVolume(1.0f);
        m_soundPlayer->setAudioOutput(output);
    }
    m_soundPlayer->stop();
    m_soundPlayer->setSource(source);
    m_soundPlayer->play();
}
