/*
 * Opens the shell's dialogs through the menu actions of a real main window and checks how each one
 * appears, closes and affects the account. The fixture prepares a home scope, an account and a
 * shown window; the tests then trigger actions and look either at the overlay layer's current
 * content or, for the about box and the clean screen, at the form's own visibility. Closing an
 * overlay and passing the PIN are waited for, not read at once. The last test stands outside the
 * fixture because it needs a start at which the introduction has not been shown yet.
 */
#include "core/OrvixBase.h"
#include "core/SettingsPin.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "shell/DialogForms.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/TAboutForm.h"
#include "shell/TAlertLogForm.h"
#include "shell/TCleanScreenForm.h"
#include "shell/TFirmwareUpdateForm.h"
#include "shell/TIntroForm.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/TSEMForm.h"
#include "shell/TSimulationForm.h"
#include "shell/TStyleForm.h"
#include "shell/ViewTree.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The real dialog forms in a main window, opened as a user opens them.
class DialogsFromMenusTest : public ::testing::Test
{
protected:
    // The order matters: the introduction is marked as shown before show(), which would otherwise
    // open it as the overlay's content, and the account is filled in before updateMenu() runs.
    void SetUp() override
    {
        form.kanzo()->setIntroductionShown(true); // no introduction over the tests below
        createDialogForms(form);
        TorvixSettings *account = form.kanzo()->currentAccount();
        account->Username = QStringLiteral("anna");
        account->Password = QStringLiteral("secret");
        account->RemoteHost = QStringLiteral("127.0.0.1:9"); // nothing answers there
        form.updateMenu();
        form.show();
    }
    // Gives null while no form of that type exists under the main window, which is how the tests
    // tell whether a dialog has been made.
    template <typename T> T *child() const { return form.findChild<T *>(); }
    bool overlayShows(QWidget *content) const { return form.overlays().shownContent() == content; }
    // Waits until the overlay layer has no content at all, whichever dialog was open.
    bool overlayClosed() const
    {
        return orvixtest::waitUntil([this] { return !form.overlays().shownContent(); });
    }

    // Declared before the form, so it is built first and destroyed last, and the form's whole life
    // lies inside it.
    orvixtest::HomeScope home;
    TMainForm form;
};

TEST_F(DialogsFromMenusTest, EveryCommandHasItsDialogNow)
{
    const MainMenus &menus = form.menus();
    for (QAction *command :
         {menus.StyleSettingsMenu, menus.AlertLogMenu, menus.SimulationMenu, menus.AboutAction,
          menus.DeviceFirmwareMenu, menus.CleanScreenAction}) {
        SCOPED_TRACE(command->text().toStdString());
        EXPECT_TRUE(command->isEnabled());
    }
}

// A start shows none of the dialogs: each is made when its command first opens it.
TEST_F(DialogsFromMenusTest, NoDialogIsMadeBeforeItsCommandOpensIt)
{
    EXPECT_FALSE(child<TStyleForm>());
    EXPECT_FALSE(child<TAlertLogForm>());
    EXPECT_FALSE(child<TSimulationForm>());
    EXPECT_FALSE(child<TAboutForm>());
    EXPECT_FALSE(child<TFirmwareUpdateForm>());
    EXPECT_FALSE(child<TCleanScreenForm>());
    EXPECT_FALSE(child<TIntroForm>());
    EXPECT_FALSE(child<TSEMForm>());
    form.menus().AboutAction->trigger();
    ASSERT_TRUE(child<TAboutForm>());
    child<TAboutForm>()->okButton()->click();
}

