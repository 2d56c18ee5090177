#include "shell/TMainForm.h"

#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"
#include "core/TorvixConnector.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "pages/TLocalImages.h"
#include "pages/TorvixLayout.h"
#include "pages/oDesign.h"
#include "shell/IShellDialog.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/WindowGeometry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QScreen>

namespace {

constexpr int keptLogLines = 500;

QList<QRect> availableScreens()
{
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    return screens;
}

} // namespace

bool settingsAccountChanged(int modalResult, int accountnr, int lastACNr, int demo,
                            const QString &userName, const QString &lastUN)
{
    return modalResult == 1 && (accountnr != lastACNr || demo != 0 || userName != lastUN);
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_mainPanel(new QWidget(this))
    , m_popups(nullptr)
    , m_overlays(nullptr)
    , m_menus(new MainMenus(menuBar(), this))
{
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
        m_kanzo->warnings.OtherWarning = true;
    };
    addAction(m_menus->MinimizeWin);
    connectMenus();
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TMainForm::saveAndClose);
    FormCreate();
}

TMainForm::~TMainForm()
{
    m_popups->endAllWaits();
    dialogHooks() = DialogHooks{};
    if (Kanzo() == m_kanzo)
        setKanzo(nullptr);
}

void TMainForm::FormCreate()
{
    BaseState &base = baseState();
    base.applicationClosing = false;
    base.profileReloadAsked = false;
    base.kioskMode = false;
    UserActive();
    base.mainWindow = this;
    InitBase();
    const QString logPath = base.appDataFolder + QStringLiteral("log.txt");
    if (!OpenLogFile(logPath))
        qWarning("Cannot open the log file %s", qPrintable(logPath));
    for (const QString &problem : OrvixConfig::get().problems)
        Log(problem);
    installDialogHooks();
    const QString language = DetectLanguage();
    m_menus->InitLanguage();
    createController(language);
    m_images = new TLocalImages(this);
    m_kanzo->loadSettings();
    applyAccountDesign();
    m_menus->InitLanguage(); // the settings may have chosen another language
    restoreStoredGeometry();
    m_kanzo->setActive(true);
    m_images->Load();
    m_images->tryLoadNextImage();
    m_kanzo->onLog = [this](const QString &text) { Log(text); };
    m_kanzo->loadLayout();
    m_kanzo->Reconnect();
}

void TMainForm::createController(const QString &language)
{
    m_kanzo = new TKanzo(this);
    setKanzo(m_kanzo);
    m_kanzo->Lang = language;
    // The view tree fills the main panel, below the overlay and popup layers.
    m_kanzo->createLayout = [this](TorvixFrame *frames, TorvixPageComponent *pages) -> QObject * {
        return new TorvixLayout(m_mainPanel, frames, pages);
    };
    m_kanzo->onLayoutChanged = [this] { LayoutChanged(); };
    m_kanzo->onUserAction = [this] { UserAction(); };
    m_kanzo->onGotoAccount = [this](int index) { GotoAccount(index); };
    m_kanzo->onGotoMenu = [this](int code) { GotoMenu(code); };
    m_kanzo->onLoadProfileFailed = [this] { m_popups->HideLoadingForm(); };
    m_kanzo->onHideLoadingForm = [this] { m_popups->HideLoadingForm(); };
    m_kanzo->onShowLoadingForm = [this] { m_popups->ShowLoadingForm(); };
}

