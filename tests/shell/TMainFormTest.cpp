/*
 * Runs real main windows, each test on a data folder of its own, and checks what they restore at
 * the start, what they save on close and how popups, overlays, menus and the page tree behave in
 * between. Constructing the form registers it in the program-wide baseState() and opens the log.
 * Closing it answers the open questions with no, writes the settings and the status values and
 * closes the log, so the saved files are read after close(). FakeDialog takes the place of the
 * scenario editor and counts how often it is shown and initialised.
 */
#include "shell/TMainForm.h"
#include "shell/ViewTree.h"

#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/OutsidePrograms.h"
#include "core/SettingsPin.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "shell/FakeDialog.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/WindowGeometry.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using orvixtest::FakeDialog;

// Each test gets its own data folder.
class TMainFormTest : public ::testing::Test
{
protected:
    // Kiosk mode is set for the whole program and makes a window refuse to close. It is cleared
    // here too, because a test that stops early would otherwise leave it on for the next one.
    ~TMainFormTest() override { baseState().kioskMode = false; }

    QString dataFile(const QString &name) const { return GetAppDataFolder() + name; }
    // Answers the PIN question that is on screen: fills its field and presses the second button.
    // The question must already be up.
    static void answerPin(TMainForm &form, const QString &pin)
    {
        form.popups().layer()->pinField()->setText(pin);
        form.popups().layer()->button2()->click();
    }

    // Part of the fixture, so the data folder is there before a test builds its form and stays
    // until the form is gone.
    orvixtest::HomeScope home;
};

TEST_F(TMainFormTest, BringAppToFrontRestoresTheMainWindow)
{
    TMainForm form;
    form.showMinimized();
    // The call is given no window, so it has to find the form that registered itself when it was
    // constructed.
    BringAppToFront();
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(TMainFormTest, StartsTheBaseAndSavesStatusGeometryAndSettingsOnClose)
{
    {
        TMainForm form;
        EXPECT_TRUE(baseState().appDataFolder.startsWith(home.path()));
        EXPECT_EQ(baseState().mainWindow, &form);
        EXPECT_EQ(Kanzo(), form.kanzo());
        EXPECT_TRUE(IsLogOpen());
        Log(QStringLiteral("running"));
        // Key and value come back as one line of status.olf after the close: 1.lamp.I1=5.
        SetStatusString(QStringLiteral("1.lamp.I1"), QStringLiteral("5"));
        form.show();
        form.setGeometry(120, 90, 500, 450);
        EXPECT_TRUE(baseState().mainWindowShown);
        // close() returns true only if the window accepted it; the files checked below are written
        // on the way.
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(IsLogOpen());
        EXPECT_FALSE(form.kanzo()->isActive());
    }
    QFile status(dataFile(QStringLiteral("status.olf")));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    // The line break is part of the search, so a longer value such as 55 would not pass for 5.
    EXPECT_TRUE(status.readAll().contains("1.lamp.I1=5\n"));
    QFile log(dataFile(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(" - running\n"));
    KanzoSettingsValues stored;
    loadSettingsFile(dataFile(settingsFileName), stored);
    EXPECT_EQ(QRect(stored.WinLeft, stored.WinTop, stored.WinWidth, stored.WinHeight),
              QRect(120, 90, 500, 450));
    // A window closed in its normal state stores 0; the test of the stored geometry further down
    // shows the full screen value.
    EXPECT_EQ(stored.WinState, 0);
}

// A start whose settings file and value cache are pipes (opening one waits for a writer) shows
// its window, tells the user where the settings were kept, logs the value cache and saves both
// anew on close.
TEST_F(TMainFormTest, AStartWithPipesForItsFilesShowsTheWindowAndSaysSo)
{
    const QString settings = dataFile(settingsFileName);
    const QString values = dataFile(QStringLiteral("status.olf"));
    // The pipes have to be in place before the form is built, since its start is what reads both
    // files.
    for (const QString &path : {settings, values})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    {
        TMainForm form;
        form.show();
        // Read while the form lives, as the message belongs to its queue.
        const TPopupRec *shown = form.popups().queue().head();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->l2, QStringLiteral("The settings could not be read. The old file was "
                                            "kept as %1.broken.")
                                 .arg(settings));
        // Closing writes both files anew, under the names that the pipes held at the start.
        form.close();
    }
    QFile log(dataFile(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // arg() replaces each %1 in the text, so the one path fills both places.
    EXPECT_TRUE(log.readAll().contains(
        QStringLiteral("The value cache %1 could not be read; it was kept as %1.broken")
            .arg(values)
            .toUtf8()));
    for (const QString &path : {settings, values}) {
        // isFile() is false for a pipe, so this shows that a plain file has taken its place.
        EXPECT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".broken"))) << qPrintable(path);
    }
}

