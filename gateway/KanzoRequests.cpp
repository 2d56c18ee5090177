// TKanzo: the gateway requests beyond value reads and writes.
#include "gateway/TKanzo.h"

#include "core/DeviceIdentity.h"
#include "core/Localisation.h"
#include "core/TorvixConThread.h"
#include "core/TorvixConnector.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/RequestKind.h"
#include "model/ThemeChoice.h"

#include <QDateTime>
#include <QUrl>

namespace {

// Page-open notices are known to gateways after this version.
constexpr int lastVersionWithoutPageOpen = 2005001;

// A single request on the last active route, never the persistent connection.
KanzoRequestOptions single(int version, int subVersion = -1)
{
    return {.usePersistent = false, .version = version, .subVersion = subVersion};
}

KanzoRequestOptions unanswered(int version, int subVersion = -1)
{
    KanzoRequestOptions options = single(version, subVersion);
    options.doReturn = false;
    return options;
}

KanzoRequestOptions proxied()
{
    KanzoRequestOptions options = single(3);
    options.hashLine = false;
    return options;
}

RequestBody sceneLine(int sceneID)
{
    return RequestBody().field(QStringLiteral("sid"), QString::number(sceneID));
}

// The proxied call to the maker's web service: an empty line, the call, its
// arguments (or an empty line) and an empty line.
RequestBody proxyCall(const QString &call, const QString &arguments = QString())
{
    RequestBody body;
    body.line(QString()).line(call).line(arguments);
    if (!arguments.isEmpty())
        body.line(QString());
    return body;
}

} // namespace

std::optional<GatewayAddress> parseGatewayAddress(const QString &typed)
{
    const qsizetype colon = typed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return GatewayAddress{typed, defaultGatewayPort};
    bool ok = false;
    const int port = typed.mid(colon + 1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return GatewayAddress{typed.left(colon), port};
}

bool TKanzo::checkAccountSettings(const QString &UN, const QString &PW, const QString &SK,
                                  const QString &HT, bool useOCS, QObject *target, int tag)
{
    const std::optional<GatewayAddress> address = parseGatewayAddress(HT);
    TorvixSettings *account = currentAccount();
    if (!address || !account)
        return false;
    lastCertLoad = 0;
    KanzoRequestOptions options = proxied();
    options.tag = tag;
    TorvixRequest *request =
        buildRequest(QStringLiteral("/iphone/serialget"), RequestKind::AccountCheck,
                     RequestBody()
                         .field(QStringLiteral("username"), UN)
                         .field(QStringLiteral("password"), PW)
                         .field(QStringLiteral("sk"), SK)
                         .line(QStringLiteral("version=3"))
                         .line({}),
                     target, options);
    if (!request)
        return false;
    m_requests.addPending(std::unique_ptr<TorvixRequest>(request));
    transmitTo(request, *address, useOCS, UN, PW, SK, account->appcert());
    return true;
}

void TKanzo::transmitTo(TorvixRequest *request, const GatewayAddress &address, bool useOCS,
                        const QString &UN, const QString &PW, const QString &SK,
                        const QString &certificate)
{
    orvixConnector->setAccount(sharedAccount(accountnr));
    orvixConnector->RequestS(request, address.host, address.port, useOCS, UN, PW, SK, certificate);
}

void TKanzo::askList(const QString &path, int kind, const RequestBody &body,
                     KanzoRequestOptions options, Answered answered, const QString &what, int id)
{
    if (demo == 0) {
        options.answered = std::move(answered);
        sendRequest(path, kind, body, nullptr, std::move(options));
        return;
    }
    auto request = std::make_unique<TorvixRequest>();
    request->postcom = path;
    request->toDo = kind;
    request->onTime = QDateTime::currentDateTime();
    request->doReturn = true;
    request->answered = std::move(answered);
    m_requests.addPending(std::move(request));
    if (onDemoList)
        onDemoList(what, id, nullptr);
}

bool TKanzo::listParsed(const ListReply &reply)
{
    if (!reply.ok())
        log(QStringLiteral("Kanzo could not read a list reply: ") + reply.error);
    return reply.ok();
}

void TKanzo::sendTwins(int kind, const RequestBody &body, QObject *target)
{
    // Linked before either is sent: a failure at once already knows its twin.
    const QString path = QStringLiteral("/iphone/proxygeturl");
    KanzoRequestOptions options = proxied();
    TorvixRequest *first = buildRequest(path, kind, body, target, options);
    if (!first)
        return;
    auto *second = buildRequest(path, kind, body, target, options);
    first->relatedRequest = second;
    second->relatedRequest = first;
    options.route = 1;
    enqueue(first, options);
    options.route = 2;
    enqueue(second, options);
}

void TKanzo::reloadConfigProxy(QObject *target)
{
    if (demo != 0)
        return;
    warnings.UPSKStatusWarning = warnings.UPSKStatusWarning3 = false;
    const TorvixSettings *account = currentAccount();
    if (!account)
        return;
    sendTwins(RequestKind::ProfileConfiguration,
              RequestBody()
                  .line(QString())
                  .line(QStringLiteral("/iphone/getconfigproxy.php?Profile=%1&DevType=Desktop&"
                                       "appv=3&DeviceToken=")
                            .arg(account->Profile) +
                        GetDeviceUUID())
                  .line(QString()),
              target);
}

void TKanzo::getProfiles(QObject *target)
{
    if (demo != 0)
        return;
    warnings.clearOtherWarnings();
    warnings.UPSKStatusWarning = warnings.UPSKStatusWarning3 = false;
    sendTwins(RequestKind::ProfileList, proxyCall(QStringLiteral("/iphone/getprofilesproxy.php")),
              target);
}

void TKanzo::getSonosImage(const QString &urls, QObject *target)
{
    m_sonosImageRequester = target;
    KanzoRequestOptions options = proxied();
    options.subVersion = 3;
    sendRequest(QStringLiteral("/iphone/proxysonosimage"), RequestKind::SonosAlbumArt,
                RequestBody().line(QString()).line(QString()).line(urls), target,
                std::move(options));
}

void TKanzo::SetDeviceToken()
{
    saveSettings();
    const TorvixSettings *account = currentAccount();
    if (!account)
        return;
    // The name is the user's text inside a query string: "&", "=" or "#" in it must
    // not start arguments of their own. All values go in at once, so that a "%"
    // in one of them is never taken for a place of the next.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(DeviceName));
    const QString arguments =
        QStringLiteral("Name=%1&Lang=%2&Token=%3&DeviceType=4&pid=%4&ds=%5&dsc=%6&dm=0&ovrn=%7")
            .arg(name, Lang, GetDeviceUUID(), QString::number(account->Profile),
                 QString::number(getDesign()), QString::number(getDesignScheme()),
                 QString::number(DeviceNameChanged ? 1 : 0));
    const RequestBody body = proxyCall(QStringLiteral("/iphone/setDeviceToken.php"), arguments);
    // One on each route, each on its own: not twins.
    for (int route : {1, 2}) {
        KanzoRequestOptions options = proxied();
        options.route = route;
        sendRequest(QStringLiteral("/iphone/proxygeturlP"), RequestKind::Registration, body,
                    nullptr, std::move(options));
    }
}

void TKanzo::learnScene(int sceneID)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/lscene"), RequestKind::LearnScene, sceneLine(sceneID),
                    nullptr, unanswered(3, 2));
}

