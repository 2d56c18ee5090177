/*
 * Drives the scenario editor on a kanzo that records the path and body of each request, while the
 * test itself hands in the answers. Opening asks for the command catalogue and the scene list;
 * choosing a scene asks for its details, and its parts appear once details and catalogue are both
 * there. Edits then leave as a saved scene document or a live preview, or are dropped on Cancel or
 * a declined question. openEvening() is the common start, and the checks compare request bodies as
 * exact text. Where delays matter, a test clock is advanced by hand.
 */
#include "cells/TorvixDimmerCell.h"
#include "core/Contrast.h"
#include "core/TorvixSettings.h"
#include "gateway/ScenePreviewPacer.h"
#include "shell/EditorLook.h"
#include "shell/ScenariosFormFixture.h"
#include "support/LanguageScope.h"
#include "support/RecordingKanzo.h"
#include "support/TestClock.h"
#include "widgets/Backdrop.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QCheckBox>
#include <QLocale>
#include <QPalette>
#include <QPushButton>

using namespace orvixtest;

namespace {

using ScenesKanzo = BodyRecordingKanzo;

// The order of the members matters: paths refers into kanzo, form takes its address and driver
// refers to form, so each has to be built after the one it uses.
class ScenariosFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        // This value comes back as the md5=cafe line that opens the request bodies compared below.
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        form.done = [this] { ++finished; };
    }

    // The last request to path (still waiting for its answer), answered with text.
    void answer(const QString &path, const QString &text)
    {
        // paths and kanzo.sent run in step, so one index serves both. The last match is taken
        // because a path can be asked for again, as /iphone/gscene is at each choice of a scene.
        const qsizetype index = paths.lastIndexOf(path);
        ASSERT_GE(index, 0) << path.toStdString();
        TorvixRequest *request = kanzo.sent[index];
        request->statusCode = 200;
        request->requestResultString = text;
        kanzo.RequestSucces(request);
    }
    bool sentTo(const QString &path) const { return kanzo.paths.contains(path); }
    QString bodyTo(const QString &path) const
    {
        // A path that was not requested gives an empty string, so a comparison with an expected
        // body fails cleanly instead of reading outside the list.
        const qsizetype index = kanzo.paths.lastIndexOf(path);
        return index >= 0 ? kanzo.bodies[index] : QString();
    }

    // The editor opened with the evening scene shown.
    void openEvening()
    {
        // The order is needed: a scene can be chosen only once the list has been answered, and
        // only that choice sends the /iphone/gscene request answered last.
        form.FormShow();
        answer("/iphone/gcommands", commandsXml);
        answer("/iphone/scenes", scenesXml);
        driver.selectScene("Evening");
        answer("/iphone/gscene", eveningXml);
        // A failed assert leaves only this helper, not the test that called it, so the caller's
        // later checks still run and may fail as well.
        ASSERT_EQ(form.loadedScene(), 2);
    }

    ScenesKanzo kanzo;
    const QStringList &paths = kanzo.paths;
    TScenariosForm form{&kanzo};
    ScenariosDriver driver{form};
    // Counts the calls of form.done, which both a completed OK and Cancel make.
    int finished = 0;
};

TEST_F(ScenariosFormTest, OpeningAsksForCommandsAndScenesThenTheSceneChosen)
{
    form.FormShow();
    EXPECT_EQ(paths, (QStringList{"/iphone/gcommands", "/iphone/scenes"}));
    EXPECT_FALSE(form.AddSceneButton->isEnabled());
    answer("/iphone/scenes", scenesXml);
    EXPECT_TRUE(form.AddSceneButton->isEnabled());
    ASSERT_EQ(form.ScenariosLV->count(), 2);
    EXPECT_EQ(form.ScenariosLV->item(0)->text(), "Evening"); // sorted by name
    driver.selectScene("Evening");
    EXPECT_EQ(bodyTo("/iphone/gscene"), "md5=cafe\r\nsid=2\r\n");
    EXPECT_TRUE(form.DeleteSceneButton->isEnabled());
    // The details may come before the catalogue: the lists wait for both.
    answer("/iphone/gscene", eveningXml);
    // Null here means that the parts are not built yet: without the catalogue the scene's commands
    // cannot be matched to names.
    EXPECT_EQ(form.sceneList(), nullptr);
    answer("/iphone/gcommands", commandsXml);
    ASSERT_NE(form.sceneList(), nullptr);
    QStringList shown;
    for (const SceneListItem *part : form.parts())
        shown << part->name;
    EXPECT_EQ(shown, (QStringList{"Heating curve", "Ceiling light", "Living & dining"}))
        << "the unknown command is dropped";
    EXPECT_FALSE(form.haschanged());

    const qsizetype sent = kanzo.paths.size();
    // Going away and back makes two requests, so the Evening reply from before is not used again.
    driver.selectScene("Morning");
    driver.selectScene("Evening");
    EXPECT_EQ(kanzo.paths.size(), sent + 2) << "each choice asks once";
    // The request answered here is the one for Evening, id 2, but the text now carries id 1. The
    // form compares the ids and stays without a loaded scene, which it reports as -1.
    answer("/iphone/gscene", QString(eveningXml).replace("<id>2</id>", "<id>1</id>"));
    EXPECT_EQ(form.loadedScene(), -1) << "a reply for another scene is ignored";
}

