/*
 * Plays the gateway for a TKanzo object. The constructor fills the status table, scenes and
 * schedules with demo data and puts itself behind the owner's onDemo callbacks. Value reads are
 * answered at once, while lists and statistics come back through timers. A write goes to the
 * thermostat, player or energy simulation or into the status table, and the resulting status lines
 * reach TKanzo later through ProcessStatusDataDemo. Scene calls, scene lists and scene saves work
 * on the same scenes, so a saved scene takes effect at its next call.
 */
#include "gateway/TDemoController.h"

#include "core/OrvixLog.h"
#include "core/ProgramClock.h"
#include "gateway/DemoData.h"
#include "gateway/DemoProfiles.h"
#include "gateway/DemoWeather.h"
#include "gateway/DemoXml.h"
#include "gateway/RequestKind.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"

#include <QDateTime>

namespace {

constexpr int statusDelayMs = 100;
constexpr int sceneListDelayMs = 500;
constexpr int listDelayMs = 300;
constexpr int statsDelayMs = 100;

// The guarded pointer turns null by itself when the controller is destroyed, so the destructor
// need not reset it.
QPointer<TDemoController> &currentDemoController()
{
    static QPointer<TDemoController> current;
    return current;
}

qint64 localMidnight()
{
    // The local wall-clock time counted as if it were UTC, cut to the day.
    const QDateTime now = programClock().now();
    const qint64 wallClock = QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
    // The remainder is the time of day in seconds: 1000000000 leaves 6400 and gives 999993600.
    return wallClock - wallClock % 86400;
}

} // namespace

TDemoController *DemoController()
{
    return currentDemoController().data();
}

TDemoController::TDemoController(TKanzo *owner)
    : QObject(owner)
    , kanzo(owner)
{
    for (const DemoData::Status &status : DemoData::statuses())
        SetDemoStatus(status.id, QLatin1String(status.first), status.kind);
    for (const DemoData::Scene &scene : DemoData::scenes()) {
        TSceneinfo info;
        info.init(scene.number);
        scenes.push_back(info);
    }
    schedules.push_back(firstDemoSchedule());
    const std::pair<ClockTimer *, void (TDemoController::*)()> replies[] = {
        {&sctimer, &TDemoController::returnScenarios},
        {&scdtimer, &TDemoController::returnScenario},
        {&scctimer, &TDemoController::returnCommands},
        {&schtimer, &TDemoController::returnSchedules},
        {&scptimer, &TDemoController::returnScheduleActions},
        {&stimer, &TDemoController::stimerTimed},
    };
    for (const auto &[timer, reply] : replies) {
        // replyLater relies on this: a timer that has fired must be inactive again, or later
        // requests would never start it.
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &ClockTimer::timeout, this, reply);
    }
    answerFor(owner);
    currentDemoController() = this;
}

void TDemoController::nameInCurrentLanguage()
{
    for (TSceneinfo &scene : scenes) {
        // A scene built afresh by init serves as the source of the names. Only names are copied,
        // so the enabled flags and values set by SaveScenario survive a change of language.
        TSceneinfo builtin;
        builtin.init(scene.sid);
        if (builtin.name.isEmpty())
            continue;
        scene.name = builtin.name;
        for (TSceneInfoPart &part : scene.parts) {
            for (const TSceneInfoPart &named : builtin.parts) {
                if (named.sid == part.sid)
                    part.name = named.name;
            }
        }
    }
    const TScheduleinfo builtin = firstDemoSchedule();
    for (TScheduleinfo &schedule : schedules) {
        if (schedule.sid == builtin.sid)
            schedule.name = builtin.name;
    }
}

