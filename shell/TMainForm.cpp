/*
 * Builds the main window and joins the controller, the view tree, the popups, the overlays, the
 * menus and the window modes. The constructor makes the layers and then runs FormCreate, where
 * logging, dialog hooks, controller, settings, window placement and layout follow in an order that
 * later steps rely on. Work that needs a visible window waits for the first showEvent. An event
 * filter on the application feeds the inactivity watch. Code outside reaches the window through
 * global hooks and the base state, and saveAndClose shuts things down once, whichever way the
 * program ends.
 */
#include "shell/TMainForm.h"

#include "cells/RowKindTable.h"
#include "core/DialogHooks.h"
#include "core/GatewaySearcher.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/ProgramClock.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/ScenePreviewPacer.h"
#include "gateway/TKanzo.h"
#include "model/FrameRecord.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPageHeader.h"
#include "pages/TorvixPages.h"
#include "shell/CommandLineOptions.h"
#include "shell/IShellDialog.h"
#include "shell/KioskLock.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/MainWindowModes.h"
#include "shell/TCameraFullScreenForm.h"
#include "shell/TCleanScreenForm.h"
#include "shell/TIntroForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/TSEMForm.h"
#include "shell/TScenariosForm.h"
#include "shell/TSchedulerForm.h"
#include "shell/TsettingsForm.h"
#include "shell/ViewTree.h"
#include "shell/WindowGeometry.h"
#include "views/WebModule.h"
#include "widgets/DropDownBounds.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

// The return to the start page is decided on these ticks, so it can come up to 5 seconds after the
// user's time has run out.
constexpr int inactivityCheckMs = 5000;

QList<QRect> availableScreens()
{
    // The primary screen comes first, wherever Qt lists it, and the loop skips it so that it is
    // not listed twice.
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    return screens;
}

// The pages the view tree shows first (the top of each page stack) hold a web view.
bool showsWebViewFirst(const TorvixLayout &layout)
{
    const QList<TorvixPages *> stacks = layout.findChildren<TorvixPages *>();
    return std::any_of(stacks.cbegin(), stacks.cend(), [](const TorvixPages *stack) {
        const TorvixPageComponent *page = stack->pagesL.last()->pc.data();
        return page && pageShowsWebView(*page);
    });
}

} // namespace

TMainForm::TMainForm(const MainFormStart &start, QWidget *parent)
    : QMainWindow(parent)
    , m_mainPanel(new QWidget(this))
    , m_popups(nullptr)
    , m_overlays(nullptr)
    , m_menus(new MainMenus(menuBar(), this))
    , m_inactivity(InactivityWatch::Clock::now())
    , m_inactiveTimer(new ClockTimer(this))
    , m_modes(nullptr)
    , m_lanDiscovery(start.lanDiscovery)
{
    // The trees read from here on keep their values by the kinds of the table.
    setComponentKinds(ComponentKindTable());
    setWindowTitle(QStringLiteral("orvix"));
    resize(normalWindowSize);
    setCentralWidget(m_mainPanel);
    // The popup lies over the overlays: it is made first so that the overlay
    // layer can keep it in front.
    m_popups = new MainPopups(m_mainPanel);
    m_overlays = new TOverlayLayer(m_mainPanel, m_popups->layer());
    m_popups->layer()->raise();
    m_popups->onPopupQueued = [this] { popupQueued(); };
    m_popups->onQueueEmptied = [this] { popupQueueEmptied(); };
    m_popups->onCodePrompt = [this] {
        // The connection warnings stay silent while the user looks for the code.
        m_kanzo->muteConnectionWarnings();
    };
    m_modes = new MainWindowModes(this, m_menus->FullscreenMenu, m_mainPanel);
    // The modes can ask for their options before createController has made the controller; they
    // get the default options then.
    m_modes->options = [this] {
        if (!m_kanzo)
            return WindowModeOptions{};
        const KanzoSettingsValues &values = m_kanzo->settingsValues();
        return WindowModeOptions{values.autosnap, values.autohide, values.FSButtons, values.GSF};
    };
    addAction(m_menus->MinimizeWin);
    connectMenus();
    // Installed on the application, the filter sees the events of all its objects, not just this
    // window's. That is why eventFilter tests what it was called for, and why it has to stay
    // quick.
    qApp->installEventFilter(this);
    new DropDownBounds(this);
    // Covers an end of the program that does not come through closeEvent; when both happen,
    // saveAndClose does its work the first time only.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TMainForm::saveAndClose);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    FormActivate();
                else
                    FormDeactivate();
            });
    m_inactiveTimer->setInterval(inactivityCheckMs);
    connect(m_inactiveTimer, &ClockTimer::timeout, this,
            [this] { inactiveTimerTimer(InactivityWatch::Clock::now()); });
    // Comes last because it uses the popups, overlays, menus and modes made above.
    FormCreate(start.arguments);
}

