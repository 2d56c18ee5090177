#pragma once

#include "core/ProgramClock.h"
#include "gateway/DemoEnergy.h"
#include "gateway/DemoRecords.h"
#include "gateway/DemoSonos.h"
#include "gateway/DemoThermostats.h"
#include "model/IKanzo.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <deque>
#include <vector>

class TKanzo;

// The simulated gateway of demo mode. While a demo runs the controller hands it
// value reads and writes, the scene, command and schedule lists, scene and
// schedule saving and statistics: reads are answered at once, every changed
// value comes back as its own status line 100 ms later, and lists arrive after
// 300 ms (500 ms for the scene list) through the same parsers a gateway reply
// reaches. Thermostats, Sonos players, the energy values and the EV chargers answer under
// their own keys (DemoThermostats, DemoSonos, DemoEnergy). Values, scenes and
// schedules live in memory only and are kept when a demo ends or another one starts. Main
// thread only.
class TDemoController : public QObject
{
    Q_OBJECT
public:
    // Made by the controller, which owns it; answers the controller's demo calls
    // and becomes the process-wide DemoController().
    explicit TDemoController(TKanzo *owner);
    ~TDemoController() override;

    // One status read: group is the status id as text; ids outside 0 to 100,
    // and keys that are no id at all, get no answer. The key "weather" gets the
    // demo forecast (demoWeatherValue).
    void getDemoValue(const QString &group, IKanzo::ValueReply &answer, int Tag);
    // One group write of the value text: changes the ids the group writes, runs
    // a scene, a central function or an HVAC mode.
    void setDemoValue(const QString &value, const QString &group);
    // Sets an id's kind and value without a status line.
    bool SetDemoStatus(int id, const QString &value, int kind);
    // Stores the value under the id's kind and queues its status line; false
    // (nothing stored or queued) when the value does not fit the kind.
    bool SetDemoStatusAndPush(int id, const QString &value);
    // The status text reaches the controller 100 ms later.
    void delayStatusData(const QString &S);
    QString statusValue(int id) const;

    void getScenarios();
    void getScenario(int SceneID);
    void getCommands();
    void getSchedules();
    void getScheduleActions();
    void SaveScenario(const QString &data);
    void saveSchedule(const QString &data);
    // The series' samples arrive about 100 ms later.
    void getStats(int sid, IKanzo::TextReply samples);

    // Names the built-in scenes, their parts and the schedule entry in the current language:
    // the controller is made before the settings choose the user's language.
    void nameInCurrentLanguage();

    const std::vector<TSceneinfo> &sceneList() const { return scenes; }
    const std::vector<TScheduleinfo> &scheduleList() const { return schedules; }

private:
    // Takes over the controller's demo calls.
    void answerFor(TKanzo *owner);
    void callScenario(const TSceneinfo &scene);
    void replyLater(ClockTimer &timer, int ms);
    void returnScenarios();
    void returnScenario();
    void returnCommands();
    void returnSchedules();
    void returnScheduleActions();
    void stimerTimed();
    void getStatsTimed(int sid, IKanzo::TextReply &answer);
    TSceneinfo *findScene(int sid);
    void log(const QString &text) const;

    TKanzo *kanzo;
    std::array<TStatusInfo, 101> statusA;
    struct TStatRequest
    {
        int sid;
        IKanzo::TextReply samples;
    };
    std::deque<TStatRequest> statRequests;
    std::vector<TSceneinfo> scenes;
    std::vector<TScheduleinfo> schedules;
    DemoThermostats thermostats;
    DemoSonos sonos;
    DemoEnergy energy;
    ClockTimer sctimer, scdtimer, scctimer, stimer, schtimer, scptimer;
    int sceneIDsave = 0;
};

// The demo controller of the one TKanzo, or nullptr while there is none.
TDemoController *DemoController();