// A scene whose parts the gateway does not give says so where its parts would be; another
// scene can be chosen.
TEST_F(ScenariosFormTest, ASceneThatCannotBeLoadedSaysSo)
{
    form.FormShow();
    answer("/iphone/gcommands", commandsXml);
    answer("/iphone/scenes", scenesXml);
    driver.selectScene("Evening");
    TorvixRequest *request = kanzo.sent.last();
    // The error goes in through the same RequestSucces() call as a good answer; only the status
    // code tells them apart.
    request->statusCode = 500;
    kanzo.RequestSucces(request);
    ASSERT_NE(form.sceneList(), nullptr);
    // The message takes the place of the parts as a single list item, and choosing another scene
    // swaps it for the loading text.
    ASSERT_EQ(form.sceneList()->currentItems()->size(), 1);
    EXPECT_EQ(form.sceneList()->currentItems()->front()->name, "The scenario could not be loaded.");
    driver.selectScene("Morning");
    EXPECT_EQ(form.sceneList()->currentItems()->front()->name, "Loading scenario...");
}

// The same edits give the same document and request bodies in dot and comma locales.
TEST_F(ScenariosFormTest, EditsAreSavedAsTheSceneDocument)
{
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        SCOPED_TRACE(locale.name().toStdString());
        LocaleScope scope(locale);
        // Clears what the first locale's round recorded, so a save missing in the second round
        // cannot be hidden by the earlier body.
        kanzo.forget();
        openEvening();
        // Typed with the locale's own decimal sign; the document below has 21.5 in both rounds.
        const QString typed = locale.decimalPoint() == QLatin1String(",") ? "21,5" : "21.5";
        driver.type("Living & dining", typed);
        ScenariosDriver::tap(driver.part("Ceiling light"));
        driver.addPart("Volume", "Audio");
        driver.addPart("Wall lights");
        runPendingEvents();
        EXPECT_TRUE(form.haschanged());
        QuestionScope questions(true);
        form.OKButtonClick();
        EXPECT_EQ(questions.asked, QStringList{"Scenario has changed, save the changed?"});
        // Commands come first and are counted in ccount (2), components follow and are counted in
        // count (3). The added Volume stands as c2,20 ahead of the scene's own c4,1.5. The tap
        // turned the ceiling light's ivalue from 0 to 1, and the ampersand in a name is escaped.
        EXPECT_EQ(bodyTo("/iphone/sscene"),
                  "md5=cafe\r\n<scene>\n<id>2</id>\n<count>3</count>\n<ccount>2</ccount>\n"
                  "<components>\n<command>c2,20</command>\n<command>c4,1.5</command>\n"
                  "<component>\n<id>11</id>\n<name>Ceiling light</name>\n<type>0</type>\n"
                  "<ivalue>1</ivalue>\n<fvalue>0</fvalue>\n<rvalue>0</rvalue>\n"
                  "<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n</component>\n"
                  "<component>\n<id>14</id>\n<name>Living &amp; dining</name>\n<type>32</type>\n"
                  "<ivalue>0</ivalue>\n<fvalue>21.5</fvalue>\n<rvalue>0</rvalue>\n"
                  "<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n</component>\n"
                  "<component>\n<id>12</id>\n<name>Wall lights</name>\n<type>1</type>\n"
                  "<ivalue>40</ivalue>\n<fvalue>0</fvalue>\n<rvalue>0</rvalue>\n"
                  "<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n</component>\n"
                  "</components>\n</scene>\n");
        EXPECT_EQ(finished, 1);
        // Reset by hand, since both rounds share one fixture and the second would otherwise count
        // to 2.
        finished = 0;
    }
}

