/*
 * Turns what the editors and dialogs ask for into gateway requests, and the XML replies into typed
 * answers. Reads go out through askList or sendRequest; their callback parses the reply, passes it
 * through parsed where it is a list reply, and delivers the records. Changes go through store,
 * which adds the warning to the user, and check for demo mode before it. The callbacks that use
 * m_lists or parsed capture this, so the object has to outlive the requests in flight. m_lists
 * changes after a reply has parsed, so a bad reply leaves the earlier state in place.
 */
#include "gateway/FeatureRequests.h"

#include "core/DialogHooks.h"
#include "core/OrvixLog.h"
#include "core/SchedulerListItem.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/AlertLogReply.h"
#include "gateway/FirmwareResult.h"
#include "gateway/RequestKind.h"
#include "gateway/RequestOptions.h"
#include "gateway/ScheduleReply.h"
#include "gateway/TKanzo.h"

FeatureRequests::FeatureRequests(TKanzo &kanzo)
    : m_kanzo(kanzo)
{}

// Wraps failed for a callback that takes no arguments. The lambda is mutable because it delivers
// from its own captured copy, which would otherwise be const.
std::function<void()> FeatureRequests::told(Failure failed)
{
    return [failed]() mutable { failed.deliver(); };
}

// Replaces any failed callback already set in options but keeps an answered one, which addScene
// relies on to read its reply.
void FeatureRequests::store(const QString &path, int kind, const RequestBody &body,
                            KanzoRequestOptions options, Failure failed)
{
    // An error status, no answer in time or no connection: the editor has closed as if all
    // were well, so the user hears that the gateway kept nothing of it, and an asker that
    // showed the change already puts back what the gateway holds.
    auto notStored = [failed]() mutable {
        // The asker goes first, so that it can put its display back before the warning appears.
        failed.deliver();
        ShowWarning(QStringLiteral("Your orvix did not save the changes."));
    };
    options.doReturn = true;
    // There are two ways to fail: a request that was sent reports through this callback, and one
    // that could not be sent makes sendRequest return false. Both end in notStored.
    options.failed = [notStored](const TorvixRequest &) mutable { notStored(); };
    if (!m_kanzo.sendRequest(path, kind, body, nullptr, std::move(options)))
        notStored();
}

// Callers must stop when this returns false: failed has then been delivered already, and the
// records of the reply are not to be used. On success failed is left untouched.
bool FeatureRequests::parsed(const ListReply &reply, Failure &failed) const
{
    if (reply.ok())
        return true;
    Log(QStringLiteral("Kanzo could not read a list reply: ") + reply.error);
    failed.deliver();
    return false;
}

void FeatureRequests::getScenes(ScenesAnswer answer, Failure failed)
{
    m_kanzo.askList(
        QStringLiteral("/iphone/scenes"), RequestKind::SceneList, {}, singleRequest(2),
        [this, answer, failed](const TorvixRequest &reply) mutable {
            ScenesReply scenes = parseScenesXML(reply.requestResultString);
            if (!parsed(scenes, failed))
                return;
            // Kept before the answer goes out, so an asker that looks at listReplyState while
            // handling the answer sees the value of this same reply.
            m_lists.allownewscenes = scenes.allownewscenes;
            answer.deliver(std::move(scenes.scenes), scenes.allownewscenes);
        },
        told(failed), QStringLiteral("getScenarios"));
}

void FeatureRequests::getScene(int sceneID, SceneAnswer answer, Failure failed)
{
    m_kanzo.askList(
        QStringLiteral("/iphone/gscene"), RequestKind::SceneDetail, sidLine(sceneID),
        singleRequest(3, 3),
        [this, answer, failed](const TorvixRequest &reply) mutable {
            SceneReply scene = parseSceneXML(reply.requestResultString);
            if (!parsed(scene, failed))
                return;
            // A reply can parse and still hold no scene to edit: one marked as new, or one whose
            // id is 0, counts as a failure. With id 7 and no such mark, the enabled and disabled
            // items are delivered.
            if (!scene.newscene && scene.sceneId != 0)
                answer.deliver(scene.sceneId, std::move(scene.enabledItems),
                               std::move(scene.disabledItems));
            else
                failed.deliver();
        },
        told(failed), QStringLiteral("getScenario"), sceneID);
}

