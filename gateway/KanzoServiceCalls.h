#pragma once

#include "core/AskerReply.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class THTTPcall;
class TorvixSettings;

// What the maker's web service said about an account's relay service, as
// the account settings dialog reads it.
struct TOCSRect
{
    bool ocsinfoUS = false;      // the first word was "SU"
    bool ocsinfoDS = false;      // the second word was "SD"
    bool ocsinfoDE = false;      // the third word was "1"
    qint32 ocsinfoDV = 1;        // the gateway's firmware version as the service knows it
    bool ocsinfosuccess = false; // a complete reply was read
    bool ocsinfodone = false;    // the check has finished, also when it failed
};
// The relay check's reply, four words separated by blanks: flags and version;
// ocsinfodone stays false.
TOCSRect parseOCSInfoReply(const QString &reply);

// The start-up message: a JSON object with the texts title, message,
// buttontitle and buttonlink; what is missing stays empty.
struct StartupMessage
{
    QString title, message, buttontitle, buttonlink;
};
StartupMessage parseStartupMessage(const QString &body);

// Result codes of the firmware availability for the firmware dialog.
namespace FirmwareAvailability {
enum : int { Answered = 2, Failed = -2 };
}

// The controller's own calls to the maker's web service (relay service check
// and enabling, firmware availability, snapshots with an access code, the
// start-up message) and the downloads of gateway pictures that carry their
// own address. Each is a THTTPcall kept in httpcalls while it runs. Each call
// answers the one who asked only, once, and never after it is gone (AskerReply);
// a call that fails says so, so its asker stops waiting; a cancelled call says
// nothing. Every value in a query or form is URL-encoded. With the
// service disabled (service/baseUrl empty) its calls fail at once. Main thread only.
class KanzoServiceCalls : public QObject
{
    Q_OBJECT
public:
    explicit KanzoServiceCalls(QObject *owner = nullptr);
    ~KanzoServiceCalls() override;

    // What the relay check found; ocsinfodone is set, also when it failed.
    using OCSInfoAnswer = AskerReply<const TOCSRect &>;
    // (FirmwareAvailability::Answered, HTTP status, reply text), or (Failed, the HTTP status
    // or 0, an empty text).
    using FirmwareAnswer = AskerReply<int /*code*/, int /*status*/, const QString & /*text*/>;
    // A 200 reply's bytes (a picture, not yet decoded), or std::nullopt when none came.
    using BytesAnswer = AskerReply<std::optional<QByteArray>>;

    // The relay service check: cliID of the current account with the host,
    // user name and password of msetting.
    void getOCSinfoFromServer(qint64 cliID, const TorvixSettings &msetting, OCSInfoAnswer done);
    // Asks the service to enable the relay for the account; the answer is not read.
    void tryEnableOCS(const TorvixSettings &account);
    // Whether the service has a newer firmware for the gateway SN.
    void getFirmwareUpdateAV(const QString &SN, const QString &username, FirmwareAnswer result);
    // An alert's snapshot picture.
    void getSnapShot(int snapshot, int snapdevice, const QString &snapac, BytesAnswer picture);
    // A gateway picture from its own http or https address (others are not
    // fetched, and fail).
    void getLocalImage(int identifier, const QString &url, BytesAnswer picture);
    // The service's start-up message, shown through the dialog hooks; its
    // button opens only http and https links.
    void getWindowsMessageFromServer();
    // Cancels every running call; none reports afterwards.
    void cancelAllHTTPcalls();

    const QList<THTTPcall *> &runningCalls() const { return httpcalls; }

    // Opens the start-up message's link (OpenUrl; tests look instead).
    std::function<void(const QString &url)> openLink;

private:
    // A 200 reply: the call (freed after done returns), its body text when it
    // was text, else its bytes in the call's BodyStream.
    using Done = std::function<void(THTTPcall *call, const QString &text)>;
    // Anything else, with the HTTP status (0 when none came).
    using Failed = std::function<void(int httpCode)>;
    void startCall(const QString &url, const QString &post, Done done, Failed failed,
                   qint64 maxBodyBytes);
    void finish(THTTPcall *call);
    // A picture's bytes from a 200 reply for answer.
    void getBytes(const QString &url, const QString &post, BytesAnswer answer);
    void showStartupMessage(const StartupMessage &startup);

    QList<THTTPcall *> httpcalls;
};