TEST_F(ScenariosFormTest, DeletedPartIsLeftOutAndMakesTheSceneChanged)
{
    TestClock clock;
    openEvening();
    form.DeleteButton->click();
    auto *row = driver.part("Heating curve");
    // A pointer enters a row before it can press it, so the row gets this event ahead of the tap.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    ScenariosDriver::tap(row);
    EXPECT_TRUE(form.haschanged()) << "deleting alone is a change";
    // The rebuild drops the deleted row, so the row pointer must not be used after this step.
    clock.advance(500); // the tables are rebuilt after the tap's own look
    EXPECT_FALSE(driver.part("Heating curve"));
    EXPECT_TRUE(form.DeleteButton->isChecked()) << "delete mode stays on";
    QuestionScope questions(true);
    form.OKButtonClick();
    // The heating curve was the scene's only command. With it gone ccount is 0 and the first
    // component follows the opening tag directly.
    EXPECT_TRUE(bodyTo("/iphone/sscene").contains("<ccount>0</ccount>\n<components>\n<component>"));
}

TEST_F(ScenariosFormTest, CancelLeavesWithoutQuestionOrRequest)
{
    openEvening();
    ScenariosDriver::tap(driver.part("Ceiling light"));
    // Taken after the edit, so the comparison below covers what Cancel itself sends.
    const qsizetype sent = kanzo.paths.size();
    QuestionScope questions(true);
    form.CancelButtonClick();
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(kanzo.paths.size(), sent);
    EXPECT_EQ(finished, 1);
}

TEST_F(ScenariosFormTest, DeclinedSaveSendsNothingAndTheNextSceneLoads)
{
    openEvening();
    ScenariosDriver::tap(driver.part("Ceiling light"));
    QuestionScope questions(false);
    driver.selectScene("Morning");
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_FALSE(sentTo("/iphone/sscene"));
    // bodyTo() reads the last request for the path, so sid=1 shows that Morning was asked for
    // after the refusal; Evening's request had sid=2.
    EXPECT_EQ(bodyTo("/iphone/gscene"), "md5=cafe\r\nsid=1\r\n");
}

TEST_F(ScenariosFormTest, CurrentSettingsAskOnlyForPartsWithAnId)
{
    openEvening();
    form.GetCurrentSettingsButtonClick();
    // The heating curve is a command and has no id of its own, so it is left out; id=0 closes the
    // list.
    EXPECT_EQ(bodyTo("/iphone/mstatus"), "md5=cafe\r\nid=11\r\nid=14\r\nid=0\r\n");
    // The value arrives with a decimal comma and has to be read as 22.5.
    answer("/iphone/mstatus", "id: 11\nvalue: 1\nid: 14\nvalue: 22,5\n");
    EXPECT_EQ(driver.partItem("Ceiling light")->ival(), 1);
    EXPECT_DOUBLE_EQ(driver.partItem("Living & dining")->fval(), 22.5);
    EXPECT_TRUE(form.haschanged());
}

TEST_F(ScenariosFormTest, LivePreviewIsDebounced)
{
    TestClock clock;
    // The pacer holds changes back for 40 ms, which the test clock passes at once with
    // advance(40).
    ScenePreviewPacer pacer(&kanzo, 40);
    pacer.install();
    openEvening();
    form.PreviewCB->click();
    clock.advance(40);
    ASSERT_TRUE(sentTo("/iphone/previewscenario"));
    // Switching the preview on sends the whole scene, one line for each part up to END. The
    // command goes under id 0 with its text at the end of the line. In 14 32 0 21 the id and type
    // are followed by ivalue and fvalue.
    EXPECT_EQ(bodyTo("/iphone/previewscenario"),
              "md5=cafe\r\n0 -10 0 0 0 0 0 c4,1.5\n11 0 0 0 0 0 0\n14 32 0 21 0 0 0\nEND\n");
    // Drops the first preview, so that the path list below holds only what the edits cause.
    kanzo.forget();
    driver.type("Living & dining", "23.5");
    ScenariosDriver::tap(driver.part("Ceiling light"));
    clock.advance(40);
    ASSERT_TRUE(sentTo("/iphone/previewscenario"));
    // Runs well past the delay, so a second preview still waiting would show up in the list.
    clock.advance(100);
    ASSERT_EQ(paths, QStringList{"/iphone/previewscenario"}) << "one preview for all the keys";
    // Only the two edited parts go out, in the order of the edits: the set point with 23.5, then
    // the light with ivalue 1.
    EXPECT_EQ(bodyTo("/iphone/previewscenario"),
              "md5=cafe\r\n14 32 0 23.5 0 0 0\n11 0 1 0 0 0 0\nEND\n");
}