void TDemoController::answerFor(TKanzo *owner)
{
    owner->onDemoRead = [this](const QString &group, IKanzo::ValueReply value, int tag) {
        getDemoValue(group, value, tag);
    };
    owner->onDemoWrite = [this](const QString &value, const QString &group, const QString &,
                                QObject *) { setDemoValue(value, group); };
    owner->onDemoList = [this](const QString &what, int id) {
        if (what == QLatin1String("getScenarios"))
            getScenarios();
        else if (what == QLatin1String("getScenario"))
            getScenario(id);
        else if (what == QLatin1String("getCommands"))
            getCommands();
        else if (what == QLatin1String("getSchedules"))
            getSchedules();
        else if (what == QLatin1String("getScheduleActions"))
            getScheduleActions();
    };
    owner->onDemoStatistics = [this](int sid, IKanzo::TextReply samples) {
        getStats(sid, std::move(samples));
    };
    owner->onDemoSave = [this](const QString &what, const QString &data) {
        if (what == QLatin1String("SaveScenario"))
            SaveScenario(data);
        else if (what == QLatin1String("saveSchedule"))
            saveSchedule(data);
    };
}

TDemoController::~TDemoController() = default;

void TDemoController::log(const QString &text) const
{
    Log(QStringLiteral("Demo.") + text);
}

void TDemoController::getDemoValue(const QString &group, IKanzo::ValueReply &answer, int Tag)
{
    // Each simulation returns nothing for a key it does not hold, so the search moves on to the
    // next one and ends at the numbered status table.
    if (const std::optional<QString> thermostat = thermostats.status(group)) {
        answer.deliver(group, *thermostat, Tag);
        return;
    }
    if (const std::optional<QString> player = sonos.status(group)) {
        answer.deliver(group, *player, Tag);
        return;
    }
    if (const std::optional<QString> flows =
            energy.status(group, programClock().now().time().msecsSinceStartOfDay() / 1000)) {
        answer.deliver(group, *flows, Tag);
        return;
    }
    if (group == QLatin1String("weather")) {
        answer.deliver(group, demoWeatherValue(programClock().now().toSecsSinceEpoch()), Tag);
        return;
    }
    int id = -1;
    // Another key that is no id is not simulated.
    if (!demoWholeNumber(group, id) || id < 0 || id >= int(statusA.size()))
        return;
    if (id == DemoData::clockStatusId) {
        // A gateway keeps its local time, without a zone.
        const QDateTime now = programClock().now();
        // The offset is added to the UTC seconds: at UTC+1 it is 3600, so noon UTC is sent as the
        // count for 13:00.
        answer.deliver(group, QString::number(now.toSecsSinceEpoch() + now.offsetFromUtc()), Tag);
        return;
    }
    answer.deliver(group, statusA[size_t(id)].getValue(), Tag);
}

QString TDemoController::statusValue(int id) const
{
    return id >= 0 && id < int(statusA.size()) ? statusA[size_t(id)].getValue() : QString();
}

bool TDemoController::SetDemoStatus(int id, const QString &value, int kind)
{
    if (id < 0 || id >= int(statusA.size()))
        return false;
    statusA[size_t(id)].t = quint8(kind);
    return statusA[size_t(id)].setValue(value);
}

bool TDemoController::SetDemoStatusAndPush(int id, const QString &value)
{
    if (id < 0 || id >= int(statusA.size()))
        return false;
    TStatusInfo &status = statusA[size_t(id)];
    if (!status.setValue(value)) {
        log(QStringLiteral("SetDemoStatusAndPush: '%1' is not a whole number for id %2")
                .arg(value)
                .arg(id));
        return false;
    }
    // Id 12 of the whole-number kind with value 1 sends "S 12 I 1". A status of a kind other than
    // these two is stored without a line, and the call still returns true.
    if (status.t == DemoData::kindInteger)
        delayStatusData(QStringLiteral("S %1 I %2\n").arg(id).arg(value));
    else if (status.t == DemoData::kindFloat)
        delayStatusData(QStringLiteral("S %1 F %2\n").arg(id).arg(value));
    return true;
}

void TDemoController::delayStatusData(const QString &S)
{
    // One timer per line: a write that changes many ids delivers many lines.
    ClockTimer::singleShot(statusDelayMs, this, [this, S] { kanzo->ProcessStatusDataDemo(S); });
}

