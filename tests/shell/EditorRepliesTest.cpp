// The scenario and the schedule editor open at once on one controller: both ask for the
// command catalogue, and each list reply reaches only the editor that asked for it.
#include "core/TorvixSettings.h"
#include "shell/SchedulerFormFixture.h"

#include <memory>

using namespace orvixtest;

namespace {

// A catalogue only the schedule editor is given.
const QString gardenCommandsXml =
    QStringLiteral("<COMMANDS><COMMAND><CID>c7</CID><DESC>Garden pump</DESC><TYPE>2</TYPE>"
                   "<VALUE>0</VALUE><MIN>0</MIN><MAX>1</MAX></COMMAND></COMMANDS>");

class EditorRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        scenarios.FormShow();
        schedules->FormShow();
        // Both editors wait for their own catalogue.
        ASSERT_EQ(kanzo.paths,
                  (QStringList{"/iphone/gcommands", "/iphone/scenes", "/iphone/gcommands",
                               "/iphone/gschedule", "/iphone/gschactions"}));
    }

    // The request sent at index, answered with text.
    void answer(qsizetype index, const QString &text)
    {
        TorvixRequest *request = kanzo.sent[index];
        request->statusCode = 200;
        request->requestResultString = text;
        kanzo.RequestSucces(request);
    }
    void answerScheduleEditor()
    {
        answer(4, partsXml);
        answer(3, sampleSchedules());
        answer(2, gardenCommandsXml);
    }
    // The scenario editor's scene list, then its evening scene.
    void answerScenarioEditor()
    {
        answer(1, scenesXml);
        ScenariosDriver(scenarios).selectScene("Evening");
        ASSERT_EQ(kanzo.paths.last(), "/iphone/gscene");
        answer(kanzo.sent.size() - 1, eveningXml);
        answer(0, commandsXml);
    }
    QStringList scenarioParts() const
    {
        QStringList names;
        for (const SceneListItem *part : scenarios.parts())
            names << part->name;
        return names;
    }

    BodyRecordingKanzo kanzo;
    TScenariosForm scenarios{&kanzo};
    std::unique_ptr<TSchedulerForm> schedules = std::make_unique<TSchedulerForm>(&kanzo);
};

TEST_F(EditorRepliesTest, EachEditorGetsOnlyItsOwnLists)
{
    // The editor that asked last is answered first: it still gets only its own catalogue.
    answerScheduleEditor();
    answerScenarioEditor();

    ASSERT_EQ(scenarios.ScenariosLV->count(), 2);
    EXPECT_EQ(scenarios.loadedScene(), 2);
    // The heating curve is a command of the scenario editor's catalogue only.
    EXPECT_EQ(scenarioParts(), (QStringList{"Heating curve", "Ceiling light", "Living & dining"}));

    ASSERT_NE(schedules->targetChooser(), nullptr);
    QStringList targets;
    for (const SceneListItem *item : *schedules->targetChooser()->currentItems())
        targets << item->name;
    EXPECT_EQ(targets, (QStringList{"Garden pump", "Send time/date", "Ceiling light", "Living room",
                                    "Blinds"}));
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

TEST_F(EditorRepliesTest, AnEditorClosedBeforeItsAnswersGetsNothing)
{
    schedules.reset();
    answerScheduleEditor();
    answerScenarioEditor();
    EXPECT_EQ(scenarioParts(), (QStringList{"Heating curve", "Ceiling light", "Living & dining"}));
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

} // namespace