// In demo mode this returns without an answer, so the asker must not wait for one.
void FeatureRequests::addScene(SceneAddedAnswer answer)
{
    if (m_kanzo.demoNumber() != 0)
        return;
    KanzoRequestOptions options = singleRequest(3, 2);
    options.answered = [this, answer](const TorvixRequest &reply) mutable {
        SceneReply scene = parseSceneXML(reply.requestResultString);
        // There is no Failure to pass on here, so an empty one satisfies parsed. A reply that does
        // not parse is logged, and one that is not marked as a new scene is dropped; neither shows
        // the warning of store, since the request itself was answered.
        Failure unasked;
        if (parsed(scene, unasked) && scene.newscene)
            answer.deliver(scene.newsceneid, scene.newscenename);
    };
    store(QStringLiteral("/iphone/addscene"), RequestKind::AddScene, RequestBody().line({}),
          std::move(options));
}

// Takes no Failure, so a deletion that did not go through reaches the user as the warning from
// store, and the caller hears nothing.
void FeatureRequests::deleteScene(int sceneID)
{
    if (m_kanzo.demoNumber() == 0)
        store(QStringLiteral("/iphone/deletescene"), RequestKind::DeleteScene, sidLine(sceneID),
              singleRequest(3, 2));
}

// In demo mode nothing is sent and failed is not delivered, so an asker that already shows the new
// name gets no call to take it back.
void FeatureRequests::renameScene(int sceneID, const QString &newName, Failure failed)
{
    if (m_kanzo.demoNumber() == 0)
        store(QStringLiteral("/iphone/renamescene"), RequestKind::RenameScene,
              sidLine(sceneID).field(QStringLiteral("name"), newName), singleRequest(3, 2),
              std::move(failed));
}

void FeatureRequests::saveScene(const QString &scenedata)
{
    // The demo hands the document to its save hook, if one is set, and returns before store;
    // without a hook the document is dropped. The first argument tells the hook which kind of
    // document it gets, since saveScheduler uses the same hook.
    if (m_kanzo.demoNumber() != 0) {
        if (m_kanzo.onDemoSave)
            m_kanzo.onDemoSave(QStringLiteral("SaveScenario"), scenedata);
        return;
    }
    store(QStringLiteral("/iphone/sscene"), RequestKind::SceneSave,
          RequestBody().document(scenedata), singleRequest(2));
}

// Goes straight to sendRequest instead of store and ignores the result, so a preview that fails
// shows no warning. END follows compString directly and stands on a line of its own only if
// compString ends with a line break.
void FeatureRequests::previewComponents(const QString &compString)
{
    if (m_kanzo.demoNumber() == 0)
        m_kanzo.sendRequest(QStringLiteral("/iphone/previewscenario"), RequestKind::SceneSave,
                            RequestBody().document(compString + QLatin1String("END\n")), nullptr,
                            {.usePersistent = true, .version = 2});
}

// With no ids, or in demo mode, nothing is sent and answer is not delivered. A read that fails is
// not reported to the asker either.
void FeatureRequests::getCurrentValues(const QStringList &ids, ValuesAnswer answer)
{
    // A demo gateway has no present values to give.
    if (m_kanzo.demoNumber() != 0 || ids.isEmpty())
        return;
    RequestBody body;
    for (const QString &id : ids)
        body.field(QStringLiteral("id"), id);
    // One more id field, 0, follows the ids asked: for 12 and 15 the fields are 12, 15 and 0.
    body.field(QStringLiteral("id"), QStringLiteral("0"));
    KanzoRequestOptions options;
    options.answered = [ids, answer](const TorvixRequest &reply) mutable {
        QList<StatusValue> values = parseBatchedStatusReply(reply.requestResultString);
        // Drops what was not asked for, such as a value for the added id 0, and keeps the order of
        // the rest. Keys are compared as text, so 7 and 07 are different ids.
        values.removeIf([&ids](const StatusValue &value) { return !ids.contains(value.key); });
        answer.deliver(values);
    };
    QObject *asker = answer.asker();
    m_kanzo.sendRequest(QStringLiteral("/iphone/mstatus"), RequestKind::BatchedRead, body, asker,
                        std::move(options));
}