// The dialog is opened twice, once to cancel and once to accept. The pointer found at the first
// opening is used again at the second, so the form has to survive being closed.
TEST_F(DialogsFromMenusTest, TheDesignDialogOpensAsAnOverlayAndItsButtonsCloseIt)
{
    form.menus().StyleSettingsMenu->trigger();
    auto *design = child<TStyleForm>();
    ASSERT_TRUE(design);
    EXPECT_TRUE(overlayShows(design->ScrollBox()));
    EXPECT_TRUE(form.kanzo()->isInConfigMenu());
    design->cancelButton()->click();
    EXPECT_TRUE(overlayClosed());

    form.menus().StyleSettingsMenu->trigger();
    design->radioButton(3)->click();
    design->okButton()->click();
    EXPECT_TRUE(overlayClosed());
    EXPECT_EQ(form.kanzo()->currentAccount()->designColorScheme, 3);
}

// Account -1 leads to demo 1. The page tree is compared by address: a tree built anew by the
// design change would fail here even if its pages looked the same.
TEST_F(DialogsFromMenusTest, ApplyingADesignDuringADemoKeepsTheDemoPages)
{
    form.GotoAccount(-1);
    ASSERT_EQ(form.kanzo()->demoNumber(), 1);
    const TorvixPageComponent *demoPages = form.kanzo()->pageTree();
    ASSERT_NE(demoPages, nullptr);
    form.menus().StyleSettingsMenu->trigger();
    auto *design = child<TStyleForm>();
    design->radioButton(2)->click();
    design->okButton()->click();
    EXPECT_EQ(form.kanzo()->pageTree(), demoPages);
    EXPECT_NE(form.viewTree().current(), nullptr);
    // Button 2 is expected to leave scheme 1, while button 3 in the test above leaves 3, so a
    // button's number must not be taken for the scheme's number.
    EXPECT_EQ(form.kanzo()->currentAccount()->designColorScheme, 1);
}

TEST_F(DialogsFromMenusTest, AlertLogSimulationAndFirmwareAskForThePinWhenTheAccountWantsIt)
{
    const MainMenus &menus = form.menus();
    // featureDialog() hands over the forms without running their commands, so the table below can
    // hold their contents and buttons before anything is opened.
    auto *alerts = dynamic_cast<TAlertLogForm *>(form.featureDialog(ShellDialog::AlertLog));
    auto *simulation = dynamic_cast<TSimulationForm *>(form.featureDialog(ShellDialog::Simulation));
    auto *firmware =
        dynamic_cast<TFirmwareUpdateForm *>(form.featureDialog(ShellDialog::FirmwareUpdate));
    // Each row pairs a command with the one guard flag that protects it, held as a pointer to
    // member, so the same loop body can set a different flag each time.
    const struct
    {
        const char *what;
        QAction *command;
        bool SettingsPinGuard::*pinFlag;
        QWidget *content;
        QPushButton *leave;
    } cases[] = {
        {"alert log", menus.AlertLogMenu, &SettingsPinGuard::PINreqAlert, alerts->ScrollBox(),
         alerts->okButton()},
        {"presence simulation", menus.SimulationMenu, &SettingsPinGuard::PINreqSimu,
         simulation->ScrollBox(), simulation->cancelButton()},
        {"firmware update", menus.DeviceFirmwareMenu, &SettingsPinGuard::PINreqFirmwareUpdate,
         firmware->ScrollBox(), firmware->closeButton()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh guard for each row keeps the flag of the row before from carrying over.
        SettingsPinGuard pin;
        // The guard holds the hash, while the popup's field below is given the plain digits.
        pin.SetupPIN = HashSettingsPin(QStringLiteral("1234"));
        pin.*c.pinFlag = true;
        form.kanzo()->setSettingsPin(pin);
        c.command->trigger();
        EXPECT_FALSE(overlayShows(c.content)) << "not before the PIN";
        form.popups().layer()->pinField()->setText(QStringLiteral("1234"));
        form.popups().layer()->button2()->click();
        EXPECT_TRUE(orvixtest::waitUntil([&] { return overlayShows(c.content); }));
        c.leave->click();
        EXPECT_TRUE(overlayClosed());
    }
}

TEST_F(DialogsFromMenusTest, ThePresenceSimulationIsNotOfferedDuringADemo)
{
    // Checked first so that the disabled state after GotoAccount is known to come from the demo.
    EXPECT_TRUE(form.menus().SimulationMenu->isEnabled());
    form.GotoAccount(-1);
    ASSERT_EQ(form.kanzo()->demoNumber(), 1);
    EXPECT_FALSE(form.menus().SimulationMenu->isEnabled());
}

// The visibility is read right after trigger(), so the action must return while the box is still
// open; a box that blocked in exec() would hang the test here.
TEST_F(DialogsFromMenusTest, TheAboutBoxIsAModalWindowOfItsOwn)
{
    form.menus().AboutAction->trigger();
    auto *about = child<TAboutForm>();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    about->okButton()->click();
    EXPECT_FALSE(about->isVisible());
}

// The firmware update is drawn inside the main window like every other dialog: no window of
// its own, and Close (or Escape) ends it.
TEST_F(DialogsFromMenusTest, TheFirmwareUpdateIsAnOverlayInsideTheMainWindow)
{
    // Top-level widgets that exist already are noted, so only a visible window that appears with
    // the command counts as a failure.
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    form.menus().DeviceFirmwareMenu->trigger();
    auto *firmware = child<TFirmwareUpdateForm>();
    ASSERT_TRUE(firmware);
    ASSERT_TRUE(overlayShows(firmware->ScrollBox()));
    EXPECT_TRUE(firmware->ScrollBox()->isVisible());
    EXPECT_EQ(firmware->ScrollBox()->window(), &form);
    EXPECT_FALSE(firmware->stateLabel()->text().isEmpty());
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !windowsBefore.contains(window))
            ADD_FAILURE() << "a window of its own: " << window->metaObject()->className();
    }
    firmware->closeButton()->click();
    EXPECT_TRUE(overlayClosed());

    form.menus().DeviceFirmwareMenu->trigger();
    ASSERT_TRUE(overlayShows(firmware->ScrollBox()));
    // The key goes to the focused widget, or to the form itself when nothing has the focus.
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
    EXPECT_TRUE(overlayClosed());
}

