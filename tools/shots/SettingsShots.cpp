// Scenes of the account settings dialog: two accounts, the account check box, the PIN
// set-up and the PIN pad.

#include "ShotContext.h"

#include "core/Localisation.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "shell/AccountCheckPanel.h"
#include "shell/MainPopups.h"
#include "shell/PinKeypad.h"
#include "shell/PinSetupPanel.h"
#include "shell/TMainForm.h"
#include "shell/TPINPopupForm.h"
#include "shell/TsettingsForm.h"
#include "widgets/TScrollBoxFix.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Two accounts as a user would have them, the second with its profiles.
void makeAccounts(TKanzo &kanzo)
{
    // The scratch home keeps what an earlier design's run saved.
    while (kanzo.accountCount() > 1)
        kanzo.removeAccount(kanzo.accountCount() - 1);
    TorvixSettings &home = *kanzo.account(0);
    home.Accountname = QStringLiteral("Home");
    home.Username = QStringLiteral("anna");
    home.Password = QStringLiteral("secret-1");
    home.LocalHost = QStringLiteral("127.0.0.1");
    home.RemoteHost = QStringLiteral("home.example.net");
    home.RemotePort = 2200;
    home.SharedKey = QStringLiteral("k3y");
    home.profiles = {{3, QStringLiteral("House")}, {4, QStringLiteral("Guest")}};
    home.Profile = 3;
    auto holiday = std::make_unique<TorvixSettings>();
    holiday->Accountname = QStringLiteral("Holiday house");
    holiday->Username = QStringLiteral("anna");
    holiday->LocalHost = QStringLiteral("127.0.0.1");
    holiday->LocalPort = 2300;
    kanzo.addAccount(std::move(holiday));
}

TsettingsForm &openSettings(ShotContext &ctx)
{
    TMainForm &form = ctx.form();
    auto *dialog = dynamic_cast<TsettingsForm *>(form.featureDialog(ShellDialog::Settings));
    if (!dialog)
        throw ShotFailure{QStringLiteral("the main window has no settings dialog")};
    makeAccounts(*form.kanzo());
    ctx.applyDesign();
    form.GeneralSettingsMenuClick();
    ctx.settle(600);
    // Nothing answers on the pictures' accounts: the connection warning is not the subject.
    form.kanzo()->Disconnect();
    form.popups().defaultClosePopup();
    return *dialog;
}

} // namespace

ORVIX_SHOT_SCENE("settings",
                 "the account settings dialog with two accounts, the account check box, the "
                 "PIN set-up and the PIN pad")
{
    TsettingsForm &dialog = openSettings(ctx);
    ctx.save(QStringLiteral("settings"));

    // The language list opened with a tap, as it lies over the dialog on the screen (scrolled
    // to first where the dialog is higher than the window).
    dialog.scrollBox->ensureWidgetVisible(dialog.LangCB);
    ctx.settle(200);
    ctx.tap(*dialog.LangCB);
    ctx.settle(400);
    ctx.saveScreen(QStringLiteral("settings-language-list"));
    dialog.LangCB->hidePopup();
    dialog.scrollBox->ensureVisible(0, 0);
    ctx.settle(200);

    // The account without profiles, its profile list's placeholder after a change of language
    // in the open dialog (German, or English where the pictures are German).
    dialog.settingsLV->setCurrentRow(1);
    const QString language = currentLanguage();
    const QString other =
        language == QLatin1String("de") ? QStringLiteral("en") : QStringLiteral("de");
    dialog.LangCB->setCurrentIndex(dialog.LangCB->findData(other));
    dialog.scrollBox->ensureWidgetVisible(dialog.ProfilesLV);
    ctx.settle(300);
    ctx.save(QStringLiteral("settings-language-changed"));
    dialog.LangCB->setCurrentIndex(dialog.LangCB->findData(language));
    dialog.settingsLV->setCurrentRow(0);
    dialog.scrollBox->ensureVisible(0, 0);
    ctx.settle(200);

    // The box as a check leaves it when the gateway answered locally only.
    dialog.PopupPanel->start();
    dialog.PopupPanel->showResults(QStringLiteral("Check passed"), QStringLiteral("Check passed"),
                                   QStringLiteral("Failed"), true, false);
    ctx.settle(200);
    ctx.save(QStringLiteral("settings-check"));
    dialog.PopupPanel->hide();

    dialog.PINButtonClick();
    for (QChar key : QStringLiteral("4711"))
        dialog.pinSetup->keypad->press(key);
    ctx.settle(200);
    ctx.save(QStringLiteral("settings-pin-setup"));

    dialog.pinSetup->PINPopupOKButtonClick();
    for (QChar key : QStringLiteral("47"))
        dialog.pinSetup->pad()->keypad->press(key);
    ctx.settle(200);
    ctx.save(QStringLiteral("settings-pin-pad"));
    dialog.pinSetup->PINPopupCancelButtonClick();
    // The accounts are only for the pictures: nothing connects to them afterwards.
    for (const auto &account : ctx.form().kanzo()->settingsValues().settings)
        account->LocalHost = account->RemoteHost = QString();
    dialog.CancelButtonClick();
    ctx.settle(300);
}
