/*
 * Drives the scheduler editor through its controls and handlers and checks both what it shows and
 * what it sends to the gateway. A typical test opens the editor on prepared gateway replies,
 * selects a row by its text, which gives the form a working copy, changes that copy through the
 * widgets, and reads the document sent on OK. The working copy ends when the schedule is left, so
 * references taken into it hold only while that schedule stays open. Sending, question and row
 * helpers come from the fixture; the tests that change the design or language put it back when
 * they finish.
 */
#include "InkRecorder.h"
#include "SchemeBoxes.h"
#include "core/Localisation.h"
#include "core/SchedulerListItem.h"
#include "shell/CalendarTexts.h"
#include "shell/PeriodDateField.h"
#include "shell/ScheduleDayWeekPanel.h"
#include "shell/ScheduleEnablingPanel.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/ScheduleTargetPanel.h"
#include "shell/SchedulerFormFixture.h"
#include "support/PixelContrast.h"
#include "support/ProgramState.h"
#include "support/WaitUntil.h"
#include "views/TCalView.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/oDesign.h"

#include "cells/ColorSwatch.h"
#include "core/Contrast.h"
#include "shell/EditorLook.h"
#include "shell/TorvixSceneController.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>
#include <optional>

using namespace orvixtest;

namespace {

// The editor needs three replies before it can list anything: the parts, the schedules and the
// commands. The test holds the commands back to show that the loading row stays until the last one
// is in, and runs both with and without permission to add schedules.
TEST_F(SchedulerFormTest, RepliesInAnyOrderEndInOneListWithAddScheduleLast)
{
    // Each round calls FormShow again, so the second one also proves that a filled list goes back
    // to the loading row.
    for (bool addnotallowed : {false, true}) {
        SCOPED_TRACE(addnotallowed);
        form.FormShow();
        EXPECT_EQ(rows(), QStringList{"Loading scheduler..."});
        answer("/iphone/gschactions", partsXml);
        answer("/iphone/gschedule", sampleSchedules(addnotallowed));
        // Schedules are already here, but a schedule may point to a command, and without the
        // command list the editor could not tell a vanished command from one not yet received.
        EXPECT_EQ(rows().size(), 1) << "the list waits for the commands";
        answer("/iphone/gcommands", scheduleCommandsXml);
        // Sorted by name; the schedule whose command vanished asks for a new one.
        QStringList expected{"Heating - Day scheduler", "Change action",
                             "Wake up - (Mon Tue Wed Thu Fri ) 6:45", "Week - Week scheduler"};
        // "Change action" stands between "Heating" and "Wake up" because the order follows the
        // schedule's own name, Music, and not the text its row shows.
        if (!addnotallowed)
            expected << "Add schedule";
        // The size is asserted before the loop, as the loop indexes expected by the shown rows.
        // Only the start of each row is compared, so details after the name may vary.
        const QStringList shown = rows();
        ASSERT_EQ(shown.size(), expected.size());
        for (int n = 0; n < shown.size(); ++n)
            EXPECT_TRUE(shown[n].startsWith(expected[n])) << qPrintable(shown[n]);
        // The two choosers exist only after the lists have arrived, so they are checked for null
        // before their items are read.
        ASSERT_NE(form.targetChooser(), nullptr);
        ASSERT_NE(form.enablingChooser(), nullptr);
        QStringList targets;
        for (const SceneListItem *item : *form.targetChooser()->currentItems())
            targets << item->name;
        EXPECT_EQ(targets, (QStringList{"Audio", "Heating curve", "Send time/date", "Ceiling light",
                                        "Living room", "Blinds"}));
        EXPECT_EQ(form.enablingChooser()->currentItems()->size(), 1) << "switches and dimmers";
    }
}

// The choosers are made when the lists arrive, after the editor took its look: their rows
// must still read on the chooser panel's ground in every design and scheme.
TEST_F(SchedulerFormTest, ChooserRowsReadOnTheirPanelInEveryScheme)
{
    struct Look
    {
        int design, scheme;
    };
    // Design 0 needs one entry, while design 1 is tried with each of its schemes 1 to 6.
    for (const Look look :
         {Look{0, 0}, Look{1, 1}, Look{1, 2}, Look{1, 3}, Look{1, 4}, Look{1, 5}, Look{1, 6}}) {
        SCOPED_TRACE(testing::Message() << "design " << look.design << " scheme " << look.scheme);
        setDesign(look.design, look.scheme);
        open();
        // The card colour is read after the design is set, so each round compares with the ground
        // of its own scheme.
        const ArgbColor ground = editorColours().card;
        for (const TorvixSceneController *chooser :
             {form.targetChooser(), form.enablingChooser()}) {
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->bgColor, ground);
            EXPECT_GE(ContrastRatio(chooser->fgColor, ground), 4.5);
        }
    }
    // The loop ends with design 1, scheme 6 in force; design 0 is set again before the test
    // returns.
    setDesign(0);
}