TEST_F(ScenariosFormTest, ScenesAreAddedRenamedAndDeleted)
{
    openEvening();
    form.AddSceneButtonClick();
    EXPECT_EQ(bodyTo("/iphone/addscene"), "md5=cafe\r\n\r\n");
    // The answer brings the id of the new scene. The editor adds it to the list, selects it and
    // asks for its details like for a scene chosen by hand.
    answer("/iphone/addscene",
           "<scenedetail><newscene><id>3</id><name>New scene</name></newscene></scenedetail>");
    EXPECT_EQ(form.currentScene(), 3);
    EXPECT_EQ(form.ScenariosLV->currentItem()->text(), "New scene");
    EXPECT_EQ(bodyTo("/iphone/gscene"), "md5=cafe\r\nsid=3\r\n");

    form.openRename();
    form.RenameEdit->setText("Film & <snacks>");
    form.RenameOKClick();
    // The name goes out as typed, without the escaping used in the scene document. The list shows
    // it at once, before any answer to the request.
    EXPECT_EQ(bodyTo("/iphone/renamescene"), "md5=cafe\r\nsid=3\r\nname=Film & <snacks>\r\n");
    EXPECT_EQ(form.ScenariosLV->currentItem()->text(), "Film & <snacks>");

    form.DeleteSceneButtonClick();
    EXPECT_EQ(bodyTo("/iphone/deletescene"), "md5=cafe\r\nsid=3\r\n");
    EXPECT_EQ(form.ScenariosLV->count(), 2);
    // The deleted scene must not count as changed, or OK would ask to save it.
    EXPECT_FALSE(form.haschanged());
    const qsizetype sent = kanzo.paths.size();
    form.OKButtonClick();
    EXPECT_EQ(kanzo.paths.size(), sent) << "a deleted scene is not saved again";
}

// What a part shows reads on what it stands on: a typed value on its field, a command's number
// beside its slider on the list, in the classic design and in every scheme of design one.
TEST_F(ScenariosFormTest, PartValuesReadInEveryLook)
{
    const ProgramStateScope program; // the design is the one before afterwards
    const std::pair<int, int> looks[] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    for (const auto &[design, scheme] : looks) {
        SCOPED_TRACE(testing::Message() << "design " << design << " scheme " << scheme);
        setDesign(design, scheme);
        kanzo.forget();
        openEvening();
        // Shown at its design size, as the main window shows it.
        form.resize(scenariosDesignSize);
        form.ScrollBox()->setGeometry(form.rect());
        form.show();
        // The cells get their width from the layout, and the check that number and slider do not
        // overlap needs the final geometry.
        ASSERT_TRUE(waitUntil([&] { return driver.part("Heating curve")->width() > 300; }));
        auto *setPoint = qobject_cast<TorvixEditTextCell *>(driver.part("Living & dining"));
        ASSERT_NE(setPoint, nullptr);
        // A style may set a widget's palette only when it is polished, so this comes before the
        // colours are read.
        setPoint->valueEdit->ensurePolished();
        const QPalette field = setPoint->valueEdit->palette();
        EXPECT_GE(
            ContrastRatio(field.color(QPalette::Text).rgba(), field.color(QPalette::Base).rgba()),
            textContrast);

        // Captions and numbers are drawn in a colour that stands out from what lies under them.
        const auto drawnOnList = [](const ToLabel *label) {
            // Takes the colour the label is really drawn in, which may differ from its
            // textColor(), and measures it against the card colour of the list.
            const ArgbColor ink = readableTextOn(*label, label->textColor(), label->rect());
            return ContrastRatio(ink, editorColours().card);
        };
        EXPECT_GE(drawnOnList(setPoint->leftLabel), textContrast);

        auto *curve = qobject_cast<TorvixDimmerCell *>(driver.part("Heating curve"));
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curve->percentageLabel->isVisibleTo(curve));
        EXPECT_FALSE(curve->percentageLabel->text().isEmpty());
        // With an overlap the slider could cover the number, and the contrast check alone would
        // not notice.
        EXPECT_FALSE(curve->percentageLabel->geometry().intersects(curve->slider->geometry()));
        EXPECT_GE(drawnOnList(curve->percentageLabel), textContrast);
    }
}

// A real command's slider moves in tenths of its number and shows it.
TEST_F(ScenariosFormTest, ARealCommandMovesInTenths)
{
    openEvening();
    auto *curve = qobject_cast<TorvixDimmerCell *>(driver.part("Heating curve"));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->percentageLabel->text(), QLocale().toString(1.5, 'f', 1));
    // The slider counts in tenths: 27 stands for 2.7, as the loaded 1.5 is position 15.
    curve->slider->setValue(27);
    EXPECT_DOUBLE_EQ(driver.partItem("Heating curve")->fval(), 2.7);
    EXPECT_EQ(curve->percentageLabel->text(), QLocale().toString(2.7, 'f', 1));
    QuestionScope questions(true);
    form.OKButtonClick();
    // The comma separates the command from its number; the number itself has a decimal point,
    // whatever the label shows in the user's locale.
    EXPECT_TRUE(bodyTo("/iphone/sscene").contains("<command>c4,2.7</command>"));
}

} // namespace
