#include "core/media/MediaPlugin.h"

#include "core/media/VideoPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>

extern "C" {
#include <libavutil/log.h>
}

namespace {

class AlertPlayer : public ISoundOutput
{
public:
    AlertPlayer()
    {
        auto *output = new QAudioOutput(&m_player);
        output->setVolume(1.0f);
        m_player.setAudioOutput(output);
    }
    // The media back end reports the removal of a decoder's pads to its player: a player
    // freed with a sound still loaded gets that report while it is half destroyed (a crash
    // at quit). This one lets go of its sound while it is still whole.
    ~AlertPlayer() override
    {
        m_player.stop();
        m_player.setSource(QUrl());
    }

    void play(const QUrl &source) override
    {
        m_player.stop();
        m_player.setSource(source);
        m_player.play();
    }

private:
    QMediaPlayer m_player;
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

std::unique_ptr<ISoundOutput> MediaPlugin::makeSoundOutput()
{
    return std::make_unique<AlertPlayer>();
}
