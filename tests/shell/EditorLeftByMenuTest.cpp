// An editor with unsaved changes in the main window, left for another menu dialog or a
// profile reload: the user is asked whether to save, "yes" sends the edited document to the
// gateway test peer, "no" sends none; nothing entered goes without a question.
#include "cells/TorvixDimmerCell.h"
#include "core/OrvixBase.h"
#include "gateway/SettingsFile.h"
#include "shell/DialogForms.h"
#include "shell/IShellDialog.h"
#include "shell/MainPopups.h"
#include "shell/MainWindowView.h"
#include "shell/ScenariosFormFixture.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/TSchedulerForm.h"
#include "shell/TsettingsForm.h"
#include "support/GatewayPeers.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/oDesign.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace orvixtest;

namespace {

// Bounds, in milliseconds, the waits that hang on the gateway peer or on a profile load. Waits for
// local changes leave it out and take waitUntil's own limit.
constexpr int networkMs = 8000;

// The main window on an account of the gateway peer, the sample profile loaded.
class EditorLeftByMenuTest : public GatewayPeerTest
{
protected:
    // The account is written to the settings file before the form exists, so it is there whenever
    // the form or LoadProfile comes to read it. The peer gets its sample profiles before anything
    // can ask for them.
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        KanzoSettingsValues values;
        values.settings.push_back(peerAccount());
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
        form = std::make_unique<TMainForm>();
        createDialogForms(*form);
        form->resize(1280, 800);
        form->show();
        form->LoadProfile();
        // Both waits are needed: the Home page shows that the profile is in, and the popup must be
        // gone because the tests take a showing popup as the effect of their own command.
        ASSERT_TRUE(waitUntil([&] { return shownPage(*form) == "Home"; }, networkMs));
        ASSERT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs));
    }
    // The form goes while the peer still runs. The design is set through a free function, so it
    // would outlast the form and reach the next test if it were not put back here.
    void TearDown() override
    {
        form.reset();
        setDesign(0, 0, false, false);
        GatewayPeerTest::TearDown();
    }

    // Gives the dialog only while its content is what the overlay shows. Null therefore covers a
    // dialog not yet created, one of another type and one no longer in front, so the tests use the
    // same call to wait for opening and for leaving.
    template <typename Dialog> Dialog *shown(ShellDialog which) const
    {
        auto *dialog = dynamic_cast<Dialog *>(form->featureDialog(which));
        return dialog && form->overlays().shownContent() == dialog->ScrollBox() ? dialog : nullptr;
    }

    // What leaves the editor: another menu dialog, or the profile reloaded from the menu.
    struct Leaving
    {
        const char *name;
        std::function<void(TMainForm &)> command;
    };
    // The commands take the form as an argument and capture nothing, so the list does not depend
    // on a running fixture.
    static std::vector<Leaving> leavings()
    {
        return {{"Design style", [](TMainForm &f) { f.StyleSettingsMenuClick(); }},
                {"Reload profile", [](TMainForm &f) { f.LoadProfile(); }}};
    }

    // Declared before the form and built before SetUp runs, so it is already in force when the
    // settings file is written.
    HomeScope home;
    std::unique_ptr<TMainForm> form;
};

TEST_F(EditorLeftByMenuTest, AChangedSceneIsAskedAboutBeforeTheEditorIsLeft)
{
    // Four rounds run on one main window, two ways of leaving times two answers, so each round has
    // to end with an empty overlay.
    for (const Leaving &leaving : leavings()) {
        for (const bool answer : {true, false}) {
            SCOPED_TRACE(std::string(leaving.name) + (answer ? ", yes" : ", no"));
            // Saves of earlier rounds may already be counted, so the check at the end compares the
            // growth: one more after "yes", none after "no".
            const int savedBefore = gateway.linesWith("REQUEST /iphone/sscene").size();
            form->ScenariosMenuClick();
            TScenariosForm *editor = nullptr;
            // The editor pointer is fetched anew at each poll. Being shown is not enough, as the
            // scene can be chosen only once the editor has enabled its buttons.
            ASSERT_TRUE(waitUntil(
                [&] {
                    editor = shown<TScenariosForm>(ShellDialog::Scenarios);
                    return editor && editor->AddSceneButton->isEnabled();
                },
                networkMs));
            ScenariosDriver driver(*editor);
            driver.selectScene("Evening");
            // The parts of the chosen scene come later than the selection, and the cell is used
            // without a null check just below.
            ASSERT_TRUE(
                waitUntil([&] { return driver.part("Ceiling light") != nullptr; }, networkMs));
            qobject_cast<TorvixDimmerCell *>(driver.part("Ceiling light"))->slider->setValue(70);

            // The answer must be in place before the command, which asks while it runs: the
            // questions are read straight after it, without a wait. Joining them makes a second,
            // unexpected question fail the comparison too.
            QuestionScope questions(answer);
            leaving.command(*form);
            EXPECT_EQ(questions.asked.join('|').toStdString(),
                      "Scenario has changed, save the changed?");
            if (answer) {
                ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/sscene", networkMs));
                EXPECT_TRUE(gateway.foundLine().contains(
                    "|<id>11</id>|<name>Ceiling light</name>|<type>1</type>|<ivalue>70</ivalue>|"))
                    << qPrintable(gateway.foundLine());
            }
            // The editor is left: the command goes on.
            ASSERT_TRUE(waitUntil([&] { return !shown<TScenariosForm>(ShellDialog::Scenarios); },
                                  networkMs));
            ASSERT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs));
            // Counted only after the editor and the popups are gone, which gives an unwanted save
            // after "no" time to show up.
            EXPECT_EQ(gateway.linesWith("REQUEST /iphone/sscene").size(),
                      savedBefore + (answer ? 1 : 0));
            // Takes down what the command opened, such as the design dialog, so that the next
            // round's waits do not meet old content.
            form->overlays().closeOverlay(form->overlays().shownContent());
            ASSERT_TRUE(waitUntil([&] { return !form->overlays().shownContent(); }));
        }
    }
}