void TDemoController::setDemoValue(const QString &value, const QString &group)
{
    // A simulation that takes the command ends the write here, so the tables below never see it.
    if (thermostats.command(group) || sonos.command(group, value))
        return;
    // The second field between dashes picks the charger, 7 in "a-7-b"; when energy has no status
    // under its key, no line is sent.
    if (energy.command(group, value)) {
        // The charger row reads its new status at once.
        const QString key = chargerStatusKey(group.section(QLatin1Char('-'), 1, 1));
        if (const std::optional<QString> now = energy.status(key, 0))
            delayStatusData(QStringLiteral("S %1 S %2\n").arg(key, *now));
        return;
    }
    // A value that does not fit its id ends the write; what was applied stays.
    for (const DemoData::GroupWrite &write : DemoData::groupMap()) {
        if (group == QLatin1String(write.group) && !SetDemoStatusAndPush(write.id, value))
            return;
    }
    // The blocks from here on are no alternatives: a group found in several of them, or in the map
    // above as well, runs through each. An early return comes only from a value that does not fit.
    if (DemoData::isSceneCallGroup(group)) {
        const QString number = kanzo->demoNumber() == 3 ? DemoData::demo3SceneNumber(value) : value;
        int sceneNumber = 0;
        // The scene number is stored and its line queued before the scene's own values; a number
        // that cannot be read calls no scene.
        if (!SetDemoStatusAndPush(DemoData::sceneStatusId, number) ||
            !demoWholeNumber(number, sceneNumber))
            return;
        for (const TSceneinfo &scene : scenes) {
            if (scene.sid == sceneNumber)
                callScenario(scene);
        }
    }
    for (const DemoData::CentralFunction &function : DemoData::centralFunctions()) {
        if (group != QLatin1String(function.group))
            continue;
        for (const DemoData::Assignment &assignment : function.values)
            SetDemoStatusAndPush(assignment.id, QLatin1String(assignment.value));
    }
    if (group == QLatin1String(DemoData::hvacModeGroup)) {
        if (!SetDemoStatusAndPush(DemoData::hvacModeStatusId, value))
            return;
        // The mode is applied before the set point that belongs to it; an empty text means that
        // this mode leaves the set point as it is.
        const QString setpoint = DemoData::setpointForMode(value);
        if (!setpoint.isEmpty())
            SetDemoStatusAndPush(DemoData::setpointStatusId, setpoint);
    }
    if (group == QLatin1String(DemoData::setpointGroup))
        SetDemoStatusAndPush(DemoData::setpointStatusId, value);
}

void TDemoController::callScenario(const TSceneinfo &scene)
{
    for (const TSceneInfoPart &part : scene.parts) {
        // Parts switched off by SaveScenario keep their value but are not written when the scene
        // is called.
        if (part.enabled == 1)
            SetDemoStatusAndPush(part.sid, QString::number(part.ival));
    }
}

// The result points into scenes, so it holds only until that vector grows or shrinks; nullptr
// means that no scene has this number.
TSceneinfo *TDemoController::findScene(int sid)
{
    // The last match wins, as the gateway looks it up.
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        if (it->sid == sid)
            return &*it;
    }
    return nullptr;
}

void TDemoController::replyLater(ClockTimer &timer, int ms)
{
    // A request while the reply is due is served by that one reply.
    if (!timer.isActive())
        timer.start(ms);
}

void TDemoController::getScenarios()
{
    replyLater(sctimer, sceneListDelayMs);
}

void TDemoController::getScenario(int SceneID)
{
    sceneIDsave = SceneID;
    replyLater(scdtimer, listDelayMs);
}

void TDemoController::getCommands()
{
    replyLater(scctimer, listDelayMs);
}

void TDemoController::getSchedules()
{
    replyLater(schtimer, listDelayMs);
}

void TDemoController::getScheduleActions()
{
    replyLater(scptimer, listDelayMs);
}

void TDemoController::returnScenarios()
{
    kanzo->answerDemoRequests(RequestKind::SceneList, demoScenesXml(scenes));
}

void TDemoController::returnScenario()
{
    // A scene that does not exist gets no reply, as from the gateway.
    if (const TSceneinfo *scene = findScene(sceneIDsave))
        kanzo->answerDemoRequests(RequestKind::SceneDetail, demoSceneXml(*scene));
}

