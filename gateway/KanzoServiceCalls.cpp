/*
 * Every request here ends up in startCall, which starts one THTTPcall and sorts its end into two
 * callbacks: one for a 200 reply, one for anything else with its status. The public methods supply
 * the URL, the form and the two callbacks that turn a reply into what the asker wants. While a
 * call runs it is listed in httpcalls; finish takes it out before either callback runs, and
 * cancelAllHTTPcalls deletes whatever is still listed. The two parse functions hold no state and
 * turn odd replies into default or empty values instead of errors.
 */
#include "gateway/KanzoServiceCalls.h"

#include "core/DialogHooks.h"
#include "core/FormPost.h"
#include "core/HttpWire.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/OutsidePrograms.h"
#include "core/PictureDecode.h"
#include "core/THTTPcall.h"
#include "core/TextRoutines.h"
#include "core/TorvixSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

namespace {

// The service's URL for a path; empty while the service is disabled. Only
// https: the calls carry passwords and access codes.
QString serviceCallUrl(const QString &path)
{
    // An address that is not https comes out empty, just like a disabled service, so startCall
    // sends nothing and reports status 0.
    const QString url = ServiceUrl(path);
    return splitHttpUrl(url).https ? url : QString();
}

// Only the value is encoded, so an "&" inside it cannot begin another field; the name goes in as
// it is and must already suit a query.
QString field(const char *name, const QString &value)
{
    return QLatin1String(name) + QLatin1Char('=') + UrlEncode(value);
}

} // namespace

// "SU SD 1 42" sets all three flags, version 42 and ocsinfosuccess. The split keeps empty parts,
// so exactly one blank must stand between words. With fewer than four words the defaults come
// back; with a fourth word that is no number the flags are filled but ocsinfosuccess stays false,
// so check it before using the rest.
TOCSRect parseOCSInfoReply(const QString &reply)
{
    TOCSRect info;
    const QStringList words = reply.split(QLatin1Char(' '));
    if (words.size() < 4)
        return info;
    info.ocsinfoUS = words[0] == QLatin1String("SU");
    info.ocsinfoDS = words[1] == QLatin1String("SD");
    info.ocsinfoDE = words[2] == QLatin1String("1");
    bool ok = false;
    const qint32 version = words[3].trimmed().toInt(&ok, 10);
    if (ok) {
        info.ocsinfoDV = version;
        info.ocsinfosuccess = true;
    }
    return info;
}

StartupMessage parseStartupMessage(const QString &body)
{
    // Text that is not a JSON object gives an empty object, and a value that is not a string reads
    // as empty, so a bad reply yields empty texts and showStartupMessage then shows nothing.
    const QJsonObject object = QJsonDocument::fromJson(body.toUtf8()).object();
    return {object.value(QLatin1String("title")).toString(),
            object.value(QLatin1String("message")).toString(),
            object.value(QLatin1String("buttontitle")).toString(),
            object.value(QLatin1String("buttonlink")).toString()};
}

KanzoServiceCalls::KanzoServiceCalls(QObject *owner)
    : QObject(owner)
    , openLink(OpenUrl)
{}

KanzoServiceCalls::~KanzoServiceCalls()
{
    // The calls are deleted here, while httpcalls and openLink still exist; left to QObject they
    // would outlive these members.
    cancelAllHTTPcalls();
}

void KanzoServiceCalls::getOCSinfoFromServer(qint64 cliID, const TorvixSettings &msetting,
                                             OCSInfoAnswer done)
{
    // Both outcomes pass through this lambda, because parseOCSInfoReply leaves ocsinfodone false.
    // A failed call reports a default TOCSRect, which has ocsinfodone set and ocsinfosuccess
    // unset.
    auto report = [done](TOCSRect info) mutable {
        info.ocsinfodone = true;
        done.deliver(info);
    };
    startCall(
        serviceCallUrl(QStringLiteral("/iphone/getOCSClientInfo.php")),
        serviceFormOf(cliID, msetting.RemoteHost, msetting.Username, msetting.Password),
        [report](THTTPcall *call, const QString &) mutable {
            report(parseOCSInfoReply(QString::fromUtf8(call->BodyStream)));
        },
        [report](int) mutable { report({}); }, OrvixConfig::get().httpMaxBodyBytes);
}

void KanzoServiceCalls::tryEnableOCS(const TorvixSettings &account)
{
    // The empty lambdas are needed: startCall invokes its callbacks without a check, and calling
    // an empty std::function throws.
    startCall(
        serviceCallUrl(QStringLiteral("/iphone/tryOCSClientEnable.php")), account.serviceForm(),
        [](THTTPcall *, const QString &) {}, [](int) {}, OrvixConfig::get().httpMaxBodyBytes);
}

void KanzoServiceCalls::getFirmwareUpdateAV(const QString &SN, const QString &username,
                                            FirmwareAnswer result)
{
    startCall(
        serviceCallUrl(QStringLiteral("/iphone/fwavailable.php")),
        field("username", username) + QLatin1Char('&') + field("SN", SN) + QLatin1Char('&') +
            field("lang", currentLanguage()),
        [result](THTTPcall *call, const QString &) mutable {
            // The status is fixed at 200 because startCall runs this callback for no other. The
            // text is taken from BodyStream since the text argument is empty when the reply was
            // not marked as text.
            result.deliver(FirmwareAvailability::Answered, 200,
                           QString::fromUtf8(call->BodyStream));
        },
        [result](int httpCode) mutable {
            result.deliver(FirmwareAvailability::Failed, httpCode, {});
        },
        OrvixConfig::get().httpMaxBodyBytes);
}

