// The main window's commands: the menus, the go-to-menu codes of the pages,
// account and demo switching, profile reload and the feature dialogs' Done
// handlers.
#include "shell/TMainForm.h"

#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/TorvixSettings.h"
#include "gateway/DemoProfiles.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixLayout.h"
#include "shell/AccountSettingsPolicy.h"
#include "shell/IShellDialog.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/TCleanScreenForm.h"
#include "shell/TIntroForm.h"
#include "shell/TOverlayLayer.h"
#include "views/WebModule.h"
#include "widgets/FirstPicture.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QDialog>
#include <QTimer>

namespace {

constexpr int overlayCloseDelayMs = 50;
const QString loadingText = QStringLiteral("Loading . . .");

// How each feature dialog is opened: whether the pages' web views are hidden
// meanwhile, the flag that asks for the settings PIN (none: always asked), and whether the
// dialog shows a web page itself.
struct FeatureCommand
{
    bool hidesWebsites;
    // Names the flag and not its value, so that openFeatureDialog reads it from the settings that
    // hold when the dialog is opened.
    bool SettingsPinGuard::*pinFlag;
    bool showsWebPage = false;
};

FeatureCommand featureCommand(ShellDialog which)
{
    using V = SettingsPinGuard;
    switch (which) {
    case ShellDialog::Settings:
        return {true, nullptr};
    case ShellDialog::Style:
        return {true, &V::PINreqStyle};
    case ShellDialog::Scenarios:
        return {true, &V::PINreqScene};
    case ShellDialog::Schedulers:
        return {true, &V::PINreqScheduler};
    case ShellDialog::AlertLog:
        return {true, &V::PINreqAlert};
    case ShellDialog::Simulation:
        return {false, &V::PINreqSimu};
    case ShellDialog::SEM:
        return {false, &V::PINreqSEM, true};
    case ShellDialog::FirmwareUpdate:
        return {true, &V::PINreqFirmwareUpdate};
    }
    return {true, nullptr};
}

struct DemoDesign
{
    int type;
    int scheme;
};

DemoDesign demoDesign(int demo)
{
    switch (demo) {
    case 1:
        return {1, 4};
    case 2:
        return {1, 1};
    default:
        return {0, 0};
    }
}

} // namespace

// Codes 0, 1 and 9 all open the settings, and a code without a case does nothing. The dialogs open
// through the menu handlers, so openFeatureDialog's questions about unsaved entries and the PIN
// apply here too.
void TMainForm::GotoMenu(int code)
{
    switch (code) {
    case 0:
    case 1:
    case 9:
        GeneralSettingsMenuClick();
        break;
    case 2:
        ScenariosMenuClick();
        break;
    case 3:
        SchedulersMenuClick();
        break;
    case 4:
        AlertLogMenuClick();
        break;
    case 6:
        SimulationMenuClick();
        break;
    case 22:
        SEMmenuClick();
        break;
    case -1:
        QuitMenuClick();
        break;
    case 21:
        ShowCleanScreen();
        break;
    default:
        break;
    }
}

// Without a question passed runs inside this call; otherwise it runs later, from the answer, and
// not at all after a refused entry. A caller must therefore put whatever depends on the PIN into
// passed and not after the call.
void TMainForm::afterPinCheck(bool asked, std::function<void()> passed)
{
    const QString &pin = m_kanzo->settingsValues().SetupPIN;
    if (!asked || pin.isEmpty()) {
        passed();
        return;
    }
    AskAuthentication(this, pin, [passed = std::move(passed)](bool entered) {
        if (entered && !baseState().applicationClosing)
            passed();
    });
}

// Finds the dialog whose scroll box the overlay shows and lets it decide when next runs; with no
// such dialog next runs at once. made() is used so that the search does not create forms that were
// not opened yet.
void TMainForm::afterShownDialogLeft(std::function<void()> next)
{
    QWidget *shown = m_overlays->shownContent();
    for (const MadeOnDemand<QObject> &made : std::as_const(m_dialogs)) {
        auto *dialog = dynamic_cast<IShellDialog *>(made.made());
        if (shown && dialog && dialog->ScrollBox() == shown) {
            dialog->leaveAsked([this, next = std::move(next)] {
                if (!baseState().applicationClosing)
                    next();
            });
            return;
        }
    }
    next();
}