TMainForm::~TMainForm()
{
    // The hooks capture this window's popups and overlays, which are deleted after this body, so
    // they are emptied first. The global controller and window are cleared only if they are still
    // this window's own; another window may have set its own by then.
    dialogHooks() = DialogHooks{};
    pageHeaderHooks().StatusIconClickHook = nullptr;
    if (Kanzo() == m_kanzo)
        setKanzo(nullptr);
    if (MainWindow() == this)
        setMainWindow(nullptr);
}

void TMainForm::FormCreate(const QStringList &arguments)
{
    BaseState &base = baseState();
    // The base state lives outside the window, so what a former window left is put back. With
    // applicationClosing still set, for instance, saveAndClose would return at once and save
    // nothing.
    base.applicationClosing = false;
    base.profileReloadAsked = false;
    base.kioskMode = false;
    base.fullScreenMode = false;
    base.foundGateway.reset();
    UserActive();
    m_inactiveTimer->start();
    base.mainWindow = this;
    pageHeaderHooks().StatusIconClickHook = [this] { StatusIconClicked(); };
    // The log first: reading the stored values may have something to say.
    const QString logPath = GetAppDataFolder() + QStringLiteral("log.txt");
    // A log that cannot be opened does not stop the start; a warning on the error output is all
    // that happens.
    if (!OpenLogFile(logPath))
        qWarning("Cannot open the log file %s", qPrintable(logPath));
    InitBase();
    for (const QString &problem : OrvixConfig::get().problems)
        Log(problem);
    // Set before the controller is made and the settings are read, so a message from either
    // already finds the popups.
    installDialogHooks();
    const QString language = DetectLanguage();
    m_menus->InitLanguage();
    createController(language);
    m_images = new TLocalImages(this);
    new TCameraFullScreenForm(this); // the views' full-screen host, kept to the end
    createFeatureDialogs();
    // The steps below need the stored values: the account's design, the language of the menus and
    // the window's placement.
    m_kanzo->loadSettings();
    setFeatureDialogMaker(ShellDialog::Settings, [this] { return new TsettingsForm(*this); });
    applyAccountDesign();
    m_menus->InitLanguage(); // the settings may have chosen another language
    m_kanzo->checkSettingsCanBeSaved();
    // Must come before applyCommandLine, which starts from the geometry and state set here and
    // lets the arguments override them.
    restoreStoredGeometry();
    m_kanzo->setActive(true);
    m_images->Load();
    m_images->tryLoadNextImage();
    m_kanzo->loadLayout();
    m_kanzo->Reconnect();
    applyCommandLine(arguments);
    // A kiosk window is never made anew for a web page that comes later: for that moment the
    // desktop would show, open to a touch.
    if (baseState().kioskMode)
        prepareWindowForWebViews(this);
}

