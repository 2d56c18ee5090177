/*
 * Checks the rules behind the main menu and the menu built from them. accountComplete() and
 * menuEnabling() are tested as plain functions over tables of cases; the other tests build a
 * MainMenus on a bare menu bar, call InitLanguage() to fill in the texts, and read the actions
 * back.
 */
#include "shell/MainMenus.h"

#include "core/TorvixSettings.h"
#include "support/LanguageScope.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// One host, local or remote, is enough, but the user name and the password are both needed. A null
// account counts as incomplete.
TEST(MainMenusTest, AccountIsCompleteWithAHostAUserAndAPassword)
{
    const struct
    {
        const char *local, *remote, *user, *password;
        bool complete;
    } cases[] = {
        {"10.0.0.2", "", "anna", "secret", true}, {"", "home.example", "anna", "secret", true},
        {"", "", "anna", "secret", false},        {"10.0.0.2", "", "", "secret", false},
        {"10.0.0.2", "", "anna", "", false},
    };
    for (const auto &c : cases) {
        TorvixSettings account;
        account.LocalHost = QString::fromLatin1(c.local);
        account.RemoteHost = QString::fromLatin1(c.remote);
        account.Username = QString::fromLatin1(c.user);
        account.Password = QString::fromLatin1(c.password);
        EXPECT_EQ(accountComplete(&account), c.complete) << c.local << c.remote << c.user;
    }
    EXPECT_FALSE(accountComplete(nullptr));
}

TEST(MainMenusTest, EnablingFollowsTheAccountAndTheDemo)
{
    // An empty expectation means that every command is off. An incomplete account wins over a
    // running demo, as the second case shows, and a demo number below zero is treated like 0, as a
    // gateway.
    const struct
    {
        MenuFacts facts;
        MenuEnabling expected;
    } cases[] = {
        // Incomplete account: nothing that talks to a gateway.
        {{false, 0, true, true}, {}},
        {{false, 2, true, true}, {}},
        // A demo runs: scenarios and schedules only.
        {{true, 1, true, true}, {.scenarios = true, .schedulers = true}},
        // A gateway: everything; the energy manager only when set up and enabled.
        {{true, 0, true, true}, {true, true, true, true, true, true, true}},
        {{true, 0, true, false}, {true, true, true, true, true, true, false}},
        {{true, 0, false, true}, {true, true, true, true, true, true, false}},
        {{true, -1, false, false}, {true, true, true, true, true, true, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuEnabling(c.facts), c.expected)
            << c.facts.accountComplete << " demo " << c.facts.demo << " sem " << c.facts.semSetup
            << c.facts.semEnabled;
}

TEST(MainMenusTest, DemoItemsEndTheRunningDemo)
{
    QMenuBar bar;
    MainMenus menus(&bar, nullptr);
    menus.InitLanguage();
    // The argument is the number of the running demo, counted from 1, while MenuStartDemo counts
    // from 0: demo 2 changes the entry at index 1.
    menus.orvixMenuClick(2);
    EXPECT_EQ(menus.MenuStartDemo[0]->text(), QStringLiteral("Start demo 1"));
    EXPECT_EQ(menus.MenuStartDemo[1]->text(), QStringLiteral("End demo 2"));
    EXPECT_EQ(menus.MenuStartDemo[2]->text(), QStringLiteral("Start demo 3"));
}

TEST(MainMenusTest, TextsAreTranslatedAndMissingDialogsStayDisabled)
{
    orvixtest::LanguageScope german(QStringLiteral("de"));
    QMenuBar bar;
    MainMenus menus(&bar, nullptr);
    menus.InitLanguage();
    EXPECT_EQ(menus.SettingsMenuM->title(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(menus.ReloadProfileMenu->text(), QStringLiteral("Profil neu laden"));
    EXPECT_EQ(menus.MenuStartDemo[0]->text(), QStringLiteral("Demo 1 starten"));

    menus.isAvailable = [&menus](QAction *command) {
        return command != menus.AboutAction && command != menus.ScenariosMenu;
    };
    // A command needs both: the enabling worked out from the facts and a yes from isAvailable. The
    // facts allow scenarios here, yet the command stays off because its dialog is reported
    // missing.
    menus.apply(menuEnabling({true, 0, false, false}));
    EXPECT_FALSE(menus.AboutAction->isEnabled());
    EXPECT_FALSE(menus.ScenariosMenu->isEnabled());
    EXPECT_TRUE(menus.SchedulersMenu->isEnabled());
    EXPECT_TRUE(menus.GeneralSettingsMenu->isEnabled());
    EXPECT_FALSE(menus.SEMmenu->isEnabled());
}

} // namespace
