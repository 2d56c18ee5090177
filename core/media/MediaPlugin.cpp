#include "core/media/MediaPlugin.h"

#include "core/media/VideoPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>

extern "C" {
#include <libavutil/log.h>
}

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
        m_soundPlayer = new QMediaPlayer(owner);
        auto *output = new QAudioOutput(m_soundPlayer);
        output->setVolume(1.0f);
        m_soundPlayer->setAudioOutput(output);
    }
    m_soundPlayer->stop();
    m_soundPlayer->setSource(source);
    m_soundPlayer->play();
}