TEST_F(EditorLeftByMenuTest, AChangedScheduleIsAskedAboutBeforeTheEditorIsLeft)
{
    // Raised before use, so the rounds set 7 and then 8. Setting the saved hour again would be no
    // change, and no question would come.
    int hour = 6;
    for (const Leaving &leaving : leavings()) {
        SCOPED_TRACE(leaving.name);
        ++hour; // another hour each time: the last one was saved
        const int savedBefore = gateway.linesWith("REQUEST /iphone/sschedule").size();
        form->SchedulersMenuClick();
        TSchedulerForm *editor = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                editor = shown<TSchedulerForm>(ShellDialog::Schedulers);
                return editor && editor->SchedulersLV->count() > 1;
            },
            networkMs));
        for (int n = 0; n < editor->SchedulersLV->count(); ++n) {
            if (editor->SchedulersLV->item(n)->text().startsWith("Wake up"))
                editor->SchedulersLV->setCurrentRow(n);
        }
        // Shows that a "Wake up" row was found and its schedule taken up for editing, without
        // which the hour set below would change nothing.
        ASSERT_NE(editor->workingCopy(), nullptr);
        editor->DetailPanelStandard->HourSB->setValue(hour);

        QuestionScope questions(true);
        leaving.command(*form);
        EXPECT_EQ(questions.asked.join('|').toStdString(),
                  "Schedule has changed, save the changes?");
        ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/sschedule", networkMs));
        EXPECT_TRUE(gateway.foundLine().contains(QStringLiteral("|<hour>%1</hour>|").arg(hour)))
            << qPrintable(gateway.foundLine());
        ASSERT_TRUE(
            waitUntil([&] { return !shown<TSchedulerForm>(ShellDialog::Schedulers); }, networkMs));
        ASSERT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs));
        // Exactly one more request: leaving must not send the schedule twice.
        EXPECT_EQ(gateway.linesWith("REQUEST /iphone/sschedule").size(), savedBefore + 1);
        form->overlays().closeOverlay(form->overlays().shownContent());
        ASSERT_TRUE(waitUntil([&] { return !form->overlays().shownContent(); }));
    }
}

// The settings dialog with an account edit not applied: the dialog's own question comes
// first; "no" keeps the dialog and the edit, "yes" lets the edit go and the command goes on.
TEST_F(EditorLeftByMenuTest, SettingsEditsNotAppliedAreAskedAboutBeforeTheDialogIsLeft)
{
    for (const Leaving &leaving : leavings()) {
        SCOPED_TRACE(leaving.name);
        form->GeneralSettingsMenuClick();
        TsettingsForm *settings = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            settings = shown<TsettingsForm>(ShellDialog::Settings);
            return settings != nullptr;
        }));
        // Typed key by key as a user would, because QLineEdit emits textEdited for typing but not
        // for text set by code.
        settings->AccountNameEdit->clear();
        QTest::keyClicks(settings->AccountNameEdit, "Renamed home");

        const TPopupLayer &popup = *form->popups().layer();
        // "No" has to come first: it leaves the dialog and its edit in place, so the second
        // command meets the same unsaved edit. Here the real popup is clicked, with button1 for
        // leaving and button2 for staying.
        for (const bool leave : {false, true}) {
            leaving.command(*form);
            ASSERT_TRUE(waitUntil([&] { return form->popups().isShowing(); }));
            EXPECT_TRUE(popup.messageLabel()->text().startsWith("Settings have changed"))
                << qPrintable(popup.messageLabel()->text());
            QTest::mouseClick(leave ? popup.button1() : popup.button2(), Qt::LeftButton);
            if (!leave) {
                // The first popup must be gone before the next command, or the wait for the second
                // question would be met by the old one.
                ASSERT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }));
                EXPECT_EQ(shown<TsettingsForm>(ShellDialog::Settings), settings);
                EXPECT_EQ(settings->AccountNameEdit->text(), "Renamed home");
            }
        }
        ASSERT_TRUE(
            waitUntil([&] { return !shown<TsettingsForm>(ShellDialog::Settings); }, networkMs));
        ASSERT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs));
        form->overlays().closeOverlay(form->overlays().shownContent());
        ASSERT_TRUE(waitUntil([&] { return !form->overlays().shownContent(); }));
    }
}

} // namespace
