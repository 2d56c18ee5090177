#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <memory>

// What one video player is asked to play.
struct VideoSource
{
    QString url;           // an RTSP (or other network) address, with credentials in it if any
    bool tcp = true;       // RTSP over TCP, else UDP
    QByteArray movie;      // instead of url: a movie file's bytes, played at its own pace
    bool loop = false;     // a movie starts again at its end
    int timeoutMs = 10000; // longest silence of the source before the player gives up
};

// A player's thread as the media module sees it while it plays a source.
class IVideoSink
{
public:
    virtual ~IVideoSink() = default;
    // The player stopped.
    virtual bool stopped() const = 0;
    // The player stopped, or the source has been silent past its time-out.
    virtual bool interrupted() const = 0;
    // The source gave a sign of life: its time-out starts again.
    virtual void touch() = 0;
    // The newest picture, for the main thread.
    virtual void hand(QImage &&picture) = 0;
    // Now is a movie's start: the moment its first picture is due.
    virtual void startClock() = 0;
    // Sleeps until a movie's picture at seconds after its start is due; false when the player
    // stopped first.
    virtual bool waitFor(double seconds) = 0;
};

// What plays alert sounds; made, used and freed on one thread.
class ISoundOutput
{
public:
    virtual ~ISoundOutput() = default;
    // Plays source from its start, in place of the sound playing.
    virtual void play(const QUrl &source) = 0;
};

// The module that holds the program's video and sound libraries (libavformat, libavcodec,
// Qt Multimedia): the program loads it with the first camera stream, demo movie or alert
// sound, so a start without them never maps those libraries. Everything here is plain C++
// and Qt Core, so both sides share it without sharing a library.
class IMediaModule
{
public:
    virtual ~IMediaModule() = default;
    // Plays source on the calling thread until it ends, fails or the sink is interrupted;
    // says why it ended (never with the address).
    virtual QString playVideo(const VideoSource &source, IVideoSink &sink) = 0;
    // A player of alert sounds at full volume, for the thread that calls this (the alert sound
    // thread, see AlertSoundPlayer), which also frees it.
    virtual std::unique_ptr<ISoundOutput> makeSoundOutput() = 0;
};

#define IMediaModule_iid "org.orvix.IMediaModule/1.0"
Q_DECLARE_INTERFACE(IMediaModule, IMediaModule_iid)

// The media module ("orvix_media", see programModule()), loaded on its first use; nullptr when
// it cannot be loaded. Main thread only.
IMediaModule *mediaModule();