// A log that is a pipe would take the run's lines nowhere: the start keeps it aside and logs to
// a new log.txt, which says where the pipe went.
TEST_F(TMainFormTest, AStartWithAPipeForItsLogKeepsItAsideAndLogsToANewFile)
{
    const QString log = dataFile(QStringLiteral("log.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    {
        TMainForm form;
        Log(QStringLiteral("running"));
        form.close();
    }
    struct stat kept = {};
    // lstat looks at the entry without opening it, as opening a pipe for reading would wait for a
    // writer. That the kept entry is still a pipe shows it was moved aside, not copied.
    ASSERT_EQ(::lstat(QFile::encodeName(log + QStringLiteral(".broken")).constData(), &kept), 0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode));
    QFile file(log);
    // Checked before the file is opened: if the pipe were still here, open() would wait without
    // end.
    ASSERT_TRUE(QFileInfo(log).isFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray lines = file.readAll();
    EXPECT_TRUE(
        lines.contains(QStringLiteral(" - The log %1 was no plain file; it was kept as %1.broken\n")
                           .arg(log)
                           .toUtf8()));
    EXPECT_TRUE(lines.contains(" - running\n"));
}

TEST_F(TMainFormTest, KioskModeRefusesToCloseAndSavesNothing)
{
    TMainForm form;
    form.show();
    // Switched on only after the window is shown; from here on the close has to be refused.
    baseState().kioskMode = true;
    EXPECT_FALSE(form.close());
    // The other two ways out are tried as well; neither may get past kiosk mode.
    form.GotoMenu(-1);
    form.QuitMenuClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(IsLogOpen());
    EXPECT_TRUE(form.kanzo()->isActive());
    EXPECT_FALSE(baseState().applicationClosing);
    // The data folder started without these files, so finding one here would mean that a refused
    // close had saved.
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("status.olf"))));
    EXPECT_FALSE(QFile::exists(dataFile(settingsFileName)));

    // The same window now closes and saves, so the refusal came from the mode alone.
    baseState().kioskMode = false;
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(QFile::exists(dataFile(settingsFileName)));
}

TEST_F(TMainFormTest, SavesOnlyOnce)
{
    TMainForm form;
    form.show();
    form.close();
    // With the files of the first close removed, a second save would show itself by making them
    // again.
    ASSERT_TRUE(QFile::remove(dataFile(settingsFileName)));
    ASSERT_TRUE(QFile::remove(dataFile(QStringLiteral("status.olf"))));
    form.show();
    form.close();
    EXPECT_FALSE(QFile::exists(dataFile(settingsFileName)));
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("status.olf"))));
}

