/*
 * Ties the media interface to Qt's plugin system: a loader reaches playback and sound through
 * IMediaModule without seeing the classes behind them.
 */
#pragma once

#include "core/MediaModule.h"

#include <QObject>

// The media module's entry, loaded by mediaModule().
class MediaPlugin : public QObject, public IMediaModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IMediaModule_iid)
    Q_INTERFACES(IMediaModule)
public:
    MediaPlugin();

    QString playVideo(const VideoSource &source, IVideoSink &sink) override;
    std::unique_ptr<ISoundOutput> makeSoundOutput() override;
};