// In the light schemes the buttons' pale face was the editor's own ground: "Delete" and
// "Cancel" read as plain words.
TEST_F(SchedulerFormTest, ButtonsShowTheirShapeInEveryScheme)
{
    for (int scheme = 1; scheme <= 6; ++scheme) {
        setDesign(1, scheme);
        open();
        select("Wake up");
        // The label's pixels would count as contrast too, and a button with readable text but no
        // visible face would then pass.
        form.CancelButton->setText(QString()); // its shape alone
        QWidget *content = dynamic_cast<TScrollBoxFix *>(form.ScrollBox())->widget();
        // The whole content is grabbed, not the button alone, so that the picture also holds the
        // ground around it. Button coordinates are mapped to the same widget to fit this picture.
        const QImage editor = content->grab().toImage();
        const QRect cancel(form.CancelButton->mapTo(content, QPoint(0, 0)),
                           form.CancelButton->size());
        // Three pixels left of the button at half its height lies the ground it stands on; each
        // scheme supplies its own reference this way.
        const QRgb ground = editor.pixel(cancel.left() - 3, cancel.center().y());
        EXPECT_GE(orvixtest::mostContrast(editor, cancel, ground), 2.0) << "scheme " << scheme;
    }
    setDesign(0);
}

// In design one the editor's lists, fields, calendars and scroll bars take the scheme's grounds:
// the week schedule's action list was a white box in the dark schemes.
TEST_F(SchedulerFormTest, ListsAndFieldsTakeTheSchemesGrounds)
{
    for (int scheme = 1; scheme <= 6; ++scheme) {
        setDesign(1, scheme);
        open();
        // One standard and one week schedule, so that both detail panels are looked through: the
        // week one brings the action list and the calendar, the standard one its time and target
        // controls.
        for (const char *schedule : {"Wake up", "Week"}) {
            select(QLatin1String(schedule));
            const QStringList faults =
                offSchemeBoxes(*dynamic_cast<TScrollBoxFix *>(form.ScrollBox())->widget());
            EXPECT_TRUE(faults.isEmpty()) << "scheme " << scheme << ", " << schedule << ":\n"
                                          << qPrintable(faults.join(QLatin1Char('\n')));
        }
    }
    setDesign(0);
}

// The schedule list draws its rows itself: their names and details, the selected row's among
// them, must read on the list's ground in every design and scheme (black on the dark schemes'
// list before).
TEST_F(SchedulerFormTest, ScheduleListRowsReadInEveryScheme)
{
    const std::pair<int, int> looks[] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    for (const auto &[design, scheme] : looks) {
        setDesign(design, scheme);
        open();
        // A row is made current so that the selected look is drawn as well; otherwise the check
        // would cover plain rows only.
        form.SchedulersLV->setCurrentRow(1);
        QStringList hard;
        // Every recorded piece of text brings its own required ratio. Failures are collected
        // first, so one run names all the unreadable texts of a scheme and not just the first.
        for (const Ink &ink : inksOf(*form.SchedulersLV)) {
            if (ink.ratio() < ink.needed)
                hard << QStringLiteral("\"%1\" %2:1").arg(ink.what).arg(ink.ratio(), 0, 'f', 2);
        }
        EXPECT_TRUE(hard.isEmpty()) << "design " << design << " scheme " << scheme << ":\n"
                                    << qPrintable(hard.join(QLatin1Char('\n')));
    }
    setDesign(0);
}

