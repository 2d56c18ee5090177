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
#include "shell/TSimulationForm.h"
#include "shell/TStyleForm.h"
#include "shell/ViewTree.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The real dialog forms in a main window, opened as a user opens them.
class DialogsFromMenusTest : public ::testing::Test
{
protected:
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
    template <typename T> T *child() const { return form.findChild<T *>(); }
    bool overlayShows(QWidget *content) const { return form.overlays().shownContent() == content; }
    bool overlayClosed() const
    {
        return orvixtest::waitUntil([this] { return !form.overlays().shownContent(); });
    }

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

TEST_F(DialogsFromMenusTest, TheDesignDialogOpensAsAnOverlayAndItsButtonsCloseIt)
{
    auto *design = child<TStyleForm>();
    form.menus().StyleSettingsMenu->trigger();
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
    EXPECT_EQ(form.kanzo()->currentAccount()->designColorScheme, 1);
}

TEST_F(DialogsFromMenusTest, AlertLogAndSimulationAskForThePinWhenTheAccountWantsIt)
{
    const MainMenus &menus = form.menus();
    auto *alerts = dynamic_cast<TAlertLogForm *>(form.featureDialog(ShellDialog::AlertLog));
    auto *simulation = child<TSimulationForm>();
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SettingsPinGuard pin;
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
    EXPECT_TRUE(form.menus().SimulationMenu->isEnabled());
    form.GotoAccount(-1);
    ASSERT_EQ(form.kanzo()->demoNumber(), 1);
    EXPECT_FALSE(form.menus().SimulationMenu->isEnabled());
}

TEST_F(DialogsFromMenusTest, AboutAndFirmwareAreModalWindowsOfTheirOwn)
{
    auto *about = child<TAboutForm>();
    form.menus().AboutAction->trigger();
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    about->okButton()->click();
    EXPECT_FALSE(about->isVisible());

    auto *firmware = child<TFirmwareUpdateForm>();
    form.menus().DeviceFirmwareMenu->trigger();
    EXPECT_TRUE(firmware->isVisible());
    EXPECT_FALSE(firmware->stateLabel()->text().isEmpty());
    firmware->reject();
    EXPECT_FALSE(firmware->isVisible());
}

TEST_F(DialogsFromMenusTest, TheCleanScreenComesFromTheMenuAndFromMenuCode21)
{
    auto *clean = child<TCleanScreenForm>();
    form.menus().CleanScreenAction->trigger();
    EXPECT_TRUE(clean->isVisible());
    clean->doHide();
    form.GotoMenu(21);
    EXPECT_TRUE(clean->isVisible());
    clean->doHide();
}

TEST(IntroAtFirstShowTest, ShownOnceAndRememberedInTheSettings)
{
    orvixtest::HomeScope home;
    {
        TMainForm form;
        createDialogForms(form);
        EXPECT_EQ(form.kanzo()->settingsValues().introdone, 0);
        form.show();
        auto *intro = form.findChild<TIntroForm *>();
        EXPECT_EQ(form.overlays().shownContent(), intro->ScrollBox());
        EXPECT_EQ(form.kanzo()->settingsValues().introdone, 1);
        // Saved once the window's first picture is up: the save waits for the disk.
        const auto stored = [] {
            KanzoSettingsValues values;
            loadSettingsFile(GetAppDataFolder() + settingsFileName, values);
            return values.introdone;
        };
        ASSERT_FALSE(form.windowHandle()->isExposed());
        EXPECT_EQ(stored(), 0);
        EXPECT_TRUE(orvixtest::waitUntil([&] { return stored() == 1; }));
        form.close();
    }
    TMainForm again;
    createDialogForms(again);
    again.show();
    EXPECT_EQ(again.overlays().shownContent(), nullptr);
}

} // namespace