void TMainForm::openFeatureDialog(ShellDialog which)
{
    // Checked before anything else, so that a missing dialog neither sends the shown one away nor
    // hides the web views.
    if (!dynamic_cast<IShellDialog *>(featureDialog(which)))
        return;
    const FeatureCommand command = featureCommand(which);
    // The order is: leave the shown dialog, hide the web views, ask for the PIN, show the new
    // dialog. The web views go before the PIN question because they would draw over its popup.
    afterShownDialogLeft([this, which, command] {
        if (command.hidesWebsites)
            HideWebsites();
        // The test for a null pinFlag has to come first: it means that the PIN is asked regardless
        // of the settings, and a null member pointer must not be followed.
        afterPinCheck(!command.pinFlag || m_kanzo->settingsValues().*command.pinFlag,
                      [this, which, command] { showFeatureDialog(which, command.hidesWebsites); });
    });
}

void TMainForm::showFeatureDialog(ShellDialog which, bool hidesWebsites)
{
    // The form is looked up again: it may have gone while the PIN was asked for.
    QPointer<QObject> form = m_dialogs.value(which).made();
    auto *dialog = dynamic_cast<IShellDialog *>(form.data());
    if (!dialog)
        return;
    if (hidesWebsites)
        HideWebsites(); // a PIN popup showed them again when it closed
    if (featureCommand(which).showsWebPage)
        prepareWindowForWebViews(this);
    dialog->FormShow();
    m_overlays->popupWindow(dialog->ScrollBox());
    // InitDelayed comes 250 ms later, as IShellDialog lays down, and the QPointer turns null if
    // the form is destroyed before then. LayoutChanged is set for 550 ms, to come after
    // InitDelayed.
    RunDelayed(
        form,
        [form] {
            if (auto *shown = dynamic_cast<IShellDialog *>(form.data()))
                shown->InitDelayed();
        },
        250);
    RunDelayed(
        this, [this] { LayoutChanged(); }, 550);
}

void TMainForm::GeneralSettingsMenuClick()
{
    m_kanzo->enterConfigMenu();
    openFeatureDialog(ShellDialog::Settings);
}

void TMainForm::StyleSettingsMenuClick()
{
    m_kanzo->enterConfigMenu();
    openFeatureDialog(ShellDialog::Style);
}

void TMainForm::ScenariosMenuClick()
{
    openFeatureDialog(ShellDialog::Scenarios);
}

void TMainForm::SchedulersMenuClick()
{
    openFeatureDialog(ShellDialog::Schedulers);
}

void TMainForm::AlertLogMenuClick()
{
    openFeatureDialog(ShellDialog::AlertLog);
}

void TMainForm::SimulationMenuClick()
{
    openFeatureDialog(ShellDialog::Simulation);
}

void TMainForm::SEMmenuClick()
{
    openFeatureDialog(ShellDialog::SEM);
}

void TMainForm::AboutActionExecute()
{
    showModalDialog(ModalDialog::About, false);
}

void TMainForm::FirmwareUpdateActionExecute()
{
    openFeatureDialog(ShellDialog::FirmwareUpdate);
}

void TMainForm::showModalDialog(ModalDialog which, bool pinAsked)
{
    if (!m_modals.value(which).available())
        return;
    HideWebsites();
    afterPinCheck(pinAsked, [this, which] {
        // form() changes the holder, so it is called on the stored entry: on the copy that value()
        // returns, the new dialog would be made but not remembered. It runs after the PIN check,
        // so a refused PIN makes no dialog.
        QDialog *dialog = m_modals[which].form();
        if (!dialog)
            return;
        HideWebsites(); // a PIN popup showed them again when it closed
        // The dialog object is kept and opened again later, so the connection serves one closing
        // only; lasting connections would add up and run the handler once more with each opening.
        connect(
            dialog, &QDialog::finished, this,
            [this] {
                SetFocus();
                ShowWebsites();
            },
            Qt::SingleShotConnection);
        dialog->open();
    });
}

void TMainForm::CleanScreenActionExecute()
{
    ShowCleanScreen();
}

void TMainForm::ShowCleanScreen()
{
    if (TCleanScreenForm *cleanScreen = m_cleanScreen.form())
        cleanScreen->ShowCleanScreen();
}

