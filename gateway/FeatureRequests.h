#pragma once

#include "core/AlertLogItem.h"
#include "core/AskerReply.h"
#include "core/SchedulerListItem.h"
#include "gateway/SceneReplies.h"
#include "gateway/StatusReplies.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TKanzo;
class RequestBody;
struct KanzoRequestOptions;
struct ListReply;

// The gateway requests of the editors and dialogs: scenes, commands, schedules and their
// actions, the alert log, the presence simulation and the firmware. Each answer goes to the
// one who asked only, once, and never after the asker is gone (AskerReply); a list reply that
// does not parse is logged and answers nothing. A list whose asker also gives a Failure is
// told when it will not come: an error status, no answer within the gateway's time-out, no
// connection, a reply that does not parse, or nothing to ask (no account). The controller
// owns it and carries its requests; in demo mode the lists come from the demo gateway and the
// rest is not sent. Main thread only.
class FeatureRequests
{
public:
    explicit FeatureRequests(TKanzo &kanzo);

    using Schedules = std::vector<std::unique_ptr<SchedulerListItem>>;
    using ScenesAnswer = AskerReply<SceneItems, bool /*canadd*/>;
    using SceneAnswer =
        AskerReply<int /*sceneid*/, SceneItems /*enabled*/, SceneItems /*disabled*/>;
    using SceneAddedAnswer = AskerReply<int /*sceneid*/, const QString & /*name*/>;
    using ItemsAnswer = AskerReply<SceneItems>;
    using SchedulesAnswer = AskerReply<Schedules>;
    using AlertLogAnswer = AskerReply<std::vector<AlertLogItem>>;
    using SimulationAnswer =
        AskerReply<bool /*access*/, SceneItems, bool /*readonly*/, int /*status*/>;
    // The values the gateway gave, in its order, for the ids asked.
    using ValuesAnswer = AskerReply<const QList<StatusValue> &>;
    // A FirmwareResult kind, the reply's status and its text.
    using FirmwareAnswer = AskerReply<int /*kind*/, int /*status*/, const QString & /*text*/>;
    using Failure = AskerReply<>;

    void getScenes(ScenesAnswer answer, Failure failed = {});
    void getScene(int sceneID, SceneAnswer answer, Failure failed = {});
    void addScene(SceneAddedAnswer answer);
    void deleteScene(int sceneID);
    // A rename or status change the gateway did not store tells failed, then the user.
    void renameScene(int sceneID, const QString &newName, Failure failed = {});
    // Editor XML is sent as given: the body is framed by its length, so its own lines cannot
    // end the request early.
    void saveScene(const QString &scenedata);
    void previewComponents(const QString &compString);
    // The present values of a scene's parts (their component ids), in one batched read.
    void getCurrentValues(const QStringList &ids, ValuesAnswer answer);
    void getCommands(ItemsAnswer answer, Failure failed = {});
    void getSchedulers(SchedulesAnswer answer, Failure failed = {});
    void getScheduleParts(ItemsAnswer answer, Failure failed = {});
    void saveScheduler(const QString &schdata);
    void getAlertLog(AlertLogAnswer answer, qint64 SinceWhen, Failure failed = {});
    void getSimulation(SimulationAnswer answer);
    void saveSimulation(const QString &simudata);
    void setSimulationStatus(int nstatus, Failure failed = {});
    void getFirmwareInfo(FirmwareAnswer result);
    void getFirmwareUpdate(FirmwareAnswer result, bool onlystatus);

    // What the last list replies said; the sun times carry over to schedule replies that
    // leave them out.
    struct ListReplyState
    {
        bool allownewscenes = false;
        int sunrisetime = 0;
        int sunsettime = 0;
        bool simureadonly = false;
        int simustatus = 0;
    };
    const ListReplyState &listReplyState() const { return m_lists; }

private:
    // Sends a request that stores what the user entered; its failure is told to the user.
    void store(const QString &path, int kind, const RequestBody &body, KanzoRequestOptions options,
               Failure failed = {});
    // What the controller calls when a list request fails.
    static std::function<void()> told(Failure failed);
    // Logs a list reply that does not parse and tells failed; true when it parsed.
    bool parsed(const ListReply &reply, Failure &failed) const;
    // A firmware request: its answer reaches result as answerKind, its failure as failureKind.
    void askFirmware(const QString &path, int kind, FirmwareAnswer result, int answerKind,
                     int failureKind);

    TKanzo &m_kanzo;
    ListReplyState m_lists;
};