// Nothing of this reply is kept in m_lists; the parsed commands are moved straight to the asker.
void FeatureRequests::getCommands(ItemsAnswer answer, Failure failed)
{
    m_kanzo.askList(
        QStringLiteral("/iphone/gcommands"), RequestKind::CommandList, {}, singleRequest(2),
        [this, answer, failed](const TorvixRequest &reply) mutable {
            CommandsReply commands = parseCommandsXML(reply.requestResultString);
            if (parsed(commands, failed))
                answer.deliver(std::move(commands.commands));
        },
        told(failed), QStringLiteral("getCommands"));
}

void FeatureRequests::getSchedulers(SchedulesAnswer answer, Failure failed)
{
    m_kanzo.askList(
        QStringLiteral("/iphone/gschedule"), RequestKind::ScheduleList, {}, singleRequest(3, 3),
        [this, answer, failed](const TorvixRequest &reply) mutable {
            // The sun times of the last good reply go in as fallbacks. If that reply gave sunrise
            // 400 and this one names none, 400 is used again and stored again below; before the
            // first reply the fallback is 0. They must therefore be read before they are
            // overwritten.
            SchedulesReply schedules = parseschedulersXML(reply.requestResultString,
                                                          m_lists.sunrisetime, m_lists.sunsettime);
            if (!parsed(schedules, failed))
                return;
            m_lists.sunrisetime = schedules.sunrisetime;
            m_lists.sunsettime = schedules.sunsettime;
            answer.deliver(std::move(schedules.schedules));
        },
        told(failed), QStringLiteral("getSchedules"));
}

// Works like getCommands: one parse, no state kept, and failed told when the reply does not parse.
void FeatureRequests::getScheduleParts(ItemsAnswer answer, Failure failed)
{
    m_kanzo.askList(
        QStringLiteral("/iphone/gschactions"), RequestKind::ScheduleParts, {}, singleRequest(2),
        [this, answer, failed](const TorvixRequest &reply) mutable {
            PartsReply parts = parsePartsXML(reply.requestResultString);
            if (parsed(parts, failed))
                answer.deliver(std::move(parts.parts));
        },
        told(failed), QStringLiteral("getScheduleActions"));
}

void FeatureRequests::saveScheduler(const QString &schdata)
{
    // As in saveScene, the demo branch has to return before store, or a demo save would go out as
    // a real request.
    if (m_kanzo.demoNumber() != 0) {
        if (m_kanzo.onDemoSave)
            m_kanzo.onDemoSave(QStringLiteral("saveSchedule"), schdata);
        return;
    }
    store(QStringLiteral("/iphone/sschedule"), RequestKind::ScheduleSave,
          RequestBody().document(schdata), singleRequest(2));
}

void FeatureRequests::getAlertLog(AlertLogAnswer answer, qint64 SinceWhen, Failure failed)
{
    const TorvixSettings *account = m_kanzo.currentAccount();
    // The account is needed for its Profile below. Here failed is delivered before this method
    // returns, so the caller must be ready for it during the call.
    if (m_kanzo.demoNumber() != 0 || !account) {
        failed.deliver(); // a demo gateway keeps no log
        return;
    }
    // The start time is cut to its low 32 bits and written as a signed number: 1700000000 stays as
    // it is, -1 stays -1, and 4294967296 becomes 0.
    const QString arguments = QStringLiteral("Profile=%1&Fromwhere=%2")
                                  .arg(account->Profile)
                                  .arg(qint32(quint32(quint64(SinceWhen))));
    // The gateway is asked to pass the call on: the outer path is its proxy page, and the body
    // names the inner page and its arguments.
    KanzoRequestOptions options = proxiedRequest();
    options.answered = [this, answer, failed](const TorvixRequest &reply) mutable {
        AlertLogReply alerts = parseAlertLogXML(reply.requestResultString);
        if (parsed(alerts, failed))
            answer.deliver(std::move(alerts.alerts));
    };
    // One function serves both ways to fail, the callback after sending and the false result of
    // sendRequest.
    const std::function<void()> tell = told(failed);
    options.failed = [tell](const TorvixRequest &) { tell(); };
    if (!m_kanzo.sendRequest(QStringLiteral("/iphone/proxygeturlP"), RequestKind::AlertLog,
                             proxyCall(QStringLiteral("/iphone/getalertlog.php"), arguments),
                             nullptr, std::move(options)))
        tell();
}

