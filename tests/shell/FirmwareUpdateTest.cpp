/*
 * Tests the firmware update in two layers: the flow alone, fed with result codes, statuses and
 * reply texts, and the dialog on top of it, whose requests gather in a recording controller until
 * a test answers them. Both follow the same path: gateway information, availability, installation,
 * then status polls until the gateway reboots. Each result changes the screen and decides whether
 * another request follows. The dialog tests change the application data folder and, in one case,
 * the configuration, which are shared state and are put back afterwards. The poll pause passes by
 * advancing a test clock.
 */
#include "shell/TFirmwareUpdateForm.h"

#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "shell/FirmwareUpdateFlow.h"
#include "support/LanguageScope.h"
#include "support/RecordingKanzo.h"
#include "support/TestClock.h"
#include "support/TestFolders.h"
#include "widgets/TScrollBoxFix.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

namespace F = FirmwareResult;

// The number holds three decimal digits for each of the last two parts: 2010005 splits into 2, 010
// and 005 and reads 2.10.5, with the leading zeros dropped.
TEST(FirmwareUpdateFlowTest, VersionTexts)
{
    EXPECT_EQ(firmwareVersionText(2005000), "2.5.0");
    EXPECT_EQ(firmwareVersionText(2010005), "2.10.5");
    EXPECT_EQ(firmwareVersionText(0), "0.0.0");
}