void TMainForm::ShowIntro()
{
    // Skipped once introdone is above 0, and also when there is no form or no hook to put it into
    // an overlay.
    if (m_kanzo->settingsValues().introdone > 0 || !m_intro.available() ||
        !dialogHooks().overlayWindow)
        return;
    TIntroForm *intro = m_intro.form();
    intro->FormShow();
    dialogHooks().overlayWindow(intro->ScrollBox(), false, true, true);
    // Shown once, whether or not the user pages through it. Kept once the window's first
    // picture is up: the save waits for the disk, which the picture need not.
    m_kanzo->setIntroductionShown(true);
    afterFirstPicture(*this, [this] { m_kanzo->saveSettings(); });
}

void TMainForm::KNXenableMenuClick()
{
    switchRemoteAccess(true);
}

void TMainForm::KNXdisableMenuClick()
{
    switchRemoteAccess(false);
}

void TMainForm::switchRemoteAccess(bool enable)
{
    if (m_kanzo->demoNumber() != 0)
        return;
    m_popups->loadingID = m_popups->showPopup(
        enable ? QStringLiteral("Enabling") : QStringLiteral("Disabling"), {}, {},
        QStringLiteral("OK"), {}, [this] { m_popups->defaultClosePopup(); }, {}, false);
    afterPopupDrawn([this, enable] {
        if (enable)
            m_kanzo->enableRemoteAccess();
        else
            m_kanzo->disableRemoteAccess();
    });
}

// A zero timer fires once control is back in the event loop, so the popup can be painted before
// then starts its work. With this as the context the call lapses if the window is destroyed.
void TMainForm::afterPopupDrawn(std::function<void()> then)
{
    QTimer::singleShot(0, this, [then = std::move(then)] {
        if (!baseState().applicationClosing)
            then();
    });
}

void TMainForm::ReloadProfileMenuClick()
{
    if (m_kanzo->demoNumber() == 0)
        LoadProfile();
}

void TMainForm::LoadProfile()
{
    afterShownDialogLeft([this] { reloadProfile(); });
}

void TMainForm::reloadProfile()
{
    baseState().profileReloadAsked = true;
    // Comes before the RunDelayed below, which it would otherwise cancel together with the calls
    // still waiting from before the reload.
    CancelAllDelayed();
    m_kanzo->cancelAllHTTPcalls();
    // The content is noted now, so that the close 50 ms later is meant for it and not for
    // something opened in between.
    QPointer<QWidget> shown = m_overlays->shownContent();
    RunDelayed(
        this, [this, shown] { m_overlays->closeOverlay(shown); }, overlayCloseDelayMs);
    m_popups->HideLoadingForm();
    m_popups->loadingID = m_popups->showPopup(
        loadingText, {}, {}, QStringLiteral("OK"), {}, [this] { m_popups->HideLoadingForm(); }, {},
        false);
    afterPopupDrawn([this] {
        m_kanzo->profiles().reloadConfigProxy(nullptr);
        m_kanzo->Reconnect();
    });
}

void TMainForm::GotoAccount(int index)
{
    GotoAccountEx1(index, false);
}

// A negative index starts the demo of that number, so -2 is demo 2; from 0 on it is an account.
// With keepLoading the layout, the next picture and the removal of the loading popup are left to
// the caller.
void TMainForm::GotoAccountEx1(int index, bool keepLoading)
{
    // The current account is skipped only while no demo runs: during a demo the same index is the
    // way back to it, as GeneralSettingsDone uses it.
    if (index == m_kanzo->currentAccountNr() && m_kanzo->demoNumber() == 0)
        return;
    CancelAllDelayed();
    m_kanzo->cancelAllHTTPcalls();
    if (index < 0) {
        const DemoDesign design = demoDesign(-index);
        setDesign(design.type, design.scheme, false, false);
        m_kanzo->startDemo(-index);
        m_menus->orvixMenuClick(m_kanzo->demoNumber());
        // A language without demo profiles is shown in English, as are the
        // program's own texts then.
        auto profile = builtinDemoProfile(m_kanzo->demoNumber(), m_kanzo->settingsValues().Lang);
        if (!profile)
            profile = builtinDemoProfile(m_kanzo->demoNumber(), QStringLiteral("en"));
        if (profile)
            m_kanzo->profiles().parseProfileXML(*profile);
        updateMenu();
        return;
    }
    // The demo ends even when index turns out to lie past the last account; demoEnds then decides
    // whether the current account's pages have to be brought back.
    const bool demoEnds = m_kanzo->endDemo();
    m_menus->orvixMenuClick(0);
    updateMenu();
    if (index >= m_kanzo->accountCount()) {
        // The demo's pages would now send to the account's gateway: they go.
        if (demoEnds)
            showCurrentAccount();
        return;
    }
    m_kanzo->switchAccount(index);
    // Reads the current account, so it has to follow switchAccount.
    applyAccountDesign();
    m_popups->HideLoadingForm();
    m_kanzo->Reconnect();
    m_popups->loadingID = m_popups->showPopup(loadingText, {}, {}, {}, {}, {}, {}, false);
    m_kanzo->setActive(true);
    m_images->Load();
    if (keepLoading)
        return;
    m_images->tryLoadNextImage();
    m_kanzo->loadLayout();
    m_popups->HideLoadingForm();
    SetFocus();
    if (TorvixLayout *tree = shellLayout())
        tree->resetVisEnToAppOpen();
    updateMenu();
}

