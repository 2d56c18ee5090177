/*
 * Runs the schedule editor against a live gateway peer, so that a save or delete is checked on
 * both sides: in the lines the peer reports and in the list the editor shows afterwards. SetUp
 * loads the sample profile, connects and opens the form; each test then edits through the form's
 * own fields and buttons. Answers come over a connection, so the tests wait for a line or a row
 * before they go on.
 */
#include "core/SchedulerListItem.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/SchedulerFormFixture.h"
#include "shell/TorvixSceneController.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellGatewayTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

using namespace orvixtest;

namespace {

// The controller on the gateway peer, which keeps the sample profile's schedules.
class SchedulerGatewayTest : public CellGatewayTest
{
protected:
    void SetUp() override
    {
        CellGatewayTest::SetUp();
        // The peer gets its profiles before the connection is made, so the lists that FormShow
        // brings in are the sample's.
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
        form = std::make_unique<TSchedulerForm>(kanzo.get());
        form->FormShow();
        ASSERT_TRUE(waitUntil([&] { return form->SchedulersLV->count() > 1; }));
    }
    void TearDown() override
    {
        // The form was built on the kanzo pointer, so it goes before the base class tears down.
        form.reset();
        CellGatewayTest::TearDown();
    }

    // Takes the first row that starts with the text, and is true only if the form then has a
    // working copy. It returns a bool instead of failing, so waitUntil can call it again until the
    // row is there.
    bool select(const QString &start)
    {
        for (int n = 0; n < form->SchedulersLV->count(); ++n) {
            if (form->SchedulersLV->item(n)->text().startsWith(start)) {
                form->SchedulersLV->setCurrentRow(n);
                return form->workingCopy() != nullptr;
            }
        }
        return false;
    }
    bool listed(const QString &start) const
    {
        for (int n = 0; n < form->SchedulersLV->count(); ++n) {
            if (form->SchedulersLV->item(n)->text().startsWith(start))
                return true;
        }
        return false;
    }

    std::unique_ptr<TSchedulerForm> form;
};

TEST_F(SchedulerGatewayTest, SavedChangesComeBackFromTheGateway)
{
    ASSERT_TRUE(select("Wake up"));
    form->DetailPanelStandard->HourSB->setValue(7);
    form->OKButtonClick();
    ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/sschedule", 8000));
    // Only the hour was set; the minute must come through as it was, giving 7:45.
    EXPECT_TRUE(gateway.foundLine().contains("|<hour>7</hour>|<minute>45</minute>|"))
        << qPrintable(gateway.foundLine());
    EXPECT_TRUE(gateway.linesWith("BADLENGTH").isEmpty()) << "the document's lines are framed";
    ASSERT_TRUE(gateway.waitForLine("SCHEDULE change 0 Wake up", 8000));

    // The list comes back from the gateway with the change.
    ASSERT_TRUE(waitUntil([&] { return listed("Wake up - (Mon Tue Wed Thu Fri ) 7:45"); }));
}

TEST_F(SchedulerGatewayTest, NewScheduleIsAddedAndDeletedOnTheGateway)
{
    ASSERT_TRUE(select("Add schedule"));
    QTest::keyClicks(form->NameEdit, "Clock sync & more");
    form->OKButtonClick();
    ASSERT_TRUE(gateway.waitForLine("SCHEDULE add 4 Clock sync & more", 8000));

    // Once the gateway's list is back the row opens the schedule under its number.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The row's name alone is not enough: the wait goes on, selecting the row anew, until
            // the copy carries the number 4 that the gateway gave.
            return select("Clock sync") && form->workingCopy()->nr == 4;
        }));
    QuestionScope yes(true);
    form->DeleteButtonClick();
    ASSERT_TRUE(gateway.waitForLine("SCHEDULE delete 4", 8000));
    EXPECT_FALSE(listed("Clock sync"));

    // Opened again, the editor lists what the gateway kept.
    form->FormShow();
    // Waits for a row that must be there, because on a list still empty the check below would pass
    // without proving anything.
    ASSERT_TRUE(waitUntil([&] { return listed("Week music"); }));
    EXPECT_FALSE(listed("Clock sync"));
    EXPECT_TRUE(listed("Heating day"));
}

} // namespace