void TKanzo::getScenes(ScenesAnswer answer)
{
    askList(
        QStringLiteral("/iphone/scenes"), RequestKind::SceneList, {}, single(2),
        [this, answer](const TorvixRequest &reply) mutable {
            ScenesReply scenes = parseScenesXML(reply.requestResultString);
            if (!listParsed(scenes))
                return;
            m_lists.allownewscenes = scenes.allownewscenes;
            answer.deliver(std::move(scenes.scenes), scenes.allownewscenes);
        },
        QStringLiteral("getScenarios"));
}

void TKanzo::getScene(int sceneID, SceneAnswer answer)
{
    askList(
        QStringLiteral("/iphone/gscene"), RequestKind::SceneDetail, sceneLine(sceneID),
        single(3, 3),
        [this, answer](const TorvixRequest &reply) mutable {
            SceneReply scene = parseSceneXML(reply.requestResultString);
            if (listParsed(scene) && !scene.newscene && scene.sceneId != 0)
                answer.deliver(scene.sceneId, std::move(scene.enabledItems),
                               std::move(scene.disabledItems));
        },
        QStringLiteral("getScenario"), sceneID);
}

void TKanzo::deleteScene(int sceneID, QObject *target)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/deletescene"), RequestKind::DeleteScene,
                    sceneLine(sceneID), target, single(3, 2));
}

void TKanzo::renameScene(int sceneID, const QString &newName, QObject *target)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/renamescene"), RequestKind::RenameScene,
                    sceneLine(sceneID).field(QStringLiteral("name"), newName), target,
                    single(3, 2));
}

void TKanzo::addScene(SceneAddedAnswer answer)
{
    if (demo != 0)
        return;
    KanzoRequestOptions options = single(3, 2);
    options.answered = [this, answer](const TorvixRequest &reply) mutable {
        SceneReply scene = parseSceneXML(reply.requestResultString);
        if (listParsed(scene) && scene.newscene)
            answer.deliver(scene.newsceneid, scene.newscenename);
    };
    sendRequest(QStringLiteral("/iphone/addscene"), RequestKind::AddScene, RequestBody().line({}),
                nullptr, std::move(options));
}