void TMainForm::applyAccountDesign()
{
    if (const TorvixSettings *account = m_kanzo->currentAccount())
        setDesign(account->designType, account->designColorScheme, account->autoDarkMode, false);
}

void TMainForm::showCurrentAccount()
{
    applyAccountDesign();
    m_kanzo->loadLayout();
}

// Done handlers

void TMainForm::featureDialogDone(ShellDialog which, bool showWebsites)
{
    // The dialog's own click handler ends before its content leaves the overlay;
    // the close is for this dialog's content, whatever lies on top by then.
    auto *dialog = dynamic_cast<IShellDialog *>(m_dialogs.value(which).made());
    QPointer<QWidget> content = dialog ? dialog->ScrollBox() : nullptr;
    RunDelayed(
        this, [this, content] { m_overlays->closeOverlay(content); }, overlayCloseDelayMs);
    SetFocus();
    // Simulation and SEM pass false because their opening does not hide the web views, and the
    // settings because GeneralSettingsDone shows them itself at its end.
    if (showWebsites)
        ShowWebsites();
}

void TMainForm::ScenariosDone()
{
    featureDialogDone(ShellDialog::Scenarios, true);
}

void TMainForm::SchedulersDone()
{
    featureDialogDone(ShellDialog::Schedulers, true);
}

void TMainForm::StyleDone()
{
    featureDialogDone(ShellDialog::Style, true);
}

void TMainForm::AlertLogDone()
{
    featureDialogDone(ShellDialog::AlertLog, true);
}

void TMainForm::SimulationDone()
{
    featureDialogDone(ShellDialog::Simulation, false);
}

void TMainForm::SEMDone()
{
    featureDialogDone(ShellDialog::SEM, false);
}

void TMainForm::FirmwareUpdateDone()
{
    featureDialogDone(ShellDialog::FirmwareUpdate, true);
}

void TMainForm::GeneralSettingsDone(const SettingsDialogEnd &end)
{
    featureDialogDone(ShellDialog::Settings, false);
    m_kanzo->leaveConfigMenu();
    m_menus->InitLanguage();
    // Worked out before GotoAccountEx1 below can end the demo, because the answer depends on
    // whether one is running.
    const SettingsDoneStep step = settingsDoneStep(end, m_kanzo->demoNumber() != 0);
    if (step == SettingsDoneStep::LoadAccount) {
        // keepLoading is true, since this branch puts up its own popup and loads the layout
        // itself.
        if (m_kanzo->demoNumber() != 0)
            GotoAccountEx1(m_kanzo->currentAccountNr(), true);
        m_popups->HideLoadingForm();
        m_popups->loadingID = m_popups->showPopup(loadingText, {}, {}, {}, {}, {}, {}, false);
        // A negative accountToShow keeps the current account. The switch precedes saveSettings and
        // Reconnect, so both come after the choice.
        if (end.accountToShow >= 0)
            m_kanzo->switchAccount(end.accountToShow);
        m_kanzo->saveSettings();
        // Before the pages ask for anything: their requests go to the account shown.
        m_kanzo->Reconnect();
        m_images->Load();
        showCurrentAccount();
    } else {
        // The pages shown stay, and so does the account they belong to (it may have moved).
        if (end.accountToShow >= 0)
            m_kanzo->switchAccount(end.accountToShow);
        if (step == SettingsDoneStep::ShowDemoAgain)
            GotoAccountEx1(-m_kanzo->demoNumber(), false);
        m_kanzo->Reconnect();
        // The pictures whose answers were dropped while the dialog looked at other accounts.
        m_images->tryLoadNextImage();
    }
    // Left to the end in both cases, so that the web views come back after the accounts and pages
    // have changed.
    ShowWebsites();
}