void KanzoServiceCalls::getSnapShot(int snapshot, int snapdevice, const QString &snapac,
                                    BytesAnswer picture)
{
    getBytes(serviceCallUrl(QStringLiteral("/iphone/getsnapshot.php")),
             field("snapac", snapac) + QStringLiteral("&version=3&") +
                 field("snapshot", QString::number(snapshot)) + QLatin1Char('&') +
                 field("device", QString::number(snapdevice)),
             std::move(picture));
}

void KanzoServiceCalls::getLocalImage(int identifier, const QString &url, BytesAnswer picture)
{
    if (!isWebUrl(url)) {
        Log(QStringLiteral("Kanzo.getLocalImage: picture %1 has an address that is not http or "
                           "https; it is not fetched")
                .arg(identifier));
        // Reported after this call returns, so a run of such pictures cannot recurse.
        QTimer::singleShot(0, this, [picture]() mutable { picture.deliver(std::nullopt); });
        return;
    }
    getBytes(url, {}, std::move(picture));
}

void KanzoServiceCalls::getBytes(const QString &url, const QString &post, BytesAnswer answer)
{
    // Whatever the status, a failure becomes std::nullopt, while a 200 reply without content still
    // delivers an empty array. Pictures have their own size limit here, httpMaxImageBytes.
    startCall(
        url, post,
        [answer](THTTPcall *call, const QString &) mutable { answer.deliver(call->BodyStream); },
        [answer](int) mutable { answer.deliver(std::nullopt); },
        OrvixConfig::get().httpMaxImageBytes);
}

void KanzoServiceCalls::getWindowsMessageFromServer()
{
    startCall(
        serviceCallUrl(QStringLiteral("/iphone/windowscheck.php?") +
                       field("cv", QString::number(baseState().versionNumber)) +
                       QStringLiteral("&os=mac&") + field("lang", currentLanguage())),
        {},
        [this](THTTPcall *, const QString &text) {
            // Replies of ten characters or fewer count as no message. A reply not marked as text
            // arrives as an empty string and ends here too.
            if (text.size() > 10)
                showStartupMessage(parseStartupMessage(text));
        },
        [](int) {}, OrvixConfig::get().httpMaxBodyBytes);
}

void KanzoServiceCalls::showStartupMessage(const StartupMessage &startup)
{
    if (startup.title.isEmpty() || startup.message.isEmpty())
        return;
    // The link comes from outside: it may only open a web page.
    const bool hasButton = !startup.buttontitle.isEmpty() && isWebUrl(startup.buttonlink);
    // Without a usable button the message appears as a plain warning and its title is dropped.
    if (!hasButton) {
        ShowWarning(startup.message);
        return;
    }
    // The link is copied into the lambda because startup refers to a temporary of the caller.
    AskChoice(this, startup.message, startup.title, startup.buttontitle, QStringLiteral("Cancel"),
              [this, link = startup.buttonlink](bool open) {
                  if (open && openLink)
                      openLink(link);
              });
}

void KanzoServiceCalls::cancelAllHTTPcalls()
{
    // The list is emptied before the deletions, so code that runs during them finds no
    // half-deleted calls in httpcalls.
    const QList<THTTPcall *> calls = std::exchange(httpcalls, {});
    qDeleteAll(calls);
}

void KanzoServiceCalls::startCall(const QString &url, const QString &post, Done done, Failed failed,
                                  qint64 maxBodyBytes)
{
    if (url.isEmpty()) {
        // Reported from the event loop, so an asker gets its failure after its own request has
        // returned, as with a real call. Using this as context drops the report if the object is
        // destroyed first.
        QTimer::singleShot(0, this, [failed] { failed(0); });
        return;
    }
    auto *call = new THTTPcall(this);
    call->post = post;
    call->maxBodyBytes = maxBodyBytes;
    call->setOnFinished(this, [this, done, failed](THTTPcall *finished, int, int httpCode,
                                                   bool bodyText, const QString &body) {
        // Taken off the list first, so a callback may call cancelAllHTTPcalls without deleting the
        // call whose BodyStream it is reading.
        finish(finished);
        if (httpCode == 200)
            done(finished, bodyText ? body : QString());
        else
            failed(httpCode);
    });
    call->setOnFailed(this, [this, failed](THTTPcall *finished, int, int httpCode) {
        finish(finished);
        failed(httpCode);
    });
    // Listed, and its handlers set, before Connect, so that a call ending within Connect is still
    // found by finish.
    httpcalls.append(call);
    call->Connect(url, false);
}

void KanzoServiceCalls::finish(THTTPcall *call)
{
    httpcalls.removeOne(call);
    call->clearEvents();
    // Deletion is deferred because finish runs inside the call's own callback and done still reads
    // the call afterwards.
    call->deleteLater();
}