void TDemoController::returnCommands()
{
    kanzo->answerDemoRequests(RequestKind::CommandList, demoCommandsXml());
}

void TDemoController::returnSchedules()
{
    // Schedules are numbered by position just before they are listed: once 1 of 0, 1 and 2 is
    // removed, the next list shows 0 and 1. saveSchedule looks schedules up by these numbers.
    for (size_t n = 0; n < schedules.size(); ++n)
        schedules[n].sid = int(n);
    kanzo->answerDemoRequests(RequestKind::ScheduleList, demoSchedulesXml(schedules));
}

void TDemoController::returnScheduleActions()
{
    // The actions offered are the parts of the first scene; front() must not be called on an empty
    // vector, so without scenes an empty list is used.
    const std::vector<TSceneInfoPart> none;
    kanzo->answerDemoRequests(RequestKind::ScheduleParts,
                              demoScheduleActionsXml(scenes.empty() ? none : scenes.front().parts));
}

void TDemoController::SaveScenario(const QString &data)
{
    // Read whole before anything changes: a broken document changes nothing.
    const std::optional<SavedScene> saved = readSavedScene(data);
    if (!saved) {
        log(QStringLiteral("SaveScenario: the scene document has a missing or wrong number"));
        return;
    }
    TSceneinfo *scene = findScene(saved->sceneId);
    if (!scene)
        return;
    // All parts are switched off first, so a part that the document leaves out ends up disabled.
    for (TSceneInfoPart &part : scene->parts)
        part.enabled = 0;
    // A negative value leaves its part off: for parts 4 and 7 and a document with 4 = 1 and 7 =
    // -1, part 4 is enabled with value 1, and part 7 is disabled with its former value.
    for (const auto &[sid, value] : saved->values) {
        if (value < 0)
            continue;
        for (TSceneInfoPart &part : scene->parts) {
            if (part.sid == sid) {
                part.enabled = 1;
                part.ival = value;
            }
        }
    }
}

void TDemoController::saveSchedule(const QString &data)
{
    const std::optional<SavedSchedule> saved = readSavedSchedule(data);
    if (!saved) {
        log(QStringLiteral("saveSchedule: the schedule document has a missing or wrong number"));
        return;
    }
    // Searched from the end, so that the last schedule with the number is the one changed, as
    // findScene does for scenes.
    auto found = std::find_if(schedules.rbegin(), schedules.rend(),
                              [&](const TScheduleinfo &s) { return s.sid == saved->nr; });
    if (saved->remove) {
        // base() of a reverse iterator lies one place behind its element: for index 1,
        // found.base() is index 2, so the step to the next one is needed to erase index 1. An
        // unknown number removes nothing.
        if (found != schedules.rend())
            schedules.erase(std::next(found).base());
        return;
    }
    // An unknown number adds the schedule at the end; returnSchedules gives it its number with the
    // next list.
    if (found != schedules.rend())
        *found = saved->fields;
    else
        schedules.push_back(saved->fields);
}

void TDemoController::getStats(int sid, IKanzo::TextReply samples)
{
    // Each request brings its own callback, so unlike the list requests they are queued one by
    // one, and a single run of the timer answers them all.
    statRequests.push_back({sid, std::move(samples)});
    replyLater(stimer, statsDelayMs);
}

void TDemoController::stimerTimed()
{
    // An answer may lead to another getStats call. The request is therefore moved out and removed
    // before it is answered, and one added meanwhile is still served by this loop.
    while (!statRequests.empty()) {
        TStatRequest request = std::move(statRequests.front());
        statRequests.pop_front();
        getStatsTimed(request.sid, request.samples);
    }
}

void TDemoController::getStatsTimed(int sid, IKanzo::TextReply &answer)
{
    // The reply is put together from a header made for this series and a stored sample set chosen
    // by number: set 2 is read from demostats2.
    const DemoStatsReply reply = demoStatsReply(sid, localMidnight());
    // Without its samples the series gets no answer, as from a gateway that has none.
    if (const auto samples = demoResource(QStringLiteral("demostats%1").arg(reply.sampleSet)))
        answer.deliver(reply.header + QString::fromLatin1(*samples));
}
