#include "cells/TorvixDimmerCell.h"
#include "core/DialogHooks.h"
#include "shell/ScenariosFormFixture.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/SchedulerFormFixture.h"
#include "shell/TSimulationForm.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellGatewayTest.h"

#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace orvixtest;

namespace {

const QString notSaved = QStringLiteral("Your orvix did not save the changes.");

// The editors on the controller and the gateway peer, whose answers to the editors' saves a
// test may refuse; the messages the user is shown are kept.
class EditsRefusedGatewayTest : public CellGatewayTest
{
protected:
    void SetUp() override
    {
        CellGatewayTest::SetUp();
        m_savedPopup = dialogHooks().messagePopup;
        dialogHooks().messagePopup = [this](const QString &, const QString &text) {
            shown << text;
        };
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
    }
    void TearDown() override
    {
        dialogHooks().messagePopup = m_savedPopup;
        CellGatewayTest::TearDown();
    }

    QStringList shown;

private:
    std::function<void(const QString &, const QString &)> m_savedPopup;
};

// A scene saved with OK and "yes" that the gateway answers with an error is not said to be
// kept: the editor closes, and the user hears that the gateway did not save it.
TEST_F(EditsRefusedGatewayTest, ASceneTheGatewayRefusesIsToldOf)
{
    TScenariosForm form(kanzo.get());
    ScenariosDriver driver(form);
    bool closed = false;
    form.done = [&] { closed = true; };
    form.FormShow();
    ASSERT_TRUE(waitUntil([&] { return form.AddSceneButton->isEnabled(); }));
    driver.selectScene("Evening");
    ASSERT_TRUE(waitUntil([&] { return driver.part("Ceiling light") != nullptr; }));
    qobject_cast<TorvixDimmerCell *>(driver.part("Ceiling light"))->slider->setValue(70);

    command(QStringLiteral("refuse /iphone/sscene 500"));
    QuestionScope yes(true);
    form.OKButton->click();
    ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/sscene", 8000));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(waitUntil([&] { return shown.contains(notSaved); })) << qPrintable(shown.join('|'));
}

TEST_F(EditsRefusedGatewayTest, AScheduleTheGatewayRefusesIsToldOf)
{
    TSchedulerForm form(kanzo.get());
    form.FormShow();
    ASSERT_TRUE(waitUntil([&] { return form.SchedulersLV->count() > 1; }));
    const QList<QListWidgetItem *> rows =
        form.SchedulersLV->findItems(QStringLiteral("Wake up"), Qt::MatchStartsWith);
    ASSERT_EQ(rows.size(), 1);
    form.SchedulersLV->setCurrentItem(rows[0]);
    ASSERT_NE(form.workingCopy(), nullptr);
    form.DetailPanelStandard->HourSB->setValue(7);

    command(QStringLiteral("refuse /iphone/sschedule 503"));
    form.OKButton->click();
    ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/sschedule", 8000));
    EXPECT_TRUE(waitUntil([&] { return shown.contains(notSaved); })) << qPrintable(shown.join('|'));
}

// The simulation's objects and status: taken without a word, refused told of.
TEST_F(EditsRefusedGatewayTest, ASimulationTheGatewayRefusesIsToldOf)
{
    TSimulationForm form(kanzo.get());
    const auto open = [&] {
        form.FormShow();
        return waitUntil([&] { return form.takingList() != nullptr; });
    };
    ASSERT_TRUE(open());
    form.statusButton()->click();
    tapSceneListRow(sceneListRow(form.availableList(), "Set point"));
    form.okButton()->click();
    ASSERT_TRUE(gateway.waitForLine("SIMULATION ids", 8000));
    ASSERT_TRUE(open()); // its answer has come
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join('|'));

    command(QStringLiteral("refuse /iphone/ssimulation 500"));
    tapSceneListRow(sceneListRow(form.takingList(), "Set point"));
    form.okButton()->click();
    EXPECT_TRUE(waitUntil([&] { return shown.contains(notSaved); })) << qPrintable(shown.join('|'));

    shown.clear();
    command(QStringLiteral("refuse /iphone/setsimulationstatus 500"));
    ASSERT_TRUE(open());
    const int held = form.status();
    const QString heldText = form.statusButton()->text();
    form.statusButton()->click();
    EXPECT_NE(form.status(), held);
    EXPECT_TRUE(waitUntil([&] { return shown.contains(notSaved); })) << qPrintable(shown.join('|'));
    // The button shows the status the gateway kept, without reopening the dialog.
    EXPECT_EQ(form.status(), held);
    EXPECT_EQ(form.statusButton()->text(), heldText);
}

// A rename the gateway refused puts the kept name back into the open list.
TEST_F(EditsRefusedGatewayTest, ARenameTheGatewayRefusesKeepsTheOldName)
{
    TScenariosForm form(kanzo.get());
    ScenariosDriver driver(form);
    form.FormShow();
    ASSERT_TRUE(waitUntil([&] { return form.AddSceneButton->isEnabled(); }));
    driver.selectScene("Evening");
    QTest::mouseDClick(form.ScenariosLV->viewport(), Qt::LeftButton, {},
                       form.ScenariosLV->visualItemRect(form.ScenariosLV->currentItem()).center());
    ASSERT_TRUE(form.RenameEdit->isVisibleTo(form.ScrollBox()));

    command(QStringLiteral("refuse /iphone/renamescene 500"));
    form.RenameEdit->setText(QStringLiteral("Dinner"));
    form.Button2->click();
    ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/renamescene", 8000));
    EXPECT_TRUE(waitUntil([&] { return shown.contains(notSaved); })) << qPrintable(shown.join('|'));
    EXPECT_EQ(form.ScenariosLV->findItems(QStringLiteral("Evening"), Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(form.ScenariosLV->findItems(QStringLiteral("Dinner"), Qt::MatchExactly).isEmpty());
}

} // namespace