TEST_F(DialogsFromMenusTest, TheCleanScreenComesFromTheMenuAndFromMenuCode21)
{
    form.menus().CleanScreenAction->trigger();
    auto *clean = child<TCleanScreenForm>();
    ASSERT_TRUE(clean);
    EXPECT_TRUE(clean->isVisible());
    // Hidden in between, so that the second visibility check can only be met by GotoMenu(21).
    clean->doHide();
    form.GotoMenu(21);
    EXPECT_TRUE(clean->isVisible());
    clean->doHide();
}

TEST(IntroAtFirstShowTest, ShownOnceAndRememberedInTheSettings)
{
    // Spans both main windows, so the second one starts from the settings the first one saved.
    orvixtest::HomeScope home;
    {
        TMainForm form;
        createDialogForms(form);
        EXPECT_EQ(form.kanzo()->settingsValues().introdone, 0);
        form.show();
        auto *intro = form.findChild<TIntroForm *>();
        EXPECT_EQ(form.overlays().shownContent(), intro->ScrollBox());
        // The value in memory changes during show(), ahead of the one on disk, which is still 0
        // further down.
        EXPECT_EQ(form.kanzo()->settingsValues().introdone, 1);
        // Saved once the window's first picture is up: the save waits for the disk.
        const auto stored = [] {
            KanzoSettingsValues values;
            loadSettingsFile(GetAppDataFolder() + settingsFileName, values);
            return values.introdone;
        };
        // The check for 0 on disk only means something before the first exposure, so the test
        // stops here if the window is exposed already. The wait that follows lets the exposure and
        // the save happen.
        ASSERT_FALSE(form.windowHandle()->isExposed());
        EXPECT_EQ(stored(), 0);
        EXPECT_TRUE(orvixtest::waitUntil([&] { return stored() == 1; }));
        form.close();
    }
    // A second start in the same home: introdone was saved as 1, so show() leaves the overlay
    // empty.
    TMainForm again;
    createDialogForms(again);
    again.show();
    EXPECT_EQ(again.overlays().shownContent(), nullptr);
}

} // namespace
