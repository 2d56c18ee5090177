#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class TorvixSettings;

// What the enabling of the menus depends on.
struct MenuFacts
{
    bool accountComplete = false; // a host, a user name and a password
    int demo = 0;                 // the running demo; 0 or less: none
    bool semSetup = false;        // the account's gateway has an energy manager
    bool semEnabled = false;      // and its main configuration enables it
};

// Which account-bound commands are open. General and design settings always are.
struct MenuEnabling
{
    bool remoteAccess = false; // enable and disable remote KNX access
    bool reloadProfile = false;
    bool alertLog = false;
    bool scenarios = false;
    bool schedulers = false;
    bool simulation = false;
    bool sem = false;
    bool operator==(const MenuEnabling &) const = default;
};

// Complete: a local or a remote host, a user name and a password. No account
// counts as incomplete.
bool accountComplete(const TorvixSettings *account);
MenuEnabling menuEnabling(const MenuFacts &facts);
// The translation key of demo item n (1 to 3): its end command while demo n
// runs, else its start command.
QString demoItemText(int item, int demo);

// The main window's menu bar: the orvix, View, Actions and Settings menus,
// their translated texts and enabled states. The window connects the actions
// to its commands.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    MainMenus(QMenuBar *bar, QObject *parent);

    // Gives every menu and command its text in the current language.
    void InitLanguage();
    // Binds each demo item to its start or end command for the running demo.
    void orvixMenuClick(int demo);
    // Applies the rules; a command whose dialog is missing stays disabled.
    void apply(const MenuEnabling &enabling);

    QMenu *orvixMenuM, *ViewMenuM, *ActionsMenuM, *SettingsMenuM;
    QAction *AboutAction, *CleanScreenAction, *MenuStartDemo[3], *FileExit1;
    QAction *FullscreenMenu, *AlertLogMenu;
    QAction *KNXenableMenu, *KNXdisableMenu, *DeviceFirmwareMenu, *ReloadProfileMenu;
    QAction *GeneralSettingsMenu, *StyleSettingsMenu, *ScenariosMenu, *SchedulersMenu,
        *SimulationMenu, *SEMmenu;
    QAction *MinimizeWin;

    // Set by the window: whether the dialog behind a command exists yet.
    std::function<bool(QAction *command)> isAvailable;

private:
    int m_demo = 0;
};
