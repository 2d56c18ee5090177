#pragma once

#include "core/HttpCallWire.h"
#include "core/WorkerThread.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <optional>

class SecureTransport;
class TMJPEGDecoder;

// One report of a camera stream's thread to its decoder, on the main thread.
struct TMJPEGDecoderMsg
{
    // Refusal: the camera refused the login; unlike a failure the stream goes on trying.
    enum Type : int { Frame = 1, Failure = 2, Text = 3, Refusal = 4 };
    int FmsgType = Text;
    qint64 FMsg = 0; // a failure's or refusal's code (MjpegFailure)
    QString SMsg;    // a text message's text
    QImage Picture;  // a frame message's picture, decoded on the thread
    int session = 0; // the Connect it belongs to
};

// What one Connect asks of the thread.
struct MjpegRequest
{
    HttpUrl address;
    bool useOCS = false;
    QString username, password;
    int pictureIntervalMs = 1000; // pause between single pictures
    int session = 0;
};

// The worker of one camera stream. It waits for a connect request, then
// fetches the stream (or one single picture after the other, with a pause
// between them) until it is told to disconnect, the stream fails, or a new
// request comes. A failed connect or a refused login is tried again after a
// growing pause. It
// decodes every picture and hands it to the decoder, waiting until the main
// thread has taken it.
class TMJPEGDecoderThread : public WorkerThread
{
    Q_OBJECT
public:
    explicit TMJPEGDecoderThread(TMJPEGDecoder *messageBus);
    ~TMJPEGDecoderThread() override;

    // Main thread: a new stream in place of any running one.
    void Connect(const MjpegRequest &request);
    // Main thread: ends the running stream; a blocked connect or read returns at once.
    void Disconnect();
    void requestStop() override;
    // Main thread: stops the thread; nothing reaches the decoder after this returns.
    void detach();

protected:
    void run() override;

private:
    enum class Step {
        Again,       // the request goes again at once (a Digest challenge to answer)
        NextPicture, // a single picture arrived: the next one after the pause
        Retry,       // no connection: again after a growing pause
        End,         // the stream is over
    };

    std::optional<MjpegRequest> nextRequest();
    bool sessionEnded();
    // Waits ms unless the stream ends first; whether it goes on.
    bool pause(int ms);
    void runSession(const MjpegRequest &request);
    // One connection: request, reply head and whatever the reply carries.
    Step fetch(const MjpegRequest &request, SecureTransport &transport);
    // Connects through the relay; the step to take when that failed.
    std::optional<Step> openRelay(const MjpegRequest &request, SecureTransport &transport);
    QByteArray requestBytes(const MjpegRequest &request) const;
    Step readReply(SecureTransport &transport);
    Step readStream(SecureTransport &transport);
    Step readSinglePicture(SecureTransport &transport, const QList<QByteArray> &head,
                           int imagetype);
    // Decodes and hands over a picture unless the stream is ahead of it; false when it failed.
    bool deliver(SecureTransport &transport, const QByteArray &picture, int imagetype);
    // After a failed read: what the failure means for the stream.
    Step lost(const SecureTransport &transport);
    Step fail(int code);
    void report(int code, TMJPEGDecoderMsg::Type type);

    void text(const QString &message);
    void post(TMJPEGDecoderMsg message, bool wait);

    QMutex m_mutex; // guards what follows up to m_wake
    MjpegRequest m_request;
    bool m_connectPending = false;
    bool m_disconnectPending = false;
    SecureTransport *m_transport = nullptr; // the connection being made or read
    QWaitCondition m_wake;
    std::atomic<bool> m_stop = false;

    QMutex m_busMutex; // held while a report is handed over
    TMJPEGDecoder *m_bus = nullptr;

    // Thread only.
    int m_session = 0;
    QString m_authline;          // the Digest challenge being answered
    bool m_digestAnswer = false; // the current request answers a challenge
};

// The picture stream of one camera: a "multipart/x-mixed-replace" stream, or
// a URL that answers with one JPEG, PNG, BMP or GIF picture, fetched again
// and again. Over HTTP (or HTTPS), with Basic or Digest authentication,
// straight or through the relay service to a camera behind the current
// account's gateway. Its signals come on the main thread.
class TMJPEGDecoder : public QObject
{
    Q_OBJECT
public:
    explicit TMJPEGDecoder(QObject *owner = nullptr);
    ~TMJPEGDecoder() override;

    void SetAuth(const QString &user, const QString &password);
    // The pause between two single pictures, from the next Connect on; never
    // below the configured least pause (camera/pictureIntervalMs).
    void setRefreshInterval(int ms);
    // Starts the stream of url ("http[s]://[user:password@]host[:port][/path]";
    // credentials in it replace those of SetAuth). Ignored while a stream of
    // this decoder runs.
    void Connect(const QString &url, bool useRelay);
    // Stops the running stream.
    void Disconnect();
    // A stream was started and has neither failed nor been disconnected.
    bool isConnected() const { return ThreadConnect; }

Q_SIGNALS:
    // One picture of the stream.
    void OnFrame(const QImage &Frame);
    // The stream has stopped (codes of MjpegFailure); a later Connect may start it again.
    // Credentials (the camera refused the login) alone leaves the stream running: it tries
    // again after a growing pause, and reports every refusal.
    void OnFailed(int Code, const QString &Msg);
    // Progress texts, and errors beginning with "Error: ".
    void OnMessage(const QString &Msg);

private:
    friend class TMJPEGDecoderThread;
    void handleMessage(const TMJPEGDecoderMsg &message);

    TMJPEGDecoderThread *Thread = nullptr;
    bool ThreadConnect = false;
    QString m_username, m_password;
    int m_pictureIntervalMs;
    int m_session = 0;
};