// Has no Failure: in demo mode, on a failed request or on a reply that does not parse, the asker
// gets no call.
void FeatureRequests::getSimulation(SimulationAnswer answer)
{
    if (m_kanzo.demoNumber() != 0)
        return;
    KanzoRequestOptions options = singleRequest(3);
    options.answered = [this, answer](const TorvixRequest &reply) mutable {
        SimulationReply simulation = parseSimulationXML(reply.requestResultString);
        Failure unasked;
        if (!parsed(simulation, unasked))
            return;
        // Without access the remembered status and read-only flag stay as they were, but the asker
        // still gets its answer, with access false, so it can tell refusal from silence.
        if (simulation.access) {
            m_lists.simureadonly = simulation.simureadonly;
            m_lists.simustatus = simulation.simustatus;
        }
        answer.deliver(simulation.access, std::move(simulation.scenes), simulation.simureadonly,
                       simulation.simustatus);
    };
    m_kanzo.sendRequest(QStringLiteral("/iphone/gsimulation"), RequestKind::Simulation, {}, nullptr,
                        std::move(options));
}

// The caller is not told how it went; a failed save shows as the warning from store.
void FeatureRequests::saveSimulation(const QString &simudata)
{
    if (m_kanzo.demoNumber() == 0)
        store(QStringLiteral("/iphone/ssimulation"), RequestKind::NoReplyHandling,
              RequestBody().line({}).document(simudata), singleRequest(3));
}

// Does not touch m_lists.simustatus, so listReplyState gives the old status until the next
// getSimulation reply with access.
void FeatureRequests::setSimulationStatus(int nstatus, Failure failed)
{
    if (m_kanzo.demoNumber() == 0)
        store(QStringLiteral("/iphone/setsimulationstatus"), RequestKind::NoReplyHandling,
              RequestBody().line({}).field(QStringLiteral("status"), QString::number(nstatus)),
              singleRequest(3), std::move(failed));
}

// Both outcomes reach the same result, told apart by kind: getFirmwareInfo gets 1 with the reply's
// text, or -1 with an empty text. The status code is passed on in both cases.
void FeatureRequests::askFirmware(const QString &path, int kind, FirmwareAnswer result,
                                  int answerKind, int failureKind)
{
    KanzoRequestOptions options = singleRequest(2);
    QObject *asker = result.asker();
    options.answered = [result, answerKind](const TorvixRequest &reply) mutable {
        result.deliver(answerKind, reply.statusCode, reply.requestResultString);
    };
    options.failed = [result, failureKind](const TorvixRequest &reply) mutable {
        result.deliver(failureKind, reply.statusCode, QString());
    };
    m_kanzo.sendRequest(path, kind, {}, asker, std::move(options));
}

void FeatureRequests::getFirmwareInfo(FirmwareAnswer result)
{
    if (m_kanzo.demoNumber() == 0)
        askFirmware(QStringLiteral("/iphone/firmwareversion"), RequestKind::FirmwareInfo,
                    std::move(result), FirmwareResult::InfoArrived, FirmwareResult::InfoFailed);
}

void FeatureRequests::getFirmwareUpdate(FirmwareAnswer result, bool onlystatus)
{
    if (m_kanzo.demoNumber() != 0)
        return;
    // A status query and an update start share the kind for a good answer, 3, so the receiver
    // handles both alike. Their failures differ, -5 for the query and -4 for the start.
    if (onlystatus)
        askFirmware(QStringLiteral("/iphone/firmwareupdatestatus"), RequestKind::FirmwareStatus,
                    std::move(result), FirmwareResult::UpdateAnswer, FirmwareResult::StatusFailed);
    else
        askFirmware(QStringLiteral("/iphone/dofirmwareupdate"), RequestKind::FirmwareUpdate,
                    std::move(result), FirmwareResult::UpdateAnswer, FirmwareResult::StartFailed);
}
