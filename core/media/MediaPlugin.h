#pragma once

#include "core/MediaModule.h"

#include <QObject>
#include <QPointer>

class QMediaPlayer;

// The media module's entry, loaded by mediaModule().
class MediaPlugin : public QObject, public IMediaModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IMediaModule_iid)
    Q_INTERFACES(IMediaModule)
public:
    MediaPlugin();

    QString playVideo(const VideoSource &source, IVideoSink &sink) override;
    void playSound(const QUrl &source, QObject *owner) override;

private:
    QPointer<QMediaPlayer> m_soundPlayer;
};