TEST_F(TMainFormTest, ClosingTheWindowEndsOpenQuestionsWithNo)
{
    TMainForm form;
    form.show();
    std::vector<bool> answers;
    // The answer is written into a local vector that is destroyed before the form. The question is
    // therefore settled by close() while the vector still exists.
    AskYesNo(&form, QStringLiteral("Warning"), QStringLiteral("Still there?"),
             [&](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(answers.empty());
    form.close();
    // Exactly one entry: the question is answered once, and with no.
    EXPECT_EQ(answers, std::vector<bool>({false}));
    EXPECT_TRUE(baseState().applicationClosing);
    EXPECT_EQ(form.popups().openQuestionCount(), 0);
}

// The answers capture the asker; under AddressSanitizer a callback run on freed memory fails.
TEST_F(TMainFormTest, NoAnswerReachesAFreedAskerOrOutlivesTheWindow)
{
    // Passes itself as the owner of the question, and its callback uses this. Once the asker is
    // freed the callback must not run, or it would write to freed memory.
    struct Asker : QObject
    {
        int answers = 0;
        void ask(const QString &text)
        {
            AskConfirm(this, text, [this](bool) { ++answers; });
        }
    };
    // Held by pointer so that the test can destroy the window while askers are still alive.
    auto form = std::make_unique<TMainForm>();
    form->show();
    auto answered = std::make_unique<Asker>();
    auto freed = std::make_unique<Asker>();
    auto closed = std::make_unique<Asker>();
    answered->ask(QStringLiteral("first"));
    freed->ask(QStringLiteral("second"));
    closed->ask(QStringLiteral("third"));
    EXPECT_EQ(form->popups().openQuestionCount(), 3);

    freed.reset(); // freed while its question is up
    form->popups().layer()->button1()->click();
    closed.reset(); // freed while its question waits behind another
    form->popups().layer()->button1()->click();
    form->popups().layer()->button1()->click();
    // Three questions were open and two askers are gone, so the clicks bring the one left from 0
    // to 1 answer.
    EXPECT_EQ(answered->answers, 1);
    EXPECT_EQ(form->popups().openQuestionCount(), 0);

    answered->ask(QStringLiteral("fourth"));
    closed = std::make_unique<Asker>();
    closed->ask(QStringLiteral("fifth"));
    closed.reset();
    form->close(); // answers the open questions no
    // The close answers the fourth question and raises the count from 1 to 2; the fifth went with
    // its asker.
    EXPECT_EQ(answered->answers, 2);

    answered->ask(QStringLiteral("sixth"));
    form.reset(); // the window goes with a question open: it is dropped
    // Destroying the window differs from closing it: the sixth question is dropped without an
    // answer, so the count stays at 2.
    EXPECT_EQ(answered->answers, 2);
    // With no main window left to show a question, the callback gets no before AskConfirm returns,
    // so the count is 3 on the next check without any wait.
    AskConfirm(answered.get(), QStringLiteral("no window"), [&](bool yes) {
        EXPECT_FALSE(yes);
        ++answered->answers;
    });
    EXPECT_EQ(answered->answers, 3);
}

TEST_F(TMainFormTest, StoredGeometryIsRestoredOnTheScreensThatExist)
{
    KanzoSettingsValues values;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    values.WinLeft = -1500; // a screen left of the primary that is gone now
    values.WinTop = 40;
    values.WinWidth = 400;
    values.WinHeight = 500;
    values.WinState = fullScreenState;
    saveSettingsFile(dataFile(settingsFileName), values);

    TMainForm form;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the left edge moves: from -1500 to the left edge of the primary screen, while top,
    // width and height stay 40, 400 and 500.
    EXPECT_EQ(form.geometry(), QRect(screen.left(), 40, 400, 500));
    // The constructor has restored the rectangle; the stored full screen state is applied by this
    // call.
    form.showInStoredState();
    EXPECT_TRUE(form.isFullScreen());
    form.close();
    KanzoSettingsValues stored;
    loadSettingsFile(dataFile(settingsFileName), stored);
    EXPECT_EQ(stored.WinState, fullScreenState);
    // The window was closed in full screen, yet the rectangle stored is the one it has outside it.
    // Saving the screen's size instead would lose the user's 400x500.
    EXPECT_EQ(QRect(stored.WinLeft, stored.WinTop, stored.WinWidth, stored.WinHeight),
              QRect(screen.left(), 40, 400, 500));
}

TEST_F(TMainFormTest, FeatureDialogOpensAfterItsPinCheck)
{
    TMainForm form;
    FakeDialog scenarios;
    EXPECT_FALSE(form.menus().ScenariosMenu->isEnabled()) << "no gateway account yet";
    form.setFeatureDialog(ShellDialog::Scenarios, &scenarios);
    SettingsPinGuard pin;
    // The guard holds the PIN's hash; the flag below makes the scenario editor ask for it.
    pin.SetupPIN = HashSettingsPin(QStringLiteral("1234"));
    pin.PINreqScene = true;
    form.kanzo()->setSettingsPin(pin);

    form.ScenariosMenuClick();
    answerPin(form, QStringLiteral("9999"));
    // The wrong PIN must neither show the dialog nor leave an empty overlay behind.
    EXPECT_EQ(scenarios.shown, 0);
    EXPECT_EQ(form.overlays().shownContent(), nullptr);

    // Another way to the same dialog, which has to pass the same question.
    form.GotoMenu(2);
    EXPECT_EQ(scenarios.shown, 0) << "not before the PIN";
    answerPin(form, QStringLiteral("1234"));
    EXPECT_EQ(scenarios.shown, 1);
    EXPECT_EQ(form.overlays().shownContent(), scenarios.area);
    // The dialog is shown at once but initialised a little later, hence the wait.
    EXPECT_TRUE(orvixtest::waitUntil([&] { return scenarios.initialised == 1; }));

    pin.PINreqScene = false; // no question at all now
    // The local guard was changed, so it is handed over again for the change to count.
    form.kanzo()->setSettingsPin(pin);
    // The overlay closes with a delay, so the test waits until it is gone before it opens the
    // dialog again.
    form.ScenariosDone();
    EXPECT_TRUE(orvixtest::waitUntil([&] { return !form.overlays().shownContent(); }));
    form.ScenariosMenuClick();
    // The count goes from 1 to 2 within the call itself, as no question comes first.
    EXPECT_EQ(scenarios.shown, 2);
    EXPECT_FALSE(form.popups().isShowing());
}

TEST_F(TMainFormTest, DoneHandlerClosesItsOwnOverlayNotTheTopOne)
{
    TMainForm form;
    FakeDialog scenarios;
    form.setFeatureDialog(ShellDialog::Scenarios, &scenarios);
    form.ScenariosMenuClick();
    TScrollBoxFix cellPopup;
    // This only asks for the close, which runs once events are processed. That leaves time to put
    // another overlay on top.
    form.ScenariosDone();
    // A cell popup opens on top before the delayed close runs.
    dialogHooks().overlayWindow(&cellPopup, false, true, false);
    // The wait ends at 0 with cellPopup still shown, so this count leaves that popup out.
    EXPECT_TRUE(orvixtest::waitUntil([&] { return form.overlays().popupwindowcount() == 0; }));
    EXPECT_EQ(form.overlays().shownContent(), &cellPopup);
    // On closing, the dialog's area goes back to its dialog. Had the top overlay been closed
    // instead, cellPopup would be gone and the area still in the overlay.
    EXPECT_EQ(scenarios.area->parentWidget(), &scenarios);
    // cellPopup is a local destroyed before the form, so it is taken off the overlay first.
    dialogHooks().closeOverlayWindow(&cellPopup);
}

TEST_F(TMainFormTest, TheViewTreeFillsTheMainPanelBelowThePopups)
{
    TMainForm form;
    form.show();
    form.GotoAccount(-1); // demo 1 brings its pages
    auto *tree = qobject_cast<QWidget *>(form.viewTree().current());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->parentWidget(), form.mainPanel());
    EXPECT_EQ(tree->geometry(), form.mainPanel()->rect());
    form.popups().popupOK(QStringLiteral("Warning"), QStringLiteral("in front"));
    // Children are listed from back to front, so the lower index of the tree means that the popup
    // layer covers it.
    const QObjectList order = form.mainPanel()->children();
    EXPECT_LT(order.indexOf(tree), order.indexOf(form.popups().layer()));
    form.close();
    EXPECT_FALSE(form.viewTree().current()) << "the view tree goes on close";
}

TEST_F(TMainFormTest, MenusFollowTheAccountAndTheRegisteredDialogs)
{
    TMainForm form;
    const MainMenus &menus = form.menus();
    EXPECT_FALSE(menus.ReloadProfileMenu->isEnabled()) << "the default account has no host";
    EXPECT_FALSE(menus.AboutAction->isEnabled()) << "no about box yet";
    EXPECT_TRUE(menus.GeneralSettingsMenu->isEnabled())
        << "the settings dialog is the window's own";
    EXPECT_FALSE(menus.ScenariosMenu->isEnabled()) << "no scenario editor yet";

    // Fills in what the default account lacks. Reloading needs the account's host, while the
    // scenario menu needs the registered dialog as well.
    TorvixSettings *account = form.kanzo()->currentAccount();
    account->LocalHost = QStringLiteral("127.0.0.1");
    account->Username = QStringLiteral("anna");
    account->Password = QStringLiteral("secret");
    FakeDialog scenarios;
    form.setFeatureDialog(ShellDialog::Scenarios, &scenarios);
    EXPECT_TRUE(menus.ReloadProfileMenu->isEnabled());
    EXPECT_TRUE(menus.ScenariosMenu->isEnabled());

    account->LocalHost.clear(); // ending the demo reconnects: no connection attempt here
    // Negative numbers select demos: -1 is demo 1, -2 is demo 2.
    form.GotoAccount(-2);
    EXPECT_EQ(form.kanzo()->demoNumber(), 2);
    EXPECT_TRUE(form.kanzo()->pageTree()) << "the built-in profile of demo 2 was taken";
    const auto *tree = qobject_cast<TorvixLayout *>(form.viewTree().current());
    ASSERT_NE(tree, nullptr) << "the view tree shows it";
    EXPECT_EQ(tree->parentWidget(), form.mainPanel());
    ASSERT_NE(tree->frame, nullptr);
    EXPECT_NE(tree->frame->findFirstPages(), nullptr);
    // The account's profile cannot be reloaded while a demo is shown.
    EXPECT_FALSE(menus.ReloadProfileMenu->isEnabled());
    // Emits by hand the signal that Qt sends when the menu opens, so the demo entries get their
    // current texts.
    menus.orvixMenuM->aboutToShow();
    // The entries count from 0 and the demos from 1, so index 1 is demo 2.
    EXPECT_EQ(menus.MenuStartDemo[1]->text(), QStringLiteral("End demo 2"));
    menus.MenuStartDemo[1]->trigger(); // ends the demo: back to the account
    EXPECT_EQ(form.kanzo()->demoNumber(), 0);
    EXPECT_FALSE(form.popups().isShowing()) << "the loading notice went with the layout";
}

} // namespace