// A serial that differs from the stored one only in case is still handed back, but does not cause
// a save. Availability is asked only with a serial of more than one character, from the reply or,
// failing that, from the store: "xy" is enough, "1" is not.
TEST(FirmwareUpdateFlowTest, GatewayInformationGivesTheTrimmedSerialAndVersion)
{
    const struct
    {
        const char *name;
        QString reply;
        QString stored;
        // Unset means that the reply gave no serial. A reply of a single line counts as that even
        // when it starts with SN, and its version stays 0.
        std::optional<QString> serial;
        bool save;
        bool askAvailability;
        int currentfw;
    } cases[] = {
        {"new serial", "SN: ab123 \r\nCFWV: 2005000\r\n", "", "ab123", true, true, 2005000},
        {"same but case", "SN:AB123\nCFWV:2005000", "ab123", "AB123", false, true, 2005000},
        {"one line only", "SN: ab123", "xy", std::nullopt, false, true, 0},
        {"no serial stored or sent", "CFWV: 7\nother", "", std::nullopt, false, false, 7},
        {"a serial too short", "SN: 1\nCFWV: 7", "", "1", true, false, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareUpdateFlow flow;
        flow.start();
        const FirmwareNext next = flow.onResult(F::InfoArrived, 200, c.reply, c.stored);
        EXPECT_EQ(next.serial, c.serial);
        EXPECT_EQ(next.saveSettings, c.save);
        EXPECT_EQ(next.askAvailability, c.askAvailability);
        EXPECT_EQ(flow.currentfw(), c.currentfw);
        // The information alone never changes the text, not even where no availability request
        // follows.
        EXPECT_EQ(flow.screen().state, "Checking for updates...");
    }
}

// The offered version must be greater than the gateway's: 2006001 against 2005000 is offered, an
// equal one is not. A reply without a version line reads as no new firmware, while an error status
// and an unreachable service share the failed texts.
TEST(FirmwareUpdateFlowTest, AvailabilityOffersANewerFirmwareOnly)
{
    const struct
    {
        const char *name;
        int error;
        int status;
        QString reply;
        FirmwareScreen screen;
    } cases[] = {
        {"newer",
         F::Availability,
         200,
         "x\nFWVersion: 2006001\n",
         {"Current firmware version:", "2.5.0", "New firmware available:", "2.6.1", true}},
        {"equal",
         F::Availability,
         200,
         "x\nFWVersion: 2005000\n",
         {"Checking for updates success", {}, "No new firmware available.", {}}},
        {"no version line",
         F::Availability,
         200,
         "x\ny\n",
         {"Checking for updates success", {}, "No new firmware available.", {}}},
        {"service error",
         F::Availability,
         500,
         "",
         {"Checking for updates failed", {}, "Error during firmware update check...", {}}},
        {"service not reached",
         F::AvailabilityFailed,
         0,
         "",
         {"Checking for updates failed", {}, "Error during firmware update check...", {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareUpdateFlow flow;
        flow.start();
        // Gives the flow the installed version 2005000, which the availability reply is then
        // compared with.
        flow.onResult(F::InfoArrived, 200, "SN: ab\nCFWV: 2005000", "ab");
        flow.onResult(c.error, c.status, c.reply, "ab");
        EXPECT_EQ(flow.screen(), c.screen);
    }
}

// One flow runs through all steps, so their order matters: each screen builds on the results
// before it.
TEST(FirmwareUpdateFlowTest, UpdateProgressFinishAndReboot)
{
    FirmwareUpdateFlow flow;
    flow.start();
    flow.install();
    // The values after the texts are whether installing is offered, whether the progress bar
    // shows, and its position.
    EXPECT_EQ(
        flow.screen(),
        (FirmwareScreen{"Requesting update", {}, "One moment please...", {}, false, true, 0}));
    // Progress starts at 2 when the reply has no number. At 100 the status is still asked for, and
    // the request that then fails is taken as the reboot, not as an error: the bar stays full and
    // polling ends.
    const struct
    {
        const char *name;
        int error;
        int status;
        QString reply;
        bool askStatus;
        FirmwareScreen screen;
    } steps[] = {
        {"started, no number",
         F::UpdateAnswer,
         200,
         "fw status \nok",
         true,
         {"Updating orvix", {}, "One moment please...", {}, false, true, 2}},
        {"progress",
         F::UpdateAnswer,
         200,
         "x\nfw status 40",
         true,
         {"Updating orvix", {}, "One moment please...", {}, false, true, 40}},
        {"finished",
         F::UpdateAnswer,
         200,
         "x\nfw status 100",
         true,
         {"Updating firmware finished",
          {},
          "The device is rebooting, this might take a while.",
          {},
          false,
          true,
          100}},
        {"rebooting: no answer",
         F::StatusFailed,
         0,
         "",
         false,
         {"Updating orvix",
          {},
          "The device is rebooting, this might take a while.",
          {},
          false,
          true,
          100}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(flow.onResult(step.error, step.status, step.reply, "ab").askStatus,
                  step.askStatus);
        EXPECT_EQ(flow.screen(), step.screen);
    }

    // Installing again starts over on the same flow. Unlike a failed status request, a failed
    // start is shown as an error, without the progress bar.
    flow.install();
    flow.onResult(F::StartFailed, 0, {}, "ab");
    EXPECT_EQ(flow.screen(),
              (FirmwareScreen{"Updating orvix", {}, "Error during firmware update.", {}}));
}

class FirmwareUpdateDialogTest : public ::testing::Test
{
protected:
    // The stored serial is in capitals so that the gateway's "ab123" differs from it in case only.
    void SetUp() override
    {
        baseState().appDataFolder = folder.path();
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        account->Username = QStringLiteral("anna");
        account->SN = QStringLiteral("AB123");
        kanzo.addAccount(std::move(account));
    }
    void TearDown() override
    {
        // The overlay is destroyed before the form and would delete the content as its child,
        // leaving the form with a dangling pointer.
        form.ScrollBox()->setParent(&form); // back home, as the overlay sends it
        baseState().appDataFolder = savedFolder;
    }

    // Opens the dialog as the main window does: its content out of the hidden form, in the
    // overlay's room of the default window.
    void open()
    {
        // FormShow already sends the information request. Changing the parent hides a widget in
        // Qt, so the content has to be shown again explicitly at the end.
        form.FormShow();
        form.ScrollBox()->setParent(&overlay);
        fit();
        overlay.show();
        form.ScrollBox()->show();
    }
    // Fits the dialog into that room again, as the overlay does when the dialog asks for it.
    void fit()
    {
        auto *box = static_cast<TScrollBoxFix *>(form.ScrollBox());
        // fitInto works out the preferred size for this room, and only then can the box take it.
        // Activating the layout sets the children's geometry at once, so tests can measure without
        // running the event loop.
        box->fitInto(QSize(376, 626));
        box->resize(qRound(box->preferedWidth), qRound(box->preferedHeight));
        box->widget()->layout()->activate();
    }

    // Answers the latest request, so at least one must have been sent. A status from 200 to 299
    // goes the success way, others such as 500 or 503 the failure way.
    void answer(int status, const QString &text)
    {
        TorvixRequest *request = kanzo.sent.last();
        request->statusCode = status;
        request->requestResultString = text;
        if (status >= 200 && status < 300)
            kanzo.RequestSucces(request);
        else
            kanzo.RequestFailed(request);
    }

    orvixtest::ScratchFolder folder;
    // Initialised before SetUp replaces the folder, so it holds the value that TearDown gives
    // back.
    QString savedFolder = baseState().appDataFolder;
    orvixtest::TestClock clock;
    RecordingKanzo kanzo;
    TFirmwareUpdateForm form{&kanzo};
    QWidget overlay;
};

TEST_F(FirmwareUpdateDialogTest, AsksTheGatewayAndKeepsItsTrimmedSerial)
{
    open();
    EXPECT_EQ(form.stateLabel()->text(), "Checking for updates...");
    EXPECT_FALSE(form.installButton()->isVisible());
    EXPECT_FALSE(form.progressBar()->isVisible());
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(kanzo.sent.last()->postcom, "/iphone/firmwareversion");

    answer(200, "SN: ab123 \r\nCFWV: 2005000\r\n");
    EXPECT_EQ(kanzo.account(0)->SN, "ab123");
    // Only the letter case differed: the settings were not saved for it.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("settings.ocf"))));

    // Handed to the form directly, not as the answer to a recorded request. The 2.5.0 it is
    // compared with comes from the information reply above.
    form.fwResult(F::Availability, 200, "x\nFWVersion: 2006000\n");
    EXPECT_EQ(form.stateLabel()->text(), "Current firmware version: 2.5.0");
    EXPECT_EQ(form.detailLabel()->text(), "New firmware available: 2.6.0");
    EXPECT_TRUE(form.installButton()->isVisible());
}

TEST_F(FirmwareUpdateDialogTest, AFailedInformationRequestShowsTheFailedTexts)
{
    open();
    answer(500, {});
    EXPECT_EQ(form.stateLabel()->text(), "Checking for updates failed");
    EXPECT_EQ(kanzo.sent.size(), 1); // no availability request
}

// A detail that wraps is shown whole, above the progress bar and the buttons.
TEST_F(FirmwareUpdateDialogTest, AWrappedDetailIsNotCut)
{
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        // Set before the dialog opens, so that its texts are made in this language.
        const orvixtest::LanguageScope scope{QLatin1String(language)};
        open();
        form.fwResult(F::InfoFailed, 0, QString());
        // The failed text came after the first fitting, so the height has to be worked out again
        // for its lines.
        fit();
        const QLabel *detail = form.detailLabel();
        // Without a text of more than one line the checks below would prove nothing.
        ASSERT_GT(detail->heightForWidth(detail->width()), detail->fontMetrics().height())
            << "the text wraps";
        EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
        EXPECT_LE(detail->geometry().bottom(), form.progressBar()->geometry().top());
        EXPECT_LT(form.progressBar()->geometry().bottom(), form.installButton()->geometry().top());
        // The dialog grew for the lines: the buttons lie inside it.
        const QWidget *content = static_cast<TScrollBoxFix *>(form.ScrollBox())->widget();
        EXPECT_TRUE(content->rect().contains(form.installButton()->geometry()));
    }
}

TEST_F(FirmwareUpdateDialogTest, TheUpdateStatusIsPolledAfterAPauseUntilTheReboot)
{
    // Checked before the test loads its own, shorter pause.
    EXPECT_GE(OrvixConfig::get().firmwareStatusPollMs, 1000) << "about once a second";
    // A short pause for the test.
    QSettings(folder.file(QStringLiteral("orvix.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("firmware/statusPollMs"), 100);
    OrvixConfig::load(folder.file(QStringLiteral("orvix.ini")));
    open();
    form.installButton()->click();
    ASSERT_EQ(kanzo.sent.last()->postcom, "/iphone/dofirmwareupdate");
    EXPECT_TRUE(form.progressBar()->isVisible());
    const qsizetype sent = kanzo.sent.size();
    answer(200, "x\nfw status 0\n");
    // A reported 0 is shown as 2, so the bar is never empty once the update has started.
    EXPECT_EQ(form.progressBar()->value(), 2);
    // Not at once: the next status is asked after the poll pause.
    EXPECT_EQ(kanzo.sent.size(), sent);
    EXPECT_EQ(form.statusPoll().interval(), 100);
    // Goes to one millisecond before the end of the pause and then over it, which pins the poll to
    // the full 100.
    clock.advance(99);
    EXPECT_EQ(kanzo.sent.size(), sent);
    clock.advance(1);
    ASSERT_EQ(kanzo.sent.size(), sent + 1);
    EXPECT_EQ(kanzo.sent.last()->postcom, "/iphone/firmwareupdatestatus");

    answer(200, "x\nfw status 55\n");
    EXPECT_EQ(form.progressBar()->value(), 55);
    clock.advance(100);
    ASSERT_EQ(kanzo.sent.size(), sent + 2);
    answer(503, {}); // the gateway reboots
    EXPECT_FALSE(form.statusPoll().isActive());
    EXPECT_EQ(form.detailLabel()->text(), "The device is rebooting, this might take a while.");
    EXPECT_EQ(form.progressBar()->value(), 100);
    // Three more pauses pass without a request, so the polling has really ended.
    clock.advance(300);
    EXPECT_EQ(kanzo.sent.size(), sent + 2);
    // This file was never written, so loading it keeps the short pause from reaching later tests.
    OrvixConfig::load(folder.file(QStringLiteral("none.ini")));
}

} // namespace