void TKanzo::saveScene(const QString &scenedata, QObject *target)
{
    if (demo != 0) {
        if (onDemoSave)
            onDemoSave(QStringLiteral("SaveScenario"), scenedata);
        return;
    }
    sendRequest(QStringLiteral("/iphone/sscene"), RequestKind::SceneSave,
                RequestBody().document(scenedata), target, single(2));
}

void TKanzo::previewComponents(const QString &compString, QObject *target)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/previewscenario"), RequestKind::SceneSave,
                    RequestBody().document(compString + QLatin1String("END\n")), target,
                    {.usePersistent = true, .version = 2});
}

void TKanzo::getCommands(ItemsAnswer answer)
{
    askList(
        QStringLiteral("/iphone/gcommands"), RequestKind::CommandList, {}, single(2),
        [this, answer](const TorvixRequest &reply) mutable {
            CommandsReply commands = parseCommandsXML(reply.requestResultString);
            if (listParsed(commands))
                answer.deliver(std::move(commands.commands));
        },
        QStringLiteral("getCommands"));
}

void TKanzo::getSchedulers(SchedulesAnswer answer)
{
    askList(
        QStringLiteral("/iphone/gschedule"), RequestKind::ScheduleList, {}, single(3, 3),
        [this, answer](const TorvixRequest &reply) mutable {
            SchedulesReply schedules = parseschedulersXML(reply.requestResultString,
                                                          m_lists.sunrisetime, m_lists.sunsettime);
            if (!listParsed(schedules))
                return;
            m_lists.sunrisetime = schedules.sunrisetime;
            m_lists.sunsettime = schedules.sunsettime;
            answer.deliver(std::move(schedules.schedules));
        },
        QStringLiteral("getSchedules"));
}

void TKanzo::getScheduleParts(ItemsAnswer answer)
{
    askList(
        QStringLiteral("/iphone/gschactions"), RequestKind::ScheduleParts, {}, single(2),
        [this, answer](const TorvixRequest &reply) mutable {
            PartsReply parts = parsePartsXML(reply.requestResultString);
            if (listParsed(parts))
                answer.deliver(std::move(parts.parts));
        },
        QStringLiteral("getScheduleActions"));
}

void TKanzo::saveScheduler(const QString &schdata, QObject *target)
{
    if (demo != 0) {
        if (onDemoSave)
            onDemoSave(QStringLiteral("saveSchedule"), schdata);
        return;
    }
    sendRequest(QStringLiteral("/iphone/sschedule"), RequestKind::ScheduleSave,
                RequestBody().document(schdata), target, single(2));
}

void TKanzo::getAlertLog(AlertLogAnswer answer, qint64 SinceWhen)
{
    const TorvixSettings *account = currentAccount();
    if (demo != 0 || !account)
        return;
    const QString arguments = QStringLiteral("Profile=%1&Fromwhere=%2")
                                  .arg(account->Profile)
                                  .arg(qint32(quint32(quint64(SinceWhen))));
    KanzoRequestOptions options = proxied();
    options.answered = [this, answer](const TorvixRequest &reply) mutable {
        AlertLogReply alerts = parseAlertLogXML(reply.requestResultString);
        if (listParsed(alerts))
            answer.deliver(std::move(alerts.alerts));
    };
    sendRequest(QStringLiteral("/iphone/proxygeturlP"), RequestKind::AlertLog,
                proxyCall(QStringLiteral("/iphone/getalertlog.php"), arguments), nullptr,
                std::move(options));
}

void TKanzo::getSimulation(SimulationAnswer answer)
{
    if (demo != 0)
        return;
    KanzoRequestOptions options = single(3);
    options.answered = [this, answer](const TorvixRequest &reply) mutable {
        SimulationReply simulation = parseSimulationXML(reply.requestResultString);
        if (!listParsed(simulation))
            return;
        if (simulation.access) {
            m_lists.simureadonly = simulation.simureadonly;
            m_lists.simustatus = simulation.simustatus;
        }
        answer.deliver(simulation.access, std::move(simulation.scenes), simulation.simureadonly,
                       simulation.simustatus);
    };
    sendRequest(QStringLiteral("/iphone/gsimulation"), RequestKind::Simulation, {}, nullptr,
                std::move(options));
}

void TKanzo::saveSimulation(const QString &simudata, QObject *target)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/ssimulation"), RequestKind::NoReplyHandling,
                    RequestBody().line({}).document(simudata), target, unanswered(3));
}

