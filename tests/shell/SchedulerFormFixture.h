#pragma once

#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "shell/ScenariosFormFixture.h"
#include "shell/TSchedulerForm.h"
#include "support/gateway/RecordingKanzo.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace orvixtest {

// The schedule editor's lists as a gateway answers them: a dimmer with colour temperature
// (11), a set point (14) and a shutter with slats (15); commands Audio > Volume (c2) and
// Heating curve (c4); schedules of every kind.
inline const QString partsXml = QStringLiteral(
    "<scheduleactions>"
    "<action><id>11</id><name>Ceiling light</name><options>2</options><type>1</type></action>"
    "<action><id>14</id><name>Living room</name><options>0</options><type>32</type></action>"
    "<action><id>15</id><name>Blinds</name><options>2</options><type>36</type></action>"
    "</scheduleactions>");
inline const QString scheduleCommandsXml = QStringLiteral(
    "<COMMANDS><COMMAND><CID>c1</CID><DESC>Audio</DESC><TYPE>1</TYPE><COMMANDS>"
    "<COMMAND><CID>c2</CID><DESC>Volume</DESC><TYPE>2</TYPE><VALUE>20</VALUE><MIN>0</MIN>"
    "<MAX>100</MAX></COMMAND></COMMANDS></COMMAND>"
    "<COMMAND><CID>c4</CID><DESC>Heating curve</DESC><TYPE>3</TYPE><VALUE>1.25</VALUE>"
    "<MIN>0.5</MIN><MAX>3.5</MAX></COMMAND></COMMANDS>");

inline QString scheduleXml(int nr, int type, const QString &name, const QString &fields,
                           const QString &lists = {})
{
    return QStringLiteral("<schedule><nr>%1</nr><type>%2</type><name>%3</name>%4%5</schedule>")
        .arg(nr)
        .arg(type)
        .arg(name, fields, lists);
}

inline QString schedulesXml(const QString &entries, bool addnotallowed = false)
{
    return QStringLiteral("<schedules><sun/><sunrisetime>712</sunrisetime>"
                          "<sunsettime>1745</sunsettime>") +
           (addnotallowed ? QStringLiteral("<addnotallowed/>") : QString()) + entries +
           QStringLiteral("</schedules>");
}

// Wake up (0): standard, the light at 6:45 on weekdays. Music (1): standard, a command that
// the gateway no longer lists. Heating (2): a day schedule with three actions, the first two
// on the light, and three times, one at sunset - 30. Week (3): two actions, times on Monday
// and Wednesday.
inline QString sampleSchedules(bool addnotallowed = false)
{
    const QString standard =
        QStringLiteral("<enabled>1</enabled><enabledComponent>-1</enabledComponent>"
                       "<wday>62</wday><hour>6</hour><minute>45</minute>"
                       "<componentID>11</componentID><ivalue>80</ivalue>");
    const QString action = QStringLiteral(
        "<action><nr>%1</nr><id>%1</id><name>%2</name><color>%3</color><sceneID>0</sceneID>"
        "<componentID>%4</componentID><ivalue>%5</ivalue><command>%6</command></action>");
    const QString time = QStringLiteral(
        "<time><sdid>%1</sdid><action>%2</action><wday>%3</wday><hour>%4</hour><min>0</min>"
        "%5</time>");
    const QString heating =
        "<actions>" + action.arg(1).arg("Bright", "red").arg(11).arg(100).arg("") +
        action.arg(2).arg("Dim", "blue").arg(11).arg(20).arg("") +
        action.arg(3).arg("Steep", "green").arg(-10).arg(0).arg("c4,2") + "</actions><times>" +
        time.arg(1).arg(1).arg(0).arg(6).arg("") +
        time.arg(2).arg(2).arg(0).arg(9).arg("<sunset/><diffmin>-30</diffmin>") +
        time.arg(3).arg(3).arg(0).arg(22).arg("") + "</times>";
    const QString week =
        "<actions>" + action.arg(1).arg("Up", "yellow").arg(-10).arg(0).arg("c2,40") +
        action.arg(2).arg("Down", "orange").arg(-10).arg(0).arg("c2,10") + "</actions><times>" +
        time.arg(1).arg(1).arg(1).arg(7).arg("") + time.arg(2).arg(2).arg(1).arg(22).arg("") +
        time.arg(3).arg(1).arg(3).arg(8).arg("") + "</times>";
    const QString plain =
        QStringLiteral("<enabled>1</enabled><enabledComponent>-1</enabledComponent>"
                       "<hour>255</hour><minute>255</minute>");
    return schedulesXml(
        scheduleXml(0, 0, "Wake up", standard) +
            scheduleXml(1, 0, "Music",
                        "<enabled>1</enabled><enabledComponent>-1</enabledComponent><hour>8</hour>"
                        "<minute>0</minute><componentID>-10</componentID><command>c9,1</command>") +
            scheduleXml(2, 1, "Heating", plain, heating) + scheduleXml(3, 2, "Week", plain, week),
        addnotallowed);
}

class SchedulerFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        form.done = [this] { ++finished; };
    }

    // The last request to path, answered with text.
    void answer(const QString &path, const QString &text)
    {
        const qsizetype index = kanzo.paths.lastIndexOf(path);
        ASSERT_GE(index, 0) << path.toStdString();
        TorvixRequest *request = kanzo.sent[index];
        request->statusCode = 200;
        request->requestResultString = text;
        kanzo.RequestSucces(request);
    }
    int sentCount(const QString &path) const { return int(kanzo.paths.count(path)); }
    // The document of the last schedule save or delete, without the hash line.
    QString lastDocument() const
    {
        const qsizetype index = kanzo.paths.lastIndexOf("/iphone/sschedule");
        return index < 0 ? QString() : kanzo.bodies[index].section("\r\n", 1);
    }
    QStringList documentLines() const { return lastDocument().split('\n'); }

    void open(const QString &schedules = sampleSchedules())
    {
        form.FormShow();
        answer("/iphone/gcommands", scheduleCommandsXml);
        answer("/iphone/gschedule", schedules);
        answer("/iphone/gschactions", partsXml);
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int n = 0; n < form.SchedulersLV->count(); ++n)
            texts << form.SchedulersLV->item(n)->text();
        return texts;
    }
    // Selects the row whose text starts with start.
    void select(const QString &start)
    {
        for (int n = 0; n < form.SchedulersLV->count(); ++n) {
            if (form.SchedulersLV->item(n)->text().startsWith(start)) {
                form.SchedulersLV->setCurrentRow(n);
                return;
            }
        }
        FAIL() << "no row " << start.toStdString();
    }

    // Adds three copies of its first action to the selected schedule (the sample week's two
    // actions then make five, the most its list takes).
    void addThreeActions()
    {
        for (int n = 0; n < 3; ++n) {
            form.ActionsLBItemClick(form.ActionsLB->count() - 1);
            form.ActionItemSelect(form.workingCopy()->actions[0]->sceneItem);
            form.OKActionButtonClick();
        }
    }

    BodyRecordingKanzo kanzo;
    TSchedulerForm form{&kanzo};
    int finished = 0;
};

} // namespace orvixtest
