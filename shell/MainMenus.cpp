/*
 * Builds the main window's menus and keeps their texts and enabled states in step with the
 * language, the account and the demo. Facts pass through menuEnabling(), which only computes, and
 * its result goes to apply(), which writes it to the actions. The constructor leaves the texts
 * empty apart from the first menu's title, so InitLanguage() has to run before the menus can be
 * read. The last demo number is remembered, because a language change rebuilds the demo texts too.
 */
#include "shell/MainMenus.h"

#include "core/Localisation.h"
#include "core/TorvixSettings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

bool accountComplete(const TorvixSettings *account)
{
    // The pointer is tested first, so a null account ends here. One host is enough: an empty
    // LocalHost with a filled RemoteHost passes if the user name and password are filled.
    return account && !(account->LocalHost.isEmpty() && account->RemoteHost.isEmpty()) &&
           !account->Username.isEmpty() && !account->Password.isEmpty();
}

MenuEnabling menuEnabling(const MenuFacts &facts)
{
    const bool demo = facts.demo > 0;
    // A demo closes the gateway commands even for a complete account. With accountComplete true
    // and demo 2, gateway is false and only scenarios and schedulers stay open.
    const bool gateway = facts.accountComplete && !demo;
    return {
        .remoteAccess = gateway,
        .reloadProfile = gateway,
        .alertLog = gateway,
        .scenarios = facts.accountComplete,
        .schedulers = facts.accountComplete,
        .simulation = gateway,
        .sem = gateway && facts.semSetup && facts.semEnabled,
    };
}

QString demoItemText(int item, int demo)
{
    // The number goes in before translation, so each numbered text is a key of its own: with demo
    // 2 running, item 2 gives "End demo 2" and item 1 gives "Start demo 1".
    return (demo == item ? QStringLiteral("End demo %1") : QStringLiteral("Start demo %1"))
        .arg(item);
}

MainMenus::MainMenus(QMenuBar *bar, QObject *parent)
    : QObject(parent)
{
    orvixMenuM = bar->addMenu(QStringLiteral("orvix"));
    AboutAction = orvixMenuM->addAction(QString());
    CleanScreenAction = orvixMenuM->addAction(QString());
    orvixMenuM->addSeparator();
    // The reference makes each new action land in the array; index 0 holds demo 1.
    for (QAction *&item : MenuStartDemo)
        item = orvixMenuM->addAction(QString());
    orvixMenuM->addSeparator();
    FileExit1 = orvixMenuM->addAction(QString());
    FileExit1->setShortcut(QKeySequence::Quit);
    // The explicit role spares Qt guessing from the translated text which item macOS should move
    // to the application menu.
    FileExit1->setMenuRole(QAction::QuitRole);

    ViewMenuM = bar->addMenu(QString());
    FullscreenMenu = ViewMenuM->addAction(QString());
    FullscreenMenu->setCheckable(true);
    AlertLogMenu = ViewMenuM->addAction(QString());

    ActionsMenuM = bar->addMenu(QString());
    KNXenableMenu = ActionsMenuM->addAction(QString());
    KNXdisableMenu = ActionsMenuM->addAction(QString());
    ActionsMenuM->addSeparator();
    DeviceFirmwareMenu = ActionsMenuM->addAction(QString());
    ReloadProfileMenu = ActionsMenuM->addAction(QString());

    SettingsMenuM = bar->addMenu(QString());
    GeneralSettingsMenu = SettingsMenuM->addAction(QString());
    StyleSettingsMenu = SettingsMenuM->addAction(QString());
    ScenariosMenu = SettingsMenuM->addAction(QString());
    SchedulersMenu = SettingsMenuM->addAction(QString());
    SimulationMenu = SettingsMenuM->addAction(QString());
    SEMmenu = SettingsMenuM->addAction(QString());

    // Not in a menu: the window carries it for its shortcut.
    MinimizeWin = new QAction(this);
    MinimizeWin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
}

void MainMenus::InitLanguage()
{
    const auto text = [](QAction *action, const char *key) {
        action->setText(Translate(QString::fromLatin1(key)));
    };
    text(AboutAction, "About");
    text(CleanScreenAction, "ScreenClean");
    text(FileExit1, "Quit");
    text(DeviceFirmwareMenu, "Update device firmware");
    ViewMenuM->setTitle(Translate(QStringLiteral("View")));
    text(FullscreenMenu, "Fullscreen");
    text(AlertLogMenu, "Alerts log");
    ActionsMenuM->setTitle(Translate(QStringLiteral("Actions")));
    text(KNXenableMenu, "Enable remote KNX access");
    text(KNXdisableMenu, "Disable remote KNX access");
    text(ReloadProfileMenu, "Reload profile");
    SettingsMenuM->setTitle(Translate(QStringLiteral("Settings")));
    text(GeneralSettingsMenu, "Open settings");
    text(StyleSettingsMenu, "DesignStyle");
    text(ScenariosMenu, "Scenarios");
    text(SchedulersMenu, "Scheduler");
    text(SimulationMenu, "Presence simulation");
    text(SEMmenu, "SEM");
    // Uses the remembered number, so a language change during demo 2 still shows its end command.
    orvixMenuClick(m_demo);
}

void MainMenus::orvixMenuClick(int demo)
{
    m_demo = demo;
    for (int item = 1; item <= 3; ++item)
        MenuStartDemo[item - 1]->setText(Translate(demoItemText(item, demo)));
}

void MainMenus::apply(const MenuEnabling &enabling)
{
    const auto enable = [this](QAction *command, bool rule) {
        // isAvailable is asked only when the rule already allows the command, and an unset
        // function counts as available.
        command->setEnabled(rule && (!isAvailable || isAvailable(command)));
    };
    enable(KNXenableMenu, enabling.remoteAccess);
    enable(KNXdisableMenu, enabling.remoteAccess);
    enable(ReloadProfileMenu, enabling.reloadProfile);
    enable(AlertLogMenu, enabling.alertLog);
    enable(ScenariosMenu, enabling.scenarios);
    enable(SchedulersMenu, enabling.schedulers);
    enable(SimulationMenu, enabling.simulation);
    enable(SEMmenu, enabling.sem);
    // True leaves the decision to isAvailable alone.
    enable(GeneralSettingsMenu, true);
    enable(StyleSettingsMenu, true);
    enable(AboutAction, true);
    enable(CleanScreenAction, true);
    enable(DeviceFirmwareMenu, true);
}