void TMainForm::createController(const QString &language)
{
    m_kanzo = new TKanzo(this);
    // Published at once, so code run by the later steps can already reach the controller and the
    // window through the globals.
    setKanzo(m_kanzo);
    setMainWindow(this);
    m_kanzo->setLanguage(language);
    // The view tree fills the main panel, below the overlay and popup layers.
    m_viewTree = new ViewTree(
        *m_kanzo,
        [this](const FrameRecord *frames, TorvixPageComponent *pages) {
            // Before the window first shows, only the rows it will show are built: the
            // others follow its first picture.
            auto *layout = new TorvixLayout(m_mainPanel, RowKindTable(),
                                            frames ? TorvixFrame::build(*frames) : nullptr, pages,
                                            m_firstShow ? TorvixLayout::RowBuilding::RowsInViewFirst
                                                        : TorvixLayout::RowBuilding::AllRows);
            // A window whose first pages show a web view takes the surface it draws through
            // before it is first shown, and is never made anew for it. Any other web view
            // readies the window when it comes (TBrowserFrame): pages that show none, such
            // as a demo's first page, never load the OpenGL driver.
            if (m_firstShow && showsWebViewFirst(*layout))
                prepareWindowForWebViews(this);
            return layout;
        },
        this);
    connect(m_viewTree, &ViewTree::rebuilt, this, [this] { LayoutChanged(); });
    m_kanzo->applyScale = [](float scale) { applyUiScale(scale); };
    // The loading notice ends in one of three ways: the profile fails to load, the controller
    // reports it done, or LayoutChanged runs for a rebuilt tree.
    connect(&m_kanzo->profiles(), &ProfileRequests::loadProfileFailed, this,
            [this] { m_popups->HideLoadingForm(); });
    connect(m_kanzo, &TKanzo::loadingNoticeDone, this, [this] { m_popups->HideLoadingForm(); });
    connect(m_kanzo, &TKanzo::loadingNoticeRequested, this,
            [this] { m_popups->ShowLoadingForm(); });
}

void TMainForm::createFeatureDialogs()
{
    // Edited scene parts are previewed once the edits pause, not on every step.
    (new ScenePreviewPacer(m_kanzo, OrvixConfig::get().scenePreviewDelayMs, this))->install();
    // Only the way to make each dialog is registered here. The window is the parent of the dialogs
    // made, so it deletes them, and the done callbacks can capture this.
    setFeatureDialogMaker(ShellDialog::Scenarios, [this] {
        auto *scenarios = new TScenariosForm(m_kanzo, this);
        scenarios->done = [this] { ScenariosDone(); };
        return scenarios;
    });
    setFeatureDialogMaker(ShellDialog::Schedulers, [this] {
        auto *schedules = new TSchedulerForm(m_kanzo, this);
        schedules->done = [this] { SchedulersDone(); };
        return schedules;
    });
    setFeatureDialogMaker(ShellDialog::SEM, [this] {
        auto *energy = new TSEMForm(this);
        energy->onDone = [this] { SEMDone(); };
        return energy;
    });
}