// Covers the plain path of a standard schedule: show it, change hour, value and weekdays, save.
// Showing must not count as a change, or leaving an untouched schedule would ask a question.
TEST_F(SchedulerFormTest, StandardScheduleEditedAndSavedByOk)
{
    open();
    select("Wake up");
    ASSERT_NE(form.workingCopy(), nullptr);
    ASSERT_FALSE(form.DetailPanel->isHidden());
    EXPECT_EQ(form.NameEdit->text(), "Wake up");
    EXPECT_EQ(form.DetailPanelStandard->Panel2->name->text(), "Ceiling light");
    EXPECT_EQ(form.DetailPanelStandard->Panel2->slider->value(), 80);
    EXPECT_FALSE(form.hasChanges()) << "showing a schedule changes nothing";

    form.DetailPanelStandard->HourSB->setValue(7);
    form.DetailPanelStandard->Panel2->slider->setValue(55);
    // Weekdays are saved as one bit per day, with Monday as 2. Monday to Friday make 2+4+8+16+32 =
    // 62, and Saturday adds 64, which gives the 126 expected below.
    form.WeekdayClick(6); // Saturday too
    // Records the questions the editor asks and answers each with yes. The empty list afterwards
    // therefore proves that nothing was asked, not that a question was refused.
    QuestionScope questions(true);
    form.OKButtonClick();
    EXPECT_TRUE(questions.asked.isEmpty()) << "OK saves without asking";
    const QStringList lines = documentLines();
    for (const char *line :
         {"<nr>0</nr>", "<hour>7</hour>", "<minute>45</minute>", "<ivalue>55</ivalue>",
          "<wday>126</wday>", "<componentID>11</componentID>"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_TRUE(form.DetailPanel->isHidden());
    EXPECT_EQ(form.workingCopy(), nullptr);
    // The row shows the new days and time at once, before any new list has come from the gateway.
    // The minute stays 45 because only the hour was changed.
    EXPECT_TRUE(rows().contains("Wake up - (Mon Tue Wed Thu Fri Sat ) 7:45"));
    // The count is taken after the save, so the wait ends only on a request sent later than this
    // point.
    const int asked = sentCount("/iphone/gschedule");
    EXPECT_TRUE(waitUntil([&] { return sentCount("/iphone/gschedule") > asked; }))
        << "the list is asked for again after a save";
}

// Follows a new schedule from its first save to the gateway's answer. It goes out with a negative
// number, here -4, and is known by 4 once the gateway lists it; in between, its row must already
// open the saved schedule.
TEST_F(SchedulerFormTest, NewScheduleIsNumberedAndCanBeOpenedAtOnce)
{
    open();
    select("Add schedule");
    ASSERT_NE(form.workingCopy(), nullptr);
    // There is nothing on the gateway to delete yet.
    EXPECT_FALSE(form.DeleteButton->isEnabled());
    EXPECT_TRUE(form.kindButtons[0]->isChecked());
    EXPECT_EQ(form.DetailPanelStandard->Panel2->name->text(), "Send time/date");
    QTest::keyClicks(form.NameEdit, "Clock sync");
    form.OKButtonClick();
    EXPECT_TRUE(documentLines().contains("<nr>-4</nr>"));
    EXPECT_TRUE(documentLines().contains("<componentID>-2</componentID>"));

    // Before the gateway's list comes back, the row opens the schedule saved.
    select("Clock sync");
    ASSERT_NE(form.workingCopy(), nullptr);
    EXPECT_EQ(form.workingCopy()->name, "Clock sync");
    // Nothing was changed since it was opened, so Cancel closes it without a question and the row
    // can be selected again later.
    form.CancelButtonClick();

    // The gateway lists it under its own number: the row takes it and still opens it.
    ASSERT_TRUE(waitUntil([&] { return sentCount("/iphone/gschedule") > 1; }));
    // The reply holds just this one schedule, now with the positive number 4.
    answer("/iphone/gschedule",
           schedulesXml(scheduleXml(4, 0, "Clock sync",
                                    "<enabled>1</enabled><enabledComponent>-1</enabledComponent>"
                                    "<hour>255</hour><minute>255</minute>"
                                    "<componentID>-2</componentID>")));
    select("Clock sync");
    ASSERT_NE(form.workingCopy(), nullptr);
    EXPECT_EQ(form.workingCopy()->nr, 4);
}

// The same start as the test before, but the saved schedule is open again when the list comes
// back. The working copy must take over the new number too, or the next OK would add a second
// schedule.
TEST_F(SchedulerFormTest, ScheduleOpenWhileTheListComesBackTakesTheGatewaysNumber)
{
    open();
    select("Add schedule");
    QTest::keyClicks(form.NameEdit, "Clock sync");
    form.OKButtonClick();
    select("Clock sync");
    // The first request belongs to opening the editor; the second follows the save and is the one
    // answered here.
    ASSERT_TRUE(waitUntil([&] { return sentCount("/iphone/gschedule") > 1; }));
    // The number is 9 on purpose: a 4 could also come from the editor's own -4, while 9 can only
    // come from this reply.
    answer("/iphone/gschedule",
           schedulesXml(scheduleXml(0, 0, "Wake up", "<hour>6</hour>") +
                        scheduleXml(9, 0, "Clock sync", "<componentID>-2</componentID>")));
    ASSERT_NE(form.workingCopy(), nullptr);
    QTest::keyClicks(form.NameEdit, "!");
    form.OKButtonClick();
    EXPECT_TRUE(documentLines().contains("<nr>9</nr>")) << "saved again, not added again";
}

// A schedule whose command no longer exists is shown with "Select action" and the component -3 in
// the working copy. That marker must not reach the gateway: if the user changes only the name, the
// stored component -10 and command c9,1 are written back.
TEST_F(SchedulerFormTest, VanishedCommandIsSavedAsItWas)
{
    open();
    select("Change action");
    EXPECT_EQ(form.workingCopy()->name, "Music");
    EXPECT_EQ(form.workingCopy()->nr, 1) << "number 1 is a schedule like any other";
    EXPECT_TRUE(form.DeleteButton->isEnabled());
    EXPECT_EQ(form.workingCopy()->componentID, -3);
    EXPECT_EQ(form.DetailPanelStandard->Panel2->name->text(), "Select action");
    // The typed text goes in at the cursor, which stands behind the name, so Music becomes "Music
    // box".
    QTest::keyClicks(form.NameEdit, " box");
    form.OKButtonClick();
    const QStringList lines = documentLines();
    EXPECT_TRUE(lines.contains("<name>Music box</name>"));
    EXPECT_TRUE(lines.contains("<componentID>-10</componentID>"));
    EXPECT_TRUE(lines.contains("<command>c9,1</command>"));
}

// Leaving a changed schedule asks once, whether by selecting another row or by Cancel. No drops
// the changes and goes on, Yes saves them first.
TEST_F(SchedulerFormTest, ChangedScheduleAsksBeforeItIsLeft)
{
    open();
    select("Wake up");
    QTest::keyClicks(form.NameEdit, "!");
    {
        // The inner block ends this scope before the one answering yes is made, so the two answers
        // do not overlap.
        QuestionScope no(false);
        select("Change action");
        EXPECT_EQ(no.asked, QStringList{"Schedule has changed, save the changed?"});
    }
    EXPECT_EQ(sentCount("/iphone/sschedule"), 0) << "No discards the changes";
    // The first schedule was dropped and the newly selected one is open, which shows that No does
    // not stop the move to the other row.
    EXPECT_EQ(form.workingCopy()->name, "Music");
    QTest::keyClicks(form.NameEdit, "!");
    QuestionScope yes(true);
    form.CancelButtonClick();
    EXPECT_EQ(yes.asked.size(), 1);
    EXPECT_TRUE(documentLines().contains("<name>Music!</name>"));
    EXPECT_EQ(form.workingCopy(), nullptr);
    // The Cancel before this one closed the schedule; with nothing left open, this one goes a
    // level further and finishes the editor.
    form.CancelButtonClick();
    EXPECT_EQ(finished, 1) << "Cancel with no schedule open leaves the editor";
}

// Cancel steps back one level at a time: an open chooser first, then the action it chooses
// for, then the changed schedule, whose question never stands over a chooser.
TEST_F(SchedulerFormTest, CancelClosesAnOpenChooserBeforeItAsksAboutTheSchedule)
{
    open();
    select("Heating");
    QTest::keyClicks(form.NameEdit, "!"); // the schedule has changed
    form.ActionsLBItemClick(2);           // Steep
    ASSERT_TRUE(form.actionPopupOpen());
    form.Panel5->changeButton->click();
    ASSERT_FALSE(form.SelectItemPanel->isHidden());

    // This one scope stays for the rest of the test. Its list must remain empty while choosers are
    // closed and hold exactly one question at the last Cancel.
    QuestionScope no(false);
    form.CancelButton->click();
    EXPECT_TRUE(form.SelectItemPanel->isHidden()) << "Cancel closes the chooser first";
    EXPECT_TRUE(form.actionPopupOpen()) << "the action it chose for stays open";
    EXPECT_TRUE(no.asked.isEmpty());

    // The chooser is opened once more, this time to be closed by OK on the action instead of by
    // Cancel.
    form.Panel5->changeButton->click();
    form.OKActionButton->click();
    EXPECT_FALSE(form.actionPopupOpen());
    EXPECT_TRUE(form.SelectItemPanel->isHidden()) << "the chooser goes with its action";

    // Qt sends activated for a choice made by the user and not for an index set by code, so the
    // signal is emitted directly to act as that choice.
    form.Panel1->mode->activated(2); // enabled by an object, chosen in the enabling chooser
    form.Panel1->changeObject->click();
    ASSERT_FALSE(form.SelectItemPanelEN->isHidden());
    form.CancelButton->click();
    EXPECT_TRUE(form.SelectItemPanelEN->isHidden());
    EXPECT_TRUE(no.asked.isEmpty());
    ASSERT_NE(form.workingCopy(), nullptr);

    // No chooser or action popup is left, so this click reaches the schedule itself, asks, and on
    // No closes it without sending anything.
    form.CancelButton->click();
    EXPECT_EQ(no.asked, QStringList{"Schedule has changed, save the changed?"});
    EXPECT_EQ(form.workingCopy(), nullptr);
    EXPECT_EQ(sentCount("/iphone/sschedule"), 0);
}

// Deletion sends a short document with just the number and an empty delete element. The row goes
// at once, without waiting for a new list, and "Add schedule" keeps the last place.
TEST_F(SchedulerFormTest, DeleteSendsTheDeleteDocumentAndDropsTheRow)
{
    open();
    select("Week");
    QuestionScope yes(true);
    form.DeleteButtonClick();
    EXPECT_EQ(yes.asked, QStringList{"Are you sure?"});
    EXPECT_EQ(lastDocument(), "<schedule>\n<nr>3</nr>\n<delete></delete>\n</schedule>\n");
    EXPECT_EQ(form.workingCopy(), nullptr);
    for (const QString &row : rows())
        EXPECT_FALSE(row.startsWith("Week"));
    EXPECT_EQ(rows().last(), "Add schedule");
}

// A time refers to its action by place in the list, counted from 1, while an action keeps the
// number it was made with. After a deletion the two differ, so the times must be renumbered and
// matched by the action itself.
TEST_F(SchedulerFormTest, DaySchedulePopupDeletesActionsByIdentity)
{
    open();
    select("Heating");
    // The reference stays good through the whole test, because closing the action popup does not
    // replace the working copy.
    SchedulerListItem &heating = *form.workingCopy();
    ASSERT_EQ(heating.actions.size(), 3u);
    EXPECT_TRUE(heating.actions[0]->continues) << "Bright and Dim share the light";
    EXPECT_TRUE(heating.actions[1]->continues);
    EXPECT_FALSE(heating.actions[2]->continues);
    ASSERT_EQ(form.ActionsLB->count(), 4) << "three actions and Add action";

    form.ActionsLBItemClick(0); // Bright
    ASSERT_TRUE(form.actionPopupOpen());
    EXPECT_EQ(form.ActionEditDeleteButton->text(), "Delete");
    form.ActionEditDeleteButtonClick();
    ASSERT_EQ(heating.actions.size(), 2u);
    ASSERT_EQ(heating.times.size(), 2u);
    // Bright was place 1, Dim 2 and Steep 3. With Bright and its time gone, Dim's time changes
    // from 2 to 1 and Steep's from 3 to 2.
    EXPECT_EQ(heating.times[0]->action, 1) << "Dim's time follows it to the first place";
    EXPECT_EQ(heating.times[1]->action, 2);

    // Steep (made third, number 3) stands second now: removing it takes its time only.
    form.ActionsLBItemClick(1);
    // Steep still has number 3 but its time now says 2. Looking for times by that number would
    // leave this one behind, pointing to an action that is gone.
    EXPECT_EQ(form.editedAction()->name, "Steep");
    form.ActionEditDeleteButtonClick();
    ASSERT_EQ(heating.times.size(), 1u);
    EXPECT_EQ(heating.times[0]->action, 1);

    // OK on the remaining action (number 2, more than the one action listed) keeps one.
    form.ActionsLBItemClick(0);
    form.ActionNameEdit->setText("Dim more");
    form.OKActionButtonClick();
    ASSERT_EQ(heating.actions.size(), 1u);
    EXPECT_EQ(heating.actions[0]->name, "Dim more");
    EXPECT_FALSE(form.actionPopupOpen());
}

// A new action is kept only if it has a target. Cancel removes one without a target but keeps one
// that has it, and in neither case may it touch the times of the other actions.
TEST_F(SchedulerFormTest, NewActionNeedsATargetAndCancelLeavesTheTimes)
{
    open();
    select("Week");
    SchedulerListItem &week = *form.workingCopy();
    // Week has two actions in rows 0 and 1, so row 2 is the one that adds.
    form.ActionsLBItemClick(2); // Add action
    ASSERT_TRUE(form.actionPopupOpen());
    EXPECT_EQ(form.editedAction()->color, "yellow");
    EXPECT_EQ(form.ActionEditDeleteButton->text(), "Cancel");
    form.OKActionButtonClick();
    EXPECT_TRUE(form.actionPopupOpen()) << "no target chosen: OK does nothing";
    form.CancelButtonClick(); // without a target, Cancel removes the new action
    EXPECT_FALSE(form.actionPopupOpen());
    EXPECT_EQ(week.actions.size(), 2u);
    EXPECT_EQ(week.times.size(), 3u) << "the new action had no times to take";

    // Adds a second time after the removed attempt; the new action gets number 3 below, so the
    // cancelled one has left no gap.
    form.ActionsLBItemClick(2);
    form.ChangeActionButtonClick();
    EXPECT_FALSE(form.SelectItemPanel->isHidden());
    form.ActionItemSelect(form.workingCopy()->actions[0]->sceneItem); // Volume
    EXPECT_TRUE(form.SelectItemPanel->isHidden());
    EXPECT_EQ(form.ActionNameEdit->text(), "Volume") << "a new action is named after its target";
    form.ColorClick("purple");
    form.CancelButtonClick(); // with a target Cancel keeps it
    ASSERT_EQ(week.actions.size(), 3u);
    EXPECT_EQ(week.actions[2]->aid, 3);
    EXPECT_EQ(week.actions[2]->color, "purple");
    EXPECT_EQ(week.actions[2]->commandval, "20");
    // Three actions and the row for adding another.
    EXPECT_EQ(form.ActionsLB->count(), 4);
}

// Five actions are the limit. Week starts with two, and with three more the adding row disappears,
// so the list counts five rows and not six.
TEST_F(SchedulerFormTest, FiveActionsLeaveNoAddRow)
{
    open();
    select("Week");
    addThreeActions();
    EXPECT_EQ(form.workingCopy()->actions.size(), 5u);
    EXPECT_EQ(form.ActionsLB->count(), 5);
}

// The list holds at most five rows; they show whole without scrolling, also where a narrow
// window shrinks the editor.
TEST_F(SchedulerFormTest, TheActionListShowsItsFiveRowsWholeAtAnyWidth)
{
    open();
    select("Week");
    addThreeActions();
    auto *box = dynamic_cast<TScrollBoxFix *>(form.ScrollBox());
    ASSERT_TRUE(box);
    for (const int width : {1920, 548, 400, 330}) {
        // Refits the editor to each width in turn, from wide to narrow, on the same open schedule.
        box->fitInto({width, 650});
        const QListWidget &list = *form.ActionsLB;
        for (int row = 0; row < list.count(); ++row) {
            // A row's rectangle is measured from the top of the visible area, so a bottom edge
            // below the viewport's height means the row is cut off or has to be scrolled to.
            EXPECT_LE(list.visualRect(list.model()->index(row, 0)).bottom(),
                      list.viewport()->height())
                << "row " << row << " at a width of " << width;
        }
    }
}

// Changing the kind converts the times in the working copy and does not bring back what an earlier
// switch dropped. The actions are kept through all three kinds.
TEST_F(SchedulerFormTest, KindSwitchKeepsTheTimesThatFit)
{
    open();
    select("Week");
    SchedulerListItem &week = *form.workingCopy();
    form.kindButtons[1]->click(); // day: only Monday's times
    EXPECT_EQ(week.stype, 1);
    ASSERT_EQ(week.times.size(), 2u);
    // Week has three times, two of them on Monday. These two stay, and their weekday becomes 0, as
    // a day schedule has none.
    EXPECT_EQ(week.times[0]->wday, 0);
    form.kindButtons[2]->click(); // week: every time on Monday
    // With the weekday lost in the day schedule, the way back to a week puts every time on 1,
    // Monday.
    EXPECT_EQ(week.times[1]->wday, 1);
    form.kindButtons[0]->click(); // standard: no times, the actions stay
    EXPECT_TRUE(week.times.empty());
    EXPECT_EQ(week.actions.size(), 2u);
    EXPECT_FALSE(form.DetailPanelStandard->isHidden());
    EXPECT_TRUE(form.hasChanges());
}

// Day and week schedules show their times in the calendar of their kind, and a Cancel while
// the time popup is open closes that popup only, keeping the schedule open.
TEST_F(SchedulerFormTest, DayAndWeekSchedulesShowTheirTimesInTheirCalendar)
{
    open();
    select("Week");
    ScheduleDayWeekPanel &panel = *form.DetailPanelDayWeek;
    EXPECT_FALSE(panel.isHidden());
    EXPECT_FALSE(panel.WeekCalView->isHidden());
    EXPECT_EQ(panel.WeekCalView->items().size(), form.workingCopy()->times.size());
    form.kindButtons[1]->click();
    EXPECT_FALSE(panel.DayCalView->isHidden());
    EXPECT_TRUE(panel.WeekCalView->isHidden());
    EXPECT_EQ(panel.DayCalView->items().size(), form.workingCopy()->times.size());

    // Opens the popup for adding a time at eight, so that Cancel has something to close before the
    // schedule.
    panel.TimeClick(8);
    panel.PopupAddItemClick();
    ASSERT_TRUE(panel.timePopupShown());
    form.CancelButtonClick();
    EXPECT_FALSE(panel.timePopupShown());
    EXPECT_NE(form.workingCopy(), nullptr);
}

// A day schedule writes a sun time as the clock time worked out plus the sunset mark and the
// offset. 17:45 is 1065 minutes; less 30 this is 1035, or 17:15. The name also checks that &, <
// and > are escaped in the XML.
TEST_F(SchedulerFormTest, DayScheduleSavedWithItsSunTimeInMinutes)
{
    open();
    select("Heating");
    QTest::keyClicks(form.NameEdit, " & cold <winter>");
    form.OKButtonClick();
    const QString document = lastDocument();
    EXPECT_TRUE(document.contains("<name>Heating &amp; cold &lt;winter&gt;</name>"));
    EXPECT_TRUE(document.contains("<hour>17</hour>\n<min>15</min>\n<sunset></sunset>\n"
                                  "<diffmin>-30</diffmin>"))
        << "sunset 17:45 minus 30 minutes";
    EXPECT_TRUE(document.contains("<type>1</type>"));
    EXPECT_TRUE(document.contains("<command>c4,2</command>"));
}

// Covers the time controls of a standard schedule: the sun offset with its uneven steps, the clock
// face and the half-day button.
TEST_F(SchedulerFormTest, StandardTimeControls)
{
    open();
    select("Wake up");
    ScheduleStandardPanel &p = *form.DetailPanelStandard;
    form.SunButtonClick(2);
    EXPECT_TRUE(p.Clock->isHidden());
    EXPECT_FALSE(p.DiffSB->isHidden());
    p.DiffSB->stepUp();
    p.DiffSB->stepUp();
    p.DiffSB->stepUp(); // 15, 30, then 45 goes on to 60
    EXPECT_EQ(p.DiffSB->value(), 60);
    // Going down skips 45 as well: from 60 straight to 30.
    p.DiffSB->stepDown();
    EXPECT_EQ(p.DiffSB->value(), 30);
    form.ClockTap(190, 100); // three o'clock
    EXPECT_EQ(p.HourSB->value(), 3);
    form.Button1Click();
    // The clock face gives hours of half a day only; the button moves 3 to 15.
    EXPECT_EQ(p.HourSB->value(), 15);
    form.SunButtonClick(1);
    // The offset was 30 before the other sun button was chosen. One step down now gives -15 and
    // not 15, so choosing the button has set it back to 0.
    p.DiffSB->stepDown(); // -15
    form.OKButtonClick();
    const QStringList lines = documentLines();
    // Unlike a day schedule, a standard one puts the sun time into the ordinary fields: the hour
    // holds 253 and the minute the offset raised by 128, here 128 - 15 = 113.
    EXPECT_TRUE(lines.contains("<hour>253</hour>"));
    EXPECT_TRUE(lines.contains("<minute>113</minute>"));
}

// The enabling choice appears in two panels that edit the same working copy. What is changed
// through one must show in the other, and a change of mode must clear what belonged to the mode
// before.
TEST_F(SchedulerFormTest, EnablingModesKeepBothPanelsInStep)
{
    open();
    select("Wake up");
    ScheduleEnablingPanel &standard = *form.DetailPanelStandard->Panel3;
    form.EnabledCBChange(2);
    EXPECT_EQ(standard.objectName->text(), "Select action");
    // The mode is chosen but no object yet, so the component stays -1 until one is picked.
    EXPECT_EQ(form.workingCopy()->enabledComponent, -1);
    form.EnableItemSelect(form.workingCopy()->sceneItem); // the light
    form.InvertCBChange(true);
    EXPECT_EQ(form.Panel1->mode->currentIndex(), 2);
    EXPECT_EQ(form.Panel1->objectName->text(), "Ceiling light");
    EXPECT_TRUE(form.Panel1->invert->isChecked());
    form.EnabledCBChange(0);
    EXPECT_EQ(form.workingCopy()->enabledComponent, -1);
    // Going back to mode 0 clears the inverting option along with the object; left behind, it
    // would be saved with a mode that does not use it.
    EXPECT_EQ(form.workingCopy()->enabledOptions, 0);
    EXPECT_TRUE(standard.objectName->isHidden());
    form.EnabledCBChange(3);
    standard.from->setText(QStringLiteral("5-1-2027"));
    // The text is set by code, so the signal for an edit by the user is sent by hand; the other
    // panel follows it.
    Q_EMIT standard.from->textEdited(standard.from->text());
    EXPECT_EQ(form.Panel1->from->text(), "5-1-2027");
    form.OKButtonClick();
    const QStringList lines = documentLines();
    EXPECT_TRUE(lines.contains("<enabled>3</enabled>"));
    EXPECT_TRUE(lines.contains("<enabledComponent>-2</enabledComponent>"));
    EXPECT_TRUE(lines.contains("<enabledFrom>20270105</enabledFrom>"));
    // An end date left open is saved as 0.
    EXPECT_TRUE(lines.contains("<enabledTo>0</enabledTo>"));
}

// A period typed into its fields with the keyboard, as the user types it (the parts
// separated as the field shows them), is kept and saved: committed by Return, by Tab, or
// read when OK is clicked straight after typing. A date that is no date leaves the field as
// it was.
TEST_F(SchedulerFormTest, TypedPeriodDatesAreKeptAndSaved)
{
    // A date is saved as year * 10000 + month * 100 + day, so 5-1-2026 gives 20260105. A star for
    // the year leaves that part out: 24-12-* gives 1224. With all parts open the result is 0.
    const struct
    {
        const char *name;
        const char *typed;
        std::optional<Qt::Key> end; // none: OK is clicked straight away
        const char *shown;
        int saved;
    } cases[] = {
        {"dashes and Return", "5-1-2026", Qt::Key_Return, "5-1-2026", 20260105},
        {"dashes and Tab", "5-1-2026", Qt::Key_Tab, "5-1-2026", 20260105},
        {"dashes, then OK", "5-1-2026", std::nullopt, "5-1-2026", 20260105},
        {"two-digit parts", "17-12-2027", Qt::Key_Tab, "17-12-2027", 20271217},
        {"dots", "5.1.2026", Qt::Key_Return, "5-1-2026", 20260105},
        {"every year", "24-12-*", Qt::Key_Return, "24-12-*", 1224},
        {"no such day", "31-2-2026", Qt::Key_Tab, "*-*-*", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        select("Wake up");
        form.show();
        // Keys go to the widget that has the focus, and that needs a shown and active window.
        QApplication::setActiveWindow(&form);
        ScheduleEnablingPanel &standard = *form.DetailPanelStandard->Panel3;
        // "Depending on period", chosen with the keyboard.
        standard.mode->setFocus();
        // End jumps to the last entry of the box, the period, which is mode 3.
        QTest::keyClick(standard.mode, Qt::Key_End);
        ASSERT_EQ(form.workingCopy()->enabled, 3);
        QWidget *from = standard.from;
        ASSERT_TRUE(from->isVisible());
        // Clicks near the left edge, in the first part of the date, where a user would start
        // typing.
        QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(12, from->height() / 2));
        // The typing may be taken by the field itself or by a child inside it, so the keys are
        // sent to whichever has the focus.
        QWidget *typing = QApplication::focusWidget();
        ASSERT_TRUE(typing && (typing == from || from->isAncestorOf(typing)));
        QTest::keyClicks(typing, QString::fromLatin1(c.typed));
        if (c.end)
            QTest::keyClick(typing, *c.end);
        // Checked before OK is clicked, so a refused date must already have fallen back to stars
        // here.
        EXPECT_EQ(from->property("text").toString().toStdString(), c.shown);
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        const QStringList lines = documentLines();
        EXPECT_TRUE(lines.contains(QStringLiteral("<enabledFrom>%1</enabledFrom>").arg(c.saved)))
            << lastDocument().toStdString();
        EXPECT_TRUE(lines.contains("<enabledTo>0</enabledTo>"));
    }
}

// A period the gateway keeps with a part for every (a yearly period) shows and is saved as it
// came when something else changes.
TEST_F(SchedulerFormTest, AStoredYearlyPeriodStaysAsItCame)
{
    open(
        schedulesXml(scheduleXml(5, 0, "Holidays",
                                 "<enabled>3</enabled><enabledComponent>-2</enabledComponent>"
                                 "<fromdd>1220</fromdd><todd>106</todd>"
                                 "<hour>7</hour><minute>0</minute><componentID>11</componentID>")));
    select("Holidays");
    ScheduleEnablingPanel &standard = *form.DetailPanelStandard->Panel3;
    // 1220 is month 12, day 20, and 106 is month 1, day 6, both with no year. The period runs over
    // the turn of the year, so its end is the smaller number.
    EXPECT_EQ(standard.from->property("text").toString().toStdString(), "20-12-*");
    EXPECT_EQ(standard.to->property("text").toString().toStdString(), "6-1-*");
    // Changes the name only, which makes the schedule worth saving while the period stays
    // untouched.
    QTest::keyClicks(form.NameEdit, "!");
    form.OKButtonClick();
    const QStringList lines = documentLines();
    EXPECT_TRUE(lines.contains("<enabledFrom>1220</enabledFrom>")) << lastDocument().toStdString();
    EXPECT_TRUE(lines.contains("<enabledTo>106</enabledTo>"));
}

// The month and day names of the standard schedule's calendar and of a period's calendar are
// the program's language, also after the user chose another one with the editor made.
TEST_F(SchedulerFormTest, CalendarsSpeakTheLanguageChosen)
{
    open(schedulesXml(scheduleXml(5, 0, "Holidays",
                                  "<enabled>3</enabled><enabledComponent>-2</enabledComponent>"
                                  "<fromdd>20261220</fromdd><hour>7</hour><minute>0</minute>")));
    select("Holidays");
    form.show();
    const ProgramStateScope program; // the language before afterwards
    for (const char *code : {"en", "de", "ru"}) {
        SCOPED_TRACE(code);
        LoadLanguage(QLatin1String(code));
        setCurrentLanguage(QLatin1String(code));
        // Lets pending events run, so that the widgets have taken the new language before their
        // texts are read.
        QApplication::processEvents();
        const QCalendarWidget &month = *form.DetailPanelStandard->SchedC;
        const QLocale language = localeOfLanguage(QLatin1String(code));
        // The expected names come from the language's locale for the very month this calendar
        // shows, so the test does not depend on the current date.
        EXPECT_EQ(calendarTexts(month).join(' ').toStdString(),
                  calendarTextsIn(language, month).join(' ').toStdString());
        PeriodDateField &from = *form.DetailPanelStandard->Panel3->from;
        from.openCalendar();
        ASSERT_NE(from.calendar(), nullptr);
        // The calendar opens on the month of the stored date, 20-12-2026, and not on today's.
        EXPECT_EQ(from.calendar()->monthShown(), 12);
        EXPECT_EQ(calendarTexts(*from.calendar()).join(' ').toStdString(),
                  calendarTextsIn(language, *from.calendar()).join(' ').toStdString());
        // Closed in each round, so that the next language opens it anew.
        from.calendar()->close();
    }
}

// A real-number command shows the value its schedule stores and moves in tenths, as in the
// scene editor: by a key on the slider, and dragged to its end.
TEST_F(SchedulerFormTest, ARealCommandShowsItsStoredValueAndMovesInTenths)
{
    // One stored schedule serves all cases. The slider counts whole steps of a tenth: 1.5 is
    // position 15, one key to the right makes 16 or 1.6, and the right end at 35 gives 3.5.
    const QString curve =
        QStringLiteral("<enabled>1</enabled><enabledComponent>-1</enabledComponent><hour>5</hour>"
                       "<minute>0</minute><componentID>-10</componentID><command>c4,1.5</command>");
    const struct
    {
        const char *name;
        std::function<void(QSlider &)> move;
        const char *shown;
        const char *sent;
    } cases[] = {
        {"untouched", [](QSlider &) {}, "1.5", "<command>c4,1.5</command>"},
        {"one step", [](QSlider &s) { QTest::keyClick(&s, Qt::Key_Right); }, "1.6",
         "<command>c4,1.6</command>"},
        {"dragged to the end",
         [](QSlider &s) {
             // The slider's own way to fill this option is protected, so the fields that decide
             // where the handle lies are copied by hand.
             QStyleOptionSlider option;
             option.initFrom(&s);
             option.orientation = s.orientation();
             option.minimum = s.minimum();
             option.maximum = s.maximum();
             option.sliderPosition = s.sliderPosition();
             option.sliderValue = s.value();
             const QPoint handle =
                 s.style()
                     ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &s)
                     .center();
             // The press must hit the handle, since a press on the groove does not start a drag.
             // The move goes 20 pixels past the right edge, and the slider stops at its maximum.
             QTest::mousePress(&s, Qt::LeftButton, {}, handle);
             QTest::mouseMove(&s, QPoint(s.width() + 20, handle.y()));
             QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(s.width() + 20, handle.y()));
         },
         "3.5", "<command>c4,3.5</command>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(schedulesXml(scheduleXml(6, 0, "Curve", curve)));
        form.show();
        select("Curve");
        ScheduleTargetPanel &target = *form.DetailPanelStandard->Panel2;
        ASSERT_TRUE(target.slider->isVisible());
        EXPECT_EQ(target.sliderNumber->text().toStdString(), "1.5") << "the stored value";
        c.move(*target.slider);
        EXPECT_EQ(target.sliderNumber->text().toStdString(), c.shown);
        QTest::keyClicks(form.NameEdit, " "); // saved even when the value stays
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        EXPECT_TRUE(documentLines().contains(QLatin1String(c.sent)))
            << lastDocument().toStdString();
    }
}

// A value of 0 here means no colour temperature. The colour control is shown all the same, and
// setting it up must not write its own position back into the schedule, or merely looking at it
// would change what is saved.
TEST_F(SchedulerFormTest, ShowingADimmerWithoutTemperatureLeavesItsValue)
{
    open(schedulesXml(scheduleXml(5, 0, "Warm",
                                  "<hour>20</hour><minute>0</minute>"
                                  "<componentID>11</componentID><rvalue>0</rvalue>"
                                  "<wday>0</wday>")));
    select("Warm");
    EXPECT_FALSE(form.DetailPanelStandard->Panel2->colour->isHidden());
    EXPECT_EQ(form.workingCopy()->rvalue, 0);
    EXPECT_FALSE(form.hasChanges());
    QTest::keyClicks(form.NameEdit, "er");
    form.OKButtonClick();
    const QStringList lines = documentLines();
    EXPECT_TRUE(lines.contains("<rvalue>0</rvalue>"));
    EXPECT_TRUE(lines.contains("<wday>0</wday>")) << "every day stays written as it came";
}

// The same slider serves commands of different kinds, and the chosen target decides how its
// position becomes the command's value.
TEST_F(SchedulerFormTest, CommandValuesFollowTheirControls)
{
    open();
    select("Add schedule");
    SceneListItem *volume = nullptr;
    SceneListItem *curve = nullptr;
    form.ActionItemSelect(nullptr); // nothing chosen: nothing happens
    for (SceneListItem *item : *form.targetChooser()->currentItems()) {
        if (item->name == "Heating curve")
            curve = item;
        // Volume is a child of Audio, not a row of its own. With no children, value(0) gives a
        // null pointer, which the check below catches.
        if (item->name == "Audio")
            volume = item->subs.value(0);
    }
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(volume, nullptr);
    ScheduleTargetPanel &target = *form.DetailPanelStandard->Panel2;
    form.ActionItemSelect(curve);
    EXPECT_EQ(target.name->text(), "Heating curve");
    target.slider->setValue(27);
    // The curve takes real numbers, so position 27 is stored as 2.7.
    EXPECT_EQ(form.workingCopy()->commandval, "2.7");
    form.ActionItemSelect(volume);
    EXPECT_EQ(target.name->text(), "Audio - Volume");
    target.slider->setValue(35);
    form.OKButtonClick();
    // Volume takes whole numbers, so position 35 is written as it is. The curve's earlier 2.7 is
    // gone, because choosing another target replaced the command.
    EXPECT_TRUE(documentLines().contains("<command>c2,35</command>"));
}

} // namespace