void TMainForm::installDialogHooks()
{
    DialogHooks &hooks = dialogHooks();
    MainPopups *popups = m_popups;
    hooks.closePopup = [popups] { popups->defaultClosePopup(); };
    hooks.messagePopup = [popups](const QString &t, const QString &m) { popups->popupOK(t, m); };
    hooks.yesNoQuestion = [popups](const QString &t, const QString &m) {
        return popups->popupYN(t, m);
    };
    hooks.okCancelQuestion = [popups](const QString &t, const QString &m) {
        return popups->popupOC(t, m);
    };
    hooks.twoButtonChoice = [popups](const QString &t, const QString &m, const QString &b1,
                                     const QString &b2) { return popups->popupOC2(t, m, b1, b2); };
    hooks.pinCheck = [popups](const QString &t, const QString &pin) {
        return popups->popupPIN(t, pin);
    };
    hooks.codeCheck = [popups](const QString &t, const QString &m, qint32 code) {
        return popups->popupMVC(t, m, code);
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
    const auto on = [this](QAction *action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(m.AboutAction, &TMainForm::AboutActionExecute);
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
        connect(m.MenuStartDemo[demo - 1], &QAction::triggered, this,
                [this, demo] { GotoAccount(m_kanzo->demo == demo ? m_kanzo->accountnr : -demo); });
    }
    connect(m.FullscreenMenu, &QAction::triggered, this, [this](bool on) {
        if (on)
            showFullScreen();
        else
            showNormal();
    });
    connect(m.orvixMenuM, &QMenu::aboutToShow, this,
            [this] { m_menus->orvixMenuClick(m_kanzo->demo); });
    m.isAvailable = [this](QAction *command) { return isAvailable(command); };
}

bool TMainForm::isAvailable(QAction *command) const
{
    const MainMenus &m = *m_menus;
    const QMap<QAction *, ShellDialog> features{{m.GeneralSettingsMenu, ShellDialog::Settings},
                                                {m.StyleSettingsMenu, ShellDialog::Style},
                                                {m.ScenariosMenu, ShellDialog::Scenarios},
                                                {m.SchedulersMenu, ShellDialog::Schedulers},
                                                {m.AlertLogMenu, ShellDialog::AlertLog},
                                                {m.SimulationMenu, ShellDialog::Simulation},
                                                {m.SEMmenu, ShellDialog::SEM}};
    if (features.contains(command))
        return !m_dialogs.value(features.value(command)).isNull();
    if (command == m.AboutAction)
        return !m_modals.value(ModalDialog::About).isNull();
    if (command == m.DeviceFirmwareMenu)
        return !m_modals.value(ModalDialog::FirmwareUpdate).isNull();
    return true;
}

void TMainForm::setFeatureDialog(ShellDialog which, QObject *form)
{
    m_dialogs.insert(which, form);
    updateMenu();
}

void TMainForm::setModalDialog(ModalDialog which, QDialog *dialog)
{
    m_modals.insert(which, dialog);
    updateMenu();
}

void TMainForm::restoreStoredGeometry()
{
    const StoredGeometry stored{m_kanzo->WinLeft, m_kanzo->WinTop, m_kanzo->WinWidth,
                                m_kanzo->WinHeight, m_kanzo->WinState};
    if (!hasStoredGeometry(stored))
        return;
    setGeometry(clampToScreens(QRect(stored.left, stored.top, stored.width, stored.height),
                               availableScreens()));
    m_openFullscreen = stored.state == fullScreenState;
    m_startState = m_openFullscreen ? 0 : stored.state;
}

void TMainForm::showInStoredState()
{
    if (m_openFullscreen)
        showFullScreen();
    else if (m_startState == 2)
        showMaximized();
    else if (m_startState == 1)
        showMinimized();
    else
        show();
}

void TMainForm::showEvent(QShowEvent *event)
{
    if (!baseState().mainWindowShown) {
        baseState().mainWindowShown = true;
        updateMenu();
    }
    UserActive();
    QMainWindow::showEvent(event);
}

void TMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && !baseState().kioskMode)
        m_menus->FullscreenMenu->setChecked(isFullScreen());
    QMainWindow::changeEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this)
            UserActive();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

QDateTime TMainForm::UserActive()
{
    m_lastUserActive = QDateTime::currentDateTime();
    return m_lastUserActive;
}

// Closing

bool TMainForm::FormCloseQuery() const
{
    return !baseState().kioskMode;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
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
    base.applicationClosing = true;
    m_popups->endAllWaits();
    if (TorvixLayout *layout = shellLayout())
        layout->appWillClose();
    m_kanzo->setActive(false);
    // The connector stays until the controller goes: late replies still find it.
    if (TorvixConnector *connector = m_kanzo->orvixConnector) {
        connector->Disconnect();
        connector->CloseCon();
    }
    m_kanzo->deleteLayout();
    SaveStatusStore();
    storeGeometry();
    m_kanzo->saveSettings();
    CloseLogFile();
}

void TMainForm::storeGeometry()
{
    const StoredGeometry stored = geometryToStore(windowState(), geometry(), normalGeometry());
    m_kanzo->WinLeft = stored.left;
    m_kanzo->WinTop = stored.top;
    m_kanzo->WinWidth = stored.width;
    m_kanzo->WinHeight = stored.height;
    m_kanzo->WinState = stored.state;
}

void TMainForm::QuitMenuClick()
{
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
    return qobject_cast<TorvixLayout *>(m_kanzo ? m_kanzo->layout.data() : nullptr);
}

void TMainForm::LayoutChanged()
{
    UserActive();
    if (TorvixLayout *tree = shellLayout()) {
        tree->show();
        tree->lower(); // below the overlay and popup layers
    }
    if (!m_popups->layer()->isHidden())
        m_popups->layer()->raise();
    updateMenu();
    if (m_images)
        m_images->tryLoadNextImage();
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
    if (TorvixLayout *layout = shellLayout()) {
        layout->HideWebsites();
        if (m_kanzo->demo != 0)
            layout->pauseDemoVideo();
    }
}

void TMainForm::popupQueueEmptied()
{
    if (TorvixLayout *layout = shellLayout()) {
        layout->ShowWebsites();
        if (m_kanzo->demo != 0)
            layout->showDemoVideo();
    }
}

void TMainForm::UserAction()
{
    UserActive();
}

void TMainForm::Log(const QString &text)
{
    m_logLines.append(text);
    if (m_logLines.size() > keptLogLines)
        m_logLines.removeFirst();
}

void TMainForm::SetFocus()
{
    activateWindow();
    updateMenu();
}

void TMainForm::updateMenu()
{
    const TorvixSettings *account = m_kanzo ? m_kanzo->currentAccount() : nullptr;
    m_menus->apply(menuEnabling({
        .accountComplete = accountComplete(account),
        .demo = m_kanzo ? m_kanzo->demo : 0,
        .semSetup = account && account->deviceHasSEMSetup,
        .semEnabled = account && account->mainConfigSEMEnabled,
    }));
    if (!baseState().kioskMode)
        m_menus->FullscreenMenu->setChecked(isFullScreen());
}