void TMainForm::installDialogHooks()
{
    DialogHooks &hooks = dialogHooks();
    // The hooks capture the popups' pointer and not the window. It stays valid as long as the
    // hooks do, since the destructor empties them.
    MainPopups *popups = m_popups;
    hooks.closePopup = [popups] { popups->defaultClosePopup(); };
    hooks.messagePopup = [popups](const QString &t, const QString &m) { popups->popupOK(t, m); };
    // The number popupOK returns is passed on here, so the caller can take the message back with
    // closeMessage; messagePopup drops it.
    hooks.lapsingMessagePopup = [popups](const QString &t, const QString &m) {
        return popups->popupOK(t, m);
    };
    hooks.closeMessage = [popups](int id) { popups->closeIfQueued(id); };
    using Answered = DialogHooks::Answered;
    hooks.askYesNo = [popups](const QString &t, const QString &m, Answered answered) {
        popups->askYesNo(t, m, std::move(answered));
    };
    hooks.askOkCancel = [popups](const QString &t, const QString &m, Answered answered) {
        popups->askOkCancel(t, m, std::move(answered));
    };
    hooks.askChoice = [popups](const QString &t, const QString &m, const QString &b1,
                               const QString &b2, Answered answered) {
        popups->askChoice(t, m, b1, b2, std::move(answered));
    };
    hooks.askPin = [popups](const QString &t, const QString &pin, Answered answered) {
        popups->askPin(t, pin, std::move(answered));
    };
    hooks.askCode = [popups](const QString &t, const QString &m, qint32 code, Answered answered) {
        popups->askCode(t, m, code, std::move(answered));
    };
    hooks.bringToFront = [this] {
        // Only the minimised flag is taken away, so a window that was maximised or full screen
        // comes back that way.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    };
    TOverlayLayer *overlays = m_overlays;
    hooks.overlayWindow = [overlays](QWidget *item, bool panel, bool canClose, bool others) {
        overlays->popupWindow2(item, panel, canClose, others);
    };
    hooks.closeOverlayWindow = [overlays](QWidget *item) { overlays->closeOverlay(item); };
}

void TMainForm::connectMenus()
{
    MainMenus &m = *m_menus;
    // Drops the checked flag that triggered carries, since these handlers take no argument.
    const auto on = [this](QAction *action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(m.AboutAction, &TMainForm::AboutActionExecute);
    on(m.CleanScreenAction, &TMainForm::CleanScreenActionExecute);
    on(m.FileExit1, &TMainForm::QuitMenuClick);
    on(m.MinimizeWin, &TMainForm::MinimizeWinExecute);
    on(m.AlertLogMenu, &TMainForm::AlertLogMenuClick);
    on(m.KNXenableMenu, &TMainForm::KNXenableMenuClick);
    on(m.KNXdisableMenu, &TMainForm::KNXdisableMenuClick);
    on(m.DeviceFirmwareMenu, &TMainForm::FirmwareUpdateActionExecute);
    on(m.ReloadProfileMenu, &TMainForm::ReloadProfileMenuClick);
    on(m.GeneralSettingsMenu, &TMainForm::GeneralSettingsMenuClick);
    on(m.StyleSettingsMenu, &TMainForm::StyleSettingsMenuClick);
    on(m.ScenariosMenu, &TMainForm::ScenariosMenuClick);
    on(m.SchedulersMenu, &TMainForm::SchedulersMenuClick);
    on(m.SimulationMenu, &TMainForm::SimulationMenuClick);
    on(m.SEMmenu, &TMainForm::SEMmenuClick);
    for (int demo = 1; demo <= 3; ++demo) {
        // A demo item ends its demo while that runs, else starts it.
        connect(m.MenuStartDemo[demo - 1], &QAction::triggered, this, [this, demo] {
            // A demo is named by a negative account number: item 2 asks for account -2, or for the
            // current account's number while demo 2 is running.
            GotoAccount(m_kanzo->demoNumber() == demo ? m_kanzo->currentAccountNr() : -demo);
        });
    }
    connect(m.FullscreenMenu, &QAction::triggered, this,
            [this](bool on) { m_modes->setToFullScreen(on); });
    // The full-screen item is brought up to date just before the menu opens.
    connect(m.ViewMenuM, &QMenu::aboutToShow, this, [this] { m_modes->updateFullScreenOption(); });
    connect(m.orvixMenuM, &QMenu::aboutToShow, this,
            [this] { m_menus->orvixMenuClick(m_kanzo->demoNumber()); });
    m.isAvailable = [this](QAction *command) { return isAvailable(command); };
}

bool TMainForm::isAvailable(QAction *command) const
{
    const MainMenus &m = *m_menus;
    const QMap<QAction *, ShellDialog> features{
        {m.GeneralSettingsMenu, ShellDialog::Settings},
        {m.StyleSettingsMenu, ShellDialog::Style},
        {m.ScenariosMenu, ShellDialog::Scenarios},
        {m.SchedulersMenu, ShellDialog::Schedulers},
        {m.AlertLogMenu, ShellDialog::AlertLog},
        {m.SimulationMenu, ShellDialog::Simulation},
        {m.SEMmenu, ShellDialog::SEM},
        {m.DeviceFirmwareMenu, ShellDialog::FirmwareUpdate}};
    if (features.contains(command)) {
        const ShellDialog which = features.value(command);
        // value() gives a default entry for a dialog that was never set and adds nothing to the
        // map, which keeps this method const.
        return m_dialogs.value(which).available();
    }
    if (command == m.AboutAction)
        return m_modals.value(ModalDialog::About).available();
    if (command == m.CleanScreenAction)
        return m_cleanScreen.available();
    // Commands that depend on no dialog count as available; their enabling is left to updateMenu.
    return true;
}

void TMainForm::setFeatureDialog(ShellDialog which, QObject *form)
{
    // Setting a form or a maker can change what isAvailable answers, so the menu is brought up to
    // date after it.
    m_dialogs[which].setForm(form);
    updateMenu();
}

void TMainForm::setFeatureDialogMaker(ShellDialog which, std::function<QObject *()> make)
{
    m_dialogs[which].setMaker(std::move(make));
    updateMenu();
}

QObject *TMainForm::featureDialog(ShellDialog which)
{
    const auto found = m_dialogs.find(which);
    // Looked up with find so that asking for an unknown dialog leaves no empty entry behind; the
    // answer is null then.
    return found == m_dialogs.end() ? nullptr : found->form();
}

void TMainForm::setModalDialogMaker(ModalDialog which, std::function<QDialog *()> make)
{
    m_modals[which].setMaker(std::move(make));
    updateMenu();
}

void TMainForm::setCleanScreenFormMaker(std::function<TCleanScreenForm *()> make)
{
    m_cleanScreen.setMaker(std::move(make));
    updateMenu();
}

void TMainForm::setIntroFormMaker(std::function<TIntroForm *()> make)
{
    // No menu command depends on the introduction, so the menu needs no update here.
    m_intro.setMaker(std::move(make));
}

TIntroForm *TMainForm::introForm()
{
    return m_intro.form();
}

void TMainForm::restoreStoredGeometry()
{
    const KanzoSettingsValues &values = m_kanzo->settingsValues();
    const StoredGeometry stored{values.WinLeft, values.WinTop, values.WinWidth, values.WinHeight,
                                values.WinState};
    // With nothing stored the window keeps the normal size the constructor gave it.
    if (!hasStoredGeometry(stored))
        return;
    setGeometry(clampToScreens(QRect(stored.left, stored.top, stored.width, stored.height),
                               availableScreens(), placementFrame()));
    // Full screen is kept apart from the other start states: showInStoredState applies it later,
    // and the start state stays normal beneath it.
    m_openFullscreen = stored.state == fullScreenState;
    m_startState = m_openFullscreen ? 0 : stored.state;
}

void TMainForm::applyCommandLine(const QStringList &arguments)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The present geometry and start state go in as the starting values, so the stored placement
    // is what the arguments change.
    const CommandLineOptions options = parseCommandLine(
        arguments, geometry(), m_startState, screen ? screen->availableGeometry() : QRect());
    // No larger than a screen and not off the screens, whatever was asked.
    if (options.bounds != geometry())
        setGeometry(clampToScreens(options.bounds, availableScreens(), placementFrame()));
    // Taken after both the stored placement and the arguments were applied, and before any full
    // screen, so the window returns to these bounds.
    m_modes->rememberNormalBounds();
    m_startState = options.state;
    // A refused kiosk request is both logged and shown, so the user does not take the window for a
    // locked one.
    if (options.kioskRefused) {
        ::Log(QStringLiteral("Kiosk mode refused: its code may hold digits only"));
        ShowWarning(QStringLiteral("The kiosk code may hold digits only: kiosk mode is off."));
    }
    // Kiosk mode opens in full screen whatever state was stored or asked for. The lock is made
    // before the mode is set.
    if (options.kiosk) {
        const OrvixConfig &config = OrvixConfig::get();
        m_kioskLock = std::make_unique<KioskLock>(options.kioskCode, config.kioskRetryMinMs,
                                                  config.kioskRetryMaxMs);
        baseState().kioskMode = true;
        m_openFullscreen = true;
    }
}

void TMainForm::showInStoredState()
{
    // Full screen wins over the start state. The flag is used up here, so a later call shows the
    // window by its start state instead.
    if (m_openFullscreen) {
        m_openFullscreen = false;
        m_modes->setToFullScreen(true);
    } else if (m_startState == MaximisedState) {
        showMaximized();
    } else if (m_startState == MinimisedState) {
        showMinimized();
    } else {
        show();
    }
}

// The window system tells the frame around the client area only once the window exists; until
// then the style's title bar stands for it.
QMargins TMainForm::placementFrame() const
{
    if (const QWindow *window = windowHandle(); window && !window->frameMargins().isNull())
        return window->frameMargins();
    return QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

// Once shown, the window's real frame is placed on the screen, so its title bar can be dragged.
void TMainForm::keepFrameOnScreen()
{
    // In these three states the window system sets the place, and the geometry is not the one to
    // return to.
    if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    const QRect placed = clampToScreens(geometry(), availableScreens(), placementFrame());
    if (placed != geometry()) {
        setGeometry(placed);
        // Without this, leaving full screen would put the window back at the uncorrected place.
        m_modes->rememberNormalBounds();
    }
}

void TMainForm::showEvent(QShowEvent *event)
{
    if (m_firstShow) {
        // The view tree's maker reads this flag too: trees made from now on build all their rows
        // at once.
        m_firstShow = false;
        // Runs from the event loop after this event, when the real frame's margins can be known.
        QTimer::singleShot(0, this, &TMainForm::keepFrameOnScreen);
        baseState().mainWindowShown = true;
        if (m_lanDiscovery)
            SearchGateways();
        updateMenu();
        QMainWindow::showEvent(event);
        // Follows the base class's handling, so the introduction is laid over a window that is
        // already being shown.
        ShowIntro();
        UserActive();
        return;
    }
    UserActive();
    QMainWindow::showEvent(event);
}

void TMainForm::FormActivate()
{
    m_kanzo->setInBackground(false);
    // A window slid off an edge comes back after a delay on activation, while AlertReceived brings
    // it back at once.
    if (m_modes->autoHiding())
        m_modes->scheduleAutoShow();
}

void TMainForm::FormDeactivate()
{
    // Losing the focus while closing must not slide the window away or wake the controller's
    // background mode after its shutdown.
    if (baseState().applicationClosing)
        return;
    m_kanzo->setInBackground(true);
    if (m_kanzo->settingsValues().autohide)
        m_modes->AutoHide();
}

void TMainForm::AlertReceived()
{
    if (m_modes->autoHiding())
        m_modes->AutoShow();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Input to dialogs that are windows of their own does not count. A press passed up through
        // several widgets is seen more than once, which does no harm, as it only renews a time.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this)
            UserActive();
        break;
    case QEvent::Resize:
        if (watched == this)
            UserActive();
        break;
    // This event goes to the native window and not to the widget, hence the comparison with
    // windowHandle(). The layout is the timer's context, so if the tree is replaced before the
    // timer fires, the call is dropped.
    case QEvent::Expose:
        // The window's first picture is drawn as this event is handled; the rows that waited
        // for it are built after.
        if (TorvixLayout *layout = shellLayout(); layout && watched == windowHandle() &&
                                                  layout->buildsRowsInViewFirst() &&
                                                  windowHandle()->isExposed())
            QTimer::singleShot(0, layout, [layout] { layout->buildRemainingRows(); });
        break;
    default:
        break;
    }
    // No event is swallowed here; the filter only watches.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    // An Escape no control took: the message popup in front answers it, else the overlay.
    if (event->key() == Qt::Key_Escape) {
        // While a popup shows, the search ends here whatever it does with the key, so Escape does
        // not reach an overlay beneath it.
        if (m_popups->isShowing()) {
            m_popups->layer()->escape();
            return;
        }
        if (m_overlays->escape())
            return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainForm::UserActive()
{
    m_inactivity.userActive(InactivityWatch::Clock::now());
}

void TMainForm::inactiveTimerTimer(InactivityWatch::Clock::time_point now)
{
    const TorvixSettings *account = m_kanzo->currentAccount();
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    const std::optional<int> returnTime =
        account ? std::optional<int>(account->returnToPageTime) : std::nullopt;
    // The account is used only after check has said yes, so check must say no to an empty return
    // time, which is what a missing account gives. A negative page number means there is no page
    // to return to.
    if (!m_inactivity.check(now, active, returnTime) || account->returnToPage < 0)
        return;
    if (TorvixLayout *layout = shellLayout())
        layout->returnToPage();
}

// Closing

bool TMainForm::FormCloseQuery() const
{
    // In kiosk mode the user cannot close the window.
    return !baseState().kioskMode;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Once saveAndClose has run, the close goes through even in kiosk mode; refusing it then would
    // leave a window whose tree and connection are gone.
    if (!baseState().applicationClosing && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    saveAndClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::saveAndClose()
{
    BaseState &base = baseState();
    if (base.applicationClosing)
        return;
    // Set before anything is shut down: the steps below can set off events, and FormDeactivate and
    // a second call here both look at it.
    base.applicationClosing = true;
    // Questions still waiting for an answer are ended while the controller and the views that
    // asked them exist.
    m_popups->endAllWaits();
    // The tree hears of the closing before drop() takes it away below.
    if (TorvixLayout *layout = shellLayout())
        layout->appWillClose();
    m_kanzo->setActive(false);
    // The connector stays until the controller goes: late replies still find it.
    m_kanzo->closeConnection();
    m_viewTree->drop();
    // made() is used where featureDialog would call form(), so a settings dialog that was never
    // opened is not made just to be closed.
    auto *settings = qobject_cast<TsettingsForm *>(m_dialogs.value(ShellDialog::Settings).made());
    // Choices not yet applied are dropped before saveSettings, so they are not stored as if the
    // user had confirmed them.
    if (settings && m_overlays->shownContent() == settings->ScrollBox())
        settings->dropUnappliedChoices();
    SaveStatusStore();
    // Puts the placement into the controller's settings, so it has to come before they are saved.
    storeGeometry();
    m_kanzo->saveSettings();
    // Closed last, so the steps above can still write to the log.
    CloseLogFile();
}

void TMainForm::storeGeometry()
{
    // A window slid off an edge is stored where it comes back to.
    const QRect present = m_modes->autoHiding() ? m_modes->normalBounds() : geometry();
    // The normal bounds go along with the present ones, because the geometry of a full-screen or
    // maximised window is not the one to return to.
    const StoredGeometry stored = geometryToStore(windowState(), present, m_modes->normalBounds());
    m_kanzo->storeWindowPlacement(stored.left, stored.top, stored.width, stored.height,
                                  stored.state);
}

void TMainForm::QuitMenuClick()
{
    // Asks nothing of the window in kiosk mode; closeEvent would refuse the close as well.
    if (!baseState().kioskMode)
        close();
}

void TMainForm::MinimizeWinExecute()
{
    if (!baseState().kioskMode)
        showMinimized();
}

// The view tree

TorvixLayout *TMainForm::shellLayout() const
{
    // Null before the view tree is made and while it holds no layout, so callers have to test the
    // result.
    return m_viewTree ? m_viewTree->current() : nullptr;
}

void TMainForm::LayoutChanged()
{
    UserActive();
    if (TorvixLayout *tree = shellLayout()) {
        // A child made after its parent was shown stays hidden until it is shown itself.
        tree->show();
        tree->lower(); // below the overlay and popup layers
    }
    if (!m_popups->layer()->isHidden())
        m_popups->layer()->raise();
    updateMenu();
    if (m_images)
        m_images->tryLoadNextImage();
    // The new tree is in place now, so the loading notice has done its work.
    m_popups->HideLoadingForm();
    SetFocus();
}

void TMainForm::HideWebsites()
{
    if (TorvixLayout *layout = shellLayout())
        layout->HideWebsites();
}

void TMainForm::ShowWebsites()
{
    if (TorvixLayout *layout = shellLayout())
        layout->ShowWebsites();
}

void TMainForm::popupQueued()
{
    // The counterpart of popupQueueEmptied: web pages and the demo's video stay away until the
    // whole queue is empty, not just until the first popup is closed.
    if (TorvixLayout *layout = shellLayout()) {
        layout->HideWebsites();
        if (m_kanzo->demoNumber() != 0)
            layout->pauseDemoVideo();
    }
}

void TMainForm::popupQueueEmptied()
{
    if (TorvixLayout *layout = shellLayout()) {
        layout->ShowWebsites();
        if (m_kanzo->demoNumber() != 0)
            layout->showDemoVideo();
    }
}

void TMainForm::UserAction()
{
    UserActive();
}

void TMainForm::alertShown()
{
    AlertReceived();
}

void TMainForm::GotoPageNr(int pageNr)
{
    if (TorvixLayout *tree = shellLayout())
        tree->GotoPageNr(pageNr);
}

void TMainForm::resetVisiblePageComponents()
{
    if (TorvixLayout *tree = shellLayout())
        tree->iconsVisibilityUpdate();
}

void TMainForm::SetFocus()
{
    activateWindow();
    updateMenu();
}

void TMainForm::updateMenu()
{
    // Runs also before the controller exists or while there is no account. The tests below then
    // give demo 0 and no SEM, so no missing object is touched.
    const TorvixSettings *account = m_kanzo ? m_kanzo->currentAccount() : nullptr;
    m_menus->apply(menuEnabling({
        .accountComplete = accountComplete(account),
        .demo = m_kanzo ? m_kanzo->demoNumber() : 0,
        .semSetup = account && account->deviceHasSEMSetup,
        .semEnabled = account && account->mainConfigSEMEnabled,
    }));
    m_modes->updateFullScreenOption();
}

// Kiosk mode

void TMainForm::StatusIconClicked()
{
    // The status icon is the way out of kiosk mode and does nothing outside it.
    if (!baseState().kioskMode || !m_kioskLock)
        return;
    // Without a code the icon leaves full screen at once. With one, a wait that is still running
    // is shown instead of the code prompt.
    if (!m_kioskLock->hasCode())
        m_modes->setToFullScreen(false);
    else if (!showKioskPause())
        askKioskCode();
}

bool TMainForm::showKioskPause()
{
    const qint64 waitMs = m_kioskLock->waitMs(KioskLock::Clock::now());
    // False tells the caller that no wait is running and nothing was shown, so it may ask for the
    // code.
    if (waitMs <= 0)
        return false;
    // The wait is rounded up to whole seconds: 1 ms is shown as 1 s and 1500 ms as 2 s, so the
    // message does not promise 0 s while the lock still holds.
    m_popups->popupOK(
        QStringLiteral("Authentication required"),
        Translate(QStringLiteral("Wrong code. Try again in %1 s.")).arg((waitMs + 999) / 1000));
    return true;
}

void TMainForm::askKioskCode()
{
    m_popups->askPinEntry(QStringLiteral("Authentication required"), this,
                          [this](std::optional<QString> entered) {
                              // The answer comes later, when kiosk mode may have ended another
                              // way; an empty one means that no code was entered.
                              if (!entered || !baseState().kioskMode)
                                  return;
                              // A wrong code lets the lock set its wait, which showKioskPause then
                              // reads and shows.
                              if (m_kioskLock->tryCode(*entered, KioskLock::Clock::now()))
                                  m_modes->setToFullScreen(false);
                              else
                                  showKioskPause();
                          });
}

// LAN discovery

void TMainForm::SearchGateways()
{
    const OrvixConfig &config = OrvixConfig::get();
    const std::optional<quint32> address = parseIpv4(config.discoveryAddress);
    if (!address || m_searcher)
        return; // no address: discovery is off; and it asks once a run
    // Kept even if the start below fails, so the test above holds back a second search.
    m_searcher = new GatewaySearcher(this);
    m_searcher->onFound = [](const DiscoveryReply &reply, const QString &sender) {
        BaseState &base = baseState();
        // The first gateway to answer is kept and later replies are ignored, so the result does
        // not change under those who read it.
        if (base.foundGateway)
            return;
        base.foundGateway = FoundGateway{reply.name, sender, reply.port};
        ::Log(QStringLiteral("Discovery: gateway \"%1\" found at %2, port %3")
                  .arg(reply.name, sender)
                  .arg(reply.port));
    };
    m_searcher->onNote = [](const QString &text) { ::Log(QStringLiteral("Discovery: ") + text); };
    // Failing to start is only logged: the program goes on without discovery.
    if (!m_searcher->start({*address, config.discoveryPort, config.discoveryLocalPort}))
        ::Log(QStringLiteral("Discovery is off: ") + m_searcher->error());
}