void TKanzo::setSimulationStatus(int nstatus, QObject *target)
{
    if (demo == 0)
        sendRequest(
            QStringLiteral("/iphone/setsimulationstatus"), RequestKind::NoReplyHandling,
            RequestBody().line({}).field(QStringLiteral("status"), QString::number(nstatus)),
            target, unanswered(3));
}

void TKanzo::getStatistics(int sid, QObject *target)
{
    if (demo != 0) {
        if (onDemoList)
            onDemoList(QStringLiteral("getStats"), sid, target);
        return;
    }
    KanzoRequestOptions options = single(3);
    options.nid = sid; // a failure names its series
    sendRequest(QStringLiteral("/iphone/gstatistic"), RequestKind::Statistics,
                sceneLine(sid).line({}), target, std::move(options));
}

void TKanzo::getSnapShot(int snapshot, int snapdevice, QObject *target)
{
    if (demo != 0)
        return;
    KanzoRequestOptions options = single(3);
    options.nid = snapshot;
    sendRequest(QStringLiteral("/iphone/getsnapshot"), RequestKind::AlertSnapshot,
                RequestBody()
                    .field(QStringLiteral("snapshot"), QString::number(snapshot))
                    .field(QStringLiteral("device"), QString::number(snapdevice))
                    .line({}),
                target, std::move(options));
}

void TKanzo::getSnapShot(int snapshot, int snapdevice, const QString &snapac, QObject *Sender)
{
    if (snapac.isEmpty())
        getSnapShot(snapshot, snapdevice, Sender);
    else if (demo == 0)
        m_serviceCalls->getSnapShot(snapshot, snapdevice, snapac);
}

void TKanzo::getOCSinfoFromServer(const TorvixSettings &msetting)
{
    const TorvixSettings *account = currentAccount();
    m_serviceCalls->getOCSinfoFromServer(account ? account->cliID : 0, msetting);
}

void TKanzo::tryEnableOCS()
{
    if (const TorvixSettings *account = currentAccount())
        m_serviceCalls->tryEnableOCS(*account);
}

void TKanzo::getFirmwareUpdateAV(const QString &SN, const QString &username, QObject *)
{
    if (demo == 0)
        m_serviceCalls->getFirmwareUpdateAV(SN, username);
}

void TKanzo::cancelAllHTTPcalls()
{
    m_serviceCalls->cancelAllHTTPcalls();
}

void TKanzo::PageOpened(int p)
{
    const TorvixSettings *account = currentAccount();
    if (demo != 0 || !account || GatewayVersion <= lastVersionWithoutPageOpen)
        return;
    sendRequest(QStringLiteral("/iphone/pageopen"), RequestKind::PageOpen,
                RequestBody().line(QStringLiteral("pageopened=%1,%2").arg(account->Profile).arg(p)),
                nullptr, unanswered(2));
}

void TKanzo::enableRemoteAccess()
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/enableremoteaccess"), RequestKind::RemoteAccessOn,
                    RequestBody().line({}), nullptr, single(3));
}

void TKanzo::disableRemoteAccess()
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/disableremoteaccess"), RequestKind::RemoteAccessOff,
                    RequestBody().line({}), nullptr, single(3));
}

void TKanzo::getFirmwareInfo(QObject *target)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/firmwareversion"), RequestKind::FirmwareInfo, {},
                    target, single(2));
}

void TKanzo::getFirmwareUpdate(QObject *target, bool onlystatus)
{
    if (demo != 0)
        return;
    if (onlystatus)
        sendRequest(QStringLiteral("/iphone/firmwareupdatestatus"), RequestKind::FirmwareStatus, {},
                    target, single(2));
    else
        sendRequest(QStringLiteral("/iphone/dofirmwareupdate"), RequestKind::FirmwareUpdate, {},
                    target, single(2));
}

void TKanzo::getSEMhtml(QObject *target, bool combinedfases, int phase, int chart)
{
    sendRequest(QStringLiteral("/semcharts"), RequestKind::EnergyChart,
                RequestBody().line(QStringLiteral("sum=%1,lang=%2,phase=%3,chart=%4")
                                       .arg(combinedfases ? 1 : 0)
                                       .arg(Translate(QStringLiteral("langcode")))
                                       .arg(phase)
                                       .arg(chart)),
                target, single(2));
}

void TKanzo::execOnSEM(QObject *target, quint64 sid, const QString &command)
{
    KanzoRequestOptions options = single(2);
    options.snid = QString::number(sid);
    sendRequest(QStringLiteral("/semset"), RequestKind::EnergyCommand, RequestBody().line(command),
                target, std::move(options));
}
