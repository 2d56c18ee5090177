#pragma once

#include "model/IMainWindow.h"
#include "shell/InactivityWatch.h"
#include "shell/MadeOnDemand.h"

#include <QMainWindow>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class ClockTimer;
class GatewaySearcher;
class KioskLock;
class MainMenus;
class MainPopups;
class MainWindowModes;
class TKanzo;
class TLocalImages;
class TCleanScreenForm;
class TIntroForm;
struct SettingsDialogEnd;
class TOverlayLayer;
class TorvixLayout;
class ViewTree;

// The feature dialogs that the menus open as overlays.
enum class ShellDialog {
    Settings,
    Style,
    Scenarios,
    Schedulers,
    AlertLog,
    Simulation,
    SEM,
    FirmwareUpdate
};
// The dialogs that the menus open as modal windows.
enum class ModalDialog { About };

// How the program starts its main window; tests and tools start it bare.
struct MainFormStart
{
    // The command line without the program's name (CommandLineOptions.h).
    QStringList arguments;
    // Ask the network for gateways when the window is first shown.
    bool lanDiscovery = false;
};

// The program's one main window. It owns the controller and the image store,
// fills the dialog hooks with its popup and overlay layers, hosts the view tree
// of the controller's configuration in its main panel, goes where pages and
// cells ask (IMainWindow), and runs the menu commands.
//
// Closing is decided first (kiosk mode refuses); only an accepted close, or
// the application quitting, saves and tears down, and only once.
//
// The view tree (a TorvixLayout, made by its ViewTree) fills the main panel below
// the overlay and popup layers.
class TMainForm : public QMainWindow, public IMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(const MainFormStart &start = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    TKanzo *kanzo() const { return m_kanzo; }
    MainPopups &popups() const { return *m_popups; }
    TOverlayLayer &overlays() const { return *m_overlays; }
    MainMenus &menus() const { return *m_menus; }
    MainWindowModes &modes() const { return *m_modes; }
    QWidget *mainPanel() const { return m_mainPanel; }
    ViewTree &viewTree() const { return *m_viewTree; }

    // Dialogs built elsewhere register here; their commands stay disabled
    // until they do. form must implement IShellDialog.
    void setFeatureDialog(ShellDialog which, QObject *form);
    // A dialog that is built when it is first opened, as it costs the start more than the
    // few who open it would wait for it: its command is enabled at once.
    void setFeatureDialogMaker(ShellDialog which, std::function<QObject *()> make);
    // The dialog's form, made now when only its maker was registered; nullptr when the window
    // has none.
    QObject *featureDialog(ShellDialog which);
    // The modal dialogs, the clean-screen window and the introduction pages are made when
    // first shown, by the makers registered here.
    void setModalDialogMaker(ModalDialog which, std::function<QDialog *()> make);
    void setCleanScreenFormMaker(std::function<TCleanScreenForm *()> make);
    void setIntroFormMaker(std::function<TIntroForm *()> make);
    // The introduction pages, made now when they were not yet; nullptr without a maker.
    TIntroForm *introForm();

    // Shows the window for the first time, in the state stored on the last close.
    void showInStoredState();

    // A new view tree was made.
    void LayoutChanged();
    void AlertReceived();

    // IMainWindow
    void UserAction() override;
    void GotoAccount(int index) override;
    void GotoMenu(int code) override;
    void GotoPageNr(int pageNr) override;
    void resetVisiblePageComponents() override;
    void alertShown() override;

    // Switches to account index (0 or more) or starts demo -index. With
    // keepLoading the loading popup stays and no layout is loaded.
    void GotoAccountEx1(int index, bool keepLoading);
    // Asks the gateway for the current account's profile configuration again, once the
    // feature dialog shown may be left.
    void LoadProfile();
    // The same, for a dialog that has ended itself.
    void reloadProfile();

    // Menu commands.
    void GeneralSettingsMenuClick();
    void StyleSettingsMenuClick();
    void ScenariosMenuClick();
    void SchedulersMenuClick();
    void AlertLogMenuClick();
    void SimulationMenuClick();
    void SEMmenuClick();
    void AboutActionExecute();
    void FirmwareUpdateActionExecute();
    void KNXenableMenuClick();
    void KNXdisableMenuClick();
    void ReloadProfileMenuClick();
    void QuitMenuClick();
    void MinimizeWinExecute();
    void CleanScreenActionExecute();
    // Covers the screen for cleaning (the command and menu code 21).
    void ShowCleanScreen();
    // The introduction pages, once: at the first showing while the settings say they
    // were never shown.
    void ShowIntro();
    void updateMenu();
    void SetFocus();

    // Done handlers of the feature dialogs: each closes its own overlay 50 ms later.
    void GeneralSettingsDone(const SettingsDialogEnd &end);
    void ScenariosDone();
    void SchedulersDone();
    void StyleDone();
    void AlertLogDone();
    void SimulationDone();
    void SEMDone();
    void FirmwareUpdateDone();

    // Records user activity now.
    void UserActive();
    InactivityWatch::Clock::time_point lastUserActivity() const
    {
        return m_inactivity.lastActivity();
    }
    // The inactivity check that runs every five seconds, for the time now.
    void inactiveTimerTimer(InactivityWatch::Clock::time_point now);

    // The status icon of a page header was clicked: in kiosk mode, kiosk mode is
    // left (after its code, when one was given).
    void StatusIconClicked();
    // Sends the discovery request (at the first showing, when the start asks for it).
    void SearchGateways();
    GatewaySearcher *searcher() const { return m_searcher; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void createController(const QString &language);
    // The editors the menus open, each registered with setFeatureDialog.
    void createFeatureDialogs();
    void installDialogHooks();
    void connectMenus();
    void restoreStoredGeometry();
    void applyCommandLine(const QStringList &arguments);
    // The frame around the client area, and the frame placed on the screen once shown.
    QMargins placementFrame() const;
    void keepFrameOnScreen();
    // Tells how long the kiosk code is refused after wrong ones; false when it is taken now.
    bool showKioskPause();
    void askKioskCode();
    void FormActivate();
    void FormDeactivate();
    bool FormCloseQuery() const;
    void saveAndClose();
    void storeGeometry();
    TorvixLayout *shellLayout() const;
    void HideWebsites();
    void ShowWebsites();
    void popupQueued();
    void popupQueueEmptied();
    // Runs next once the feature dialog shown (if any) may be left: it asks about what the
    // user entered and has not saved.
    void afterShownDialogLeft(std::function<void()> next);
    void openFeatureDialog(ShellDialog which);
    void showFeatureDialog(ShellDialog which, bool hidesWebsites);
    void showModalDialog(ModalDialog which, bool pinAsked);
    void featureDialogDone(ShellDialog which, bool showWebsites);
    // Runs passed at once when no PIN is asked for (or none is set), else once the user
    // entered the settings PIN while the window stays open.
    void afterPinCheck(bool asked, std::function<void()> passed);
    void switchRemoteAccess(bool enable);
    // Runs then once the event loop is back (the popup just shown is drawn by then),
    // unless the window is closing.
    void afterPopupDrawn(std::function<void()> then);
    // The current account's design, without storing it.
    void applyAccountDesign();
    // Its design and its cached pages.
    void showCurrentAccount();
    bool isAvailable(QAction *command) const;

    QWidget *m_mainPanel;
    MainPopups *m_popups;
    TOverlayLayer *m_overlays;
    MainMenus *m_menus;
    TKanzo *m_kanzo = nullptr;
    ViewTree *m_viewTree = nullptr;
    TLocalImages *m_images = nullptr;
    QMap<ShellDialog, MadeOnDemand<QObject>> m_dialogs;
    QMap<ModalDialog, MadeOnDemand<QDialog>> m_modals;
    MadeOnDemand<TCleanScreenForm> m_cleanScreen;
    MadeOnDemand<TIntroForm> m_intro;
    InactivityWatch m_inactivity;
    ClockTimer *m_inactiveTimer;
    MainWindowModes *m_modes;
    std::unique_ptr<KioskLock> m_kioskLock;
    GatewaySearcher *m_searcher = nullptr;
    bool m_lanDiscovery = false;
    bool m_firstShow = true;
    bool m_openFullscreen = false;
    int m_startState = 0;
};
