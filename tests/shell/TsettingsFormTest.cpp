// The account settings dialog in the real main window: accounts added, edited,
// moved and deleted with their cache files, refused edits, discovery, and the
// account check against the gateway test peer directly and through the relay.
#include "SettingsDialogFixture.h"
#include "core/GatewayCertificate.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/SettingsPin.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/AccountCheckPanel.h"
#include "shell/MainPopups.h"
#include "shell/PinSetupPanel.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "support/GatewayPeers.h"
#include "support/HomeScope.h"
#include "support/ServicePeer.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/oDesign.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace orvixtest;

namespace {

// Adds nothing of its own: the base fixture brings the main window (form), the dialog, the gateway
// peer (secure) and the helpers such as startWith, openDialog, select, type and answer. The tests
// start the window on given accounts first, then open the dialog, then act on its widgets.
class TsettingsFormTest : public SettingsDialogTest
{
};

// Follows three accounts through rename, move and delete. Names, cache files and shown values are
// all kept under the account's number, so each step checks that all three were renumbered
// together; one left behind would give an account another's pages.
TEST_F(TsettingsFormTest, AccountsAreAddedEditedMovedAndDeletedWithTheirCacheFiles)
{
    startWith({"Home", "Barn", "Cabin"});
    // Each cache file's content names its first owner, so a later cacheOf(n) tells whose file now
    // lies under number n.
    writeCache(0, "home");
    writeCache(1, "barn");
    writeCache(2, "cabin");
    // The values each account's pages showed last, for its next offline start.
    for (int account : {0, 1, 2})
        SetStatusInt(QStringLiteral("%1.1/0/1.I1").arg(account), 10 + account);
    // Reads the values back by account number. They start as 10, 11 and 12, so the order of the
    // list shows which account's value now lies under which number.
    const auto shownValues = [] {
        QList<int> values;
        for (int account : {0, 1, 2})
            values << GetStatusInt(QStringLiteral("%1.1/0/1.I1").arg(account));
        return values;
    };
    openDialog();
    EXPECT_EQ(rows(), (QStringList{"Home", "Barn", "Cabin"}));
    EXPECT_FALSE(dialog->UpButton->isEnabled()) << "the first account cannot move up";

    select(2);
    EXPECT_EQ(form->kanzo()->currentAccountNr(), 2) << "the current account follows the selection";
    EXPECT_FALSE(dialog->DownButton->isEnabled()) << "the last account cannot move down";
    // Typing marks the dialog as changed but leaves the account alone; Apply copies the name to
    // the account, clears the mark and starts the account check.
    type(dialog->AccountNameEdit, "Cottage");
    EXPECT_TRUE(dialog->changed());
    dialog->ApplyButtonClick();
    EXPECT_FALSE(dialog->changed());
    EXPECT_EQ(form->kanzo()->account(2)->Accountname, "Cottage");
    // The check started by Apply must be over before the accounts are moved, and its result labels
    // are final only then.
    ASSERT_TRUE(waitUntil([&] { return !dialog->checkRound().lines().busy; }))
        << "both checks end: there are no hosts";
    EXPECT_EQ(dialog->PopupPanel->Label16->text(), "Failed");

    // Cottage was at 2 and changes places with Barn at 1. Its cache keeps the content "cabin",
    // since the rename changed the account's name and not its pages.
    dialog->UpButton->click();
    EXPECT_EQ(rows(), (QStringList{"Home", "Cottage", "Barn"}));
    EXPECT_EQ(dialog->settingsLV->currentRow(), 1) << "the moved account stays shown";
    EXPECT_EQ(cacheOf(1), "cabin");
    EXPECT_EQ(cacheOf(2), "barn");
    EXPECT_EQ(shownValues(), (QList<int>{10, 12, 11})) << "the values move with their accounts";

    select(0);
    // The minus button deletes nothing by itself: it asks, and only the yes of the second try
    // removes the account.
    dialog->MinButton->click();
    answer(false);
    EXPECT_EQ(rows().size(), 3) << "kept on no";
    dialog->MinButton->click();
    answer(true);
    EXPECT_EQ(rows(), (QStringList{"Cottage", "Barn"}));
    // Both accounts behind the deleted one come down by one: cabin from 1 to 0, barn from 2 to 1.
    // Number 2 then has no account, so its file must go, or an account added later would start
    // with Barn's pages.
    EXPECT_EQ(cacheOf(0), "cabin");
    EXPECT_EQ(cacheOf(1), "barn");
    EXPECT_FALSE(QFile::exists(cacheFile(2))) << "the old last number's files go";
    // 10 went with Home, 12 and 11 came down by one, and the last number reads 0 because no value
    // is left there.
    EXPECT_EQ(shownValues(), (QList<int>{12, 11, 0})) << "the deleted account's values go";

    dialog->PlusButton->click();
    EXPECT_EQ(rows(), (QStringList{"Cottage", "Barn", "New account"}));
    EXPECT_EQ(dialog->settingsLV->currentRow(), 2);
    // Adding an account changes the list at once, so the dialog reports that there is something to
    // save before any field is edited.
    EXPECT_TRUE(dialog->NeedToReloadLayoutAndSaveSettings());

    // OK keeps the selected new account as the current one and writes the list in its shown order,
    // so the moves and the deletion show up in the file.
    dialog->OK->click();
    EXPECT_EQ(form->kanzo()->currentAccountNr(), 2);
    KanzoSettingsValues stored = storedSettings();
    ASSERT_EQ(stored.settings.size(), 3u);
    EXPECT_EQ(stored.settings[0]->Accountname, "Cottage");
    EXPECT_EQ(stored.settings[1]->Accountname, "Barn");
    EXPECT_TRUE(waitUntil([&] { return form->overlays().shownContent() == nullptr; }));
}

// The list is never left empty by this deletion: a fresh account takes number 0. The old cache
// file still has to go, or the fresh account would show Home's pages.
TEST_F(TsettingsFormTest, DeletingTheOnlyAccountLeavesANewOne)
{
    startWith({"Home"});
    writeCache(0, "home");
    openDialog();
    dialog->MinButton->click();
    answer(true);
    EXPECT_EQ(rows(), QStringList{"New account"});
    EXPECT_FALSE(QFile::exists(cacheFile(0)));
}

// Deletes an account while a request made on it still waits for its connection. The request and
// the connection have to outlive the account's place in the list.
TEST_F(TsettingsFormTest, DeletingTheCurrentAccountLeavesItsQueuedRequestsWhole)
{
    // The first account reaches the test gateway and is the one deleted; Barn stays, so the list
    // has an account left and no new one is made.
    KanzoSettingsValues values;
    values.settings.push_back(peerAccount(secure));
    values.settings.back()->Password = goodPassword;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    values.settings.back()->Accountname = QStringLiteral("Barn");
    startWith(values);
    TKanzo &kanzo = *form->kanzo();
    kanzo.Reconnect();
    kanzo.setValueForGroup("1/3/7", "5.001", "50", nullptr); // held while the route connects
    openDialog();
    select(0);
    dialog->MinButton->click();
    answer(true);
    EXPECT_EQ(rows(), QStringList{"Barn"});
    // The connection still works on the removed account: its requests reach its gateway.
    kanzo.profiles().getProfiles(nullptr);
    // The first line proves that the request queued before the deletion went out whole, with the
    // same group, type and value that were passed in; the second that a request made after the
    // deletion still works.
    EXPECT_TRUE(waitUntil(
        [&] {
            return secure.sawLine("REQUEST /iphone/send md5=cafe|group=1/3/7|eis=5.001|value=50") &&
                   secure.sawLine("REQUEST /iphone/proxygeturl");
        },
        networkMs));
}

// Apply checks the fields before it takes them. A refusal leaves the account as it was and the
// edits in the fields, and OK afterwards saves the account without them.
TEST_F(TsettingsFormTest, ARefusedEditIsNeverSaved)
{
    startWith({"Home", "Barn"});
    openDialog();
    // Five characters are refused; the six typed below pass this check, so the next refusal is
    // about another field.
    type(dialog->PasswordEdit, "12345");
    dialog->ApplyButtonClick();
    EXPECT_EQ(popupText(), "Password too short.");
    form->popups().defaultClosePopup();
    EXPECT_EQ(form->kanzo()->account(0)->Password, goodPassword);
    EXPECT_TRUE(dialog->changed()) << "the edit stays to be mended";

    type(dialog->PasswordEdit, "123456");
    // The password is now long enough, but the account has no remote host, which OCS needs. One
    // refused field holds back the whole Apply, so the good password is not taken either.
    dialog->OCSCB->setChecked(true);
    dialog->ApplyButtonClick();
    EXPECT_EQ(popupText(), Translate("For OCS the remote host needs to be set."));
    form->popups().defaultClosePopup();
    EXPECT_FALSE(form->kanzo()->account(0)->useOCS);

    // Another account asks first; no keeps this one shown with its edits.
    select(1);
    answer(false);
    EXPECT_EQ(dialog->settingsLV->currentRow(), 0);
    EXPECT_EQ(dialog->PasswordEdit->text(), "123456");

    // OK saves the accounts as last applied. The fields still hold 123456 and the OCS tick, and
    // neither may reach the file.
    dialog->OK->click();
    KanzoSettingsValues stored = storedSettings();
    EXPECT_EQ(stored.settings[0]->Password, goodPassword);
    EXPECT_FALSE(stored.settings[0]->useOCS);
}

TEST_F(TsettingsFormTest, OkTakesTheOptionsAndCancelTheFormerAccount)
{
    startWith({"Home", "Barn"});
    openDialog();
    EXPECT_TRUE(baseState().pauseReconnect) << "no reconnect while the dialog is open";
    // Selecting an account makes it the current one right away, so Cancel has to undo that, not
    // just close the dialog.
    select(1);
    dialog->CancelButtonClick();
    EXPECT_EQ(form->kanzo()->currentAccountNr(), 0) << "Cancel puts the former account back";
    EXPECT_FALSE(baseState().pauseReconnect);

    openDialog();
    // The flag is set first so that the 0 expected below is a real change.
    form->kanzo()->setIntroductionShown(true);
    // The name "intro" works as a command: when editing ends, the field is emptied and the
    // introduction flag is cleared. The flag is already in the file before OK is pressed.
    type(dialog->AccountNameEdit, "intro");
    dialog->AccountNameEdit->editingFinished();
    EXPECT_TRUE(dialog->AccountNameEdit->text().isEmpty());
    EXPECT_EQ(form->kanzo()->settingsValues().introdone, 0) << "the introduction shows again";
    EXPECT_EQ(storedSettings().introdone, 0);

    // The device name and the full-screen buttons belong to the program and not to an account, so
    // OK takes them without an Apply.
    dialog->DeviceNameEdit->setText("Kitchen tablet");
    dialog->FSButtonsCB->setChecked(true);
    dialog->OK->click();
    EXPECT_EQ(form->kanzo()->settingsValues().DeviceName, "Kitchen tablet");
    EXPECT_TRUE(form->kanzo()->settingsValues().DeviceNameChanged);
    const KanzoSettingsValues stored = storedSettings();
    EXPECT_EQ(stored.DeviceName, "Kitchen tablet");
    EXPECT_TRUE(stored.FSButtons);
    EXPECT_EQ(stored.settings[0]->Accountname, "Home") << "the unapplied name edit is dropped";
}

// Looking at the accounts in the dialog changes none of them: the values each account's pages
// showed last stay for its next start, when its gateway may be out of reach.
TEST_F(TsettingsFormTest, LookingAtTheAccountsKeepsTheirCachedValues)
{
    startWithShownValues();
    openDialog();
    // Selecting changes the current account, there and back. The number before the dot in a status
    // key is the account's, so one value of each account is checked.
    select(1);
    select(0);
    dialog->CancelButtonClick();
    EXPECT_EQ(GetStatusString(QStringLiteral("0.2/0/1.F1")), "21.5");
    EXPECT_EQ(GetStatusString(QStringLiteral("1.1/1/2.I1")), "1");

    // A new name, password or key still reaches the same gateway.
    openDialog();
    // Both edits pass the checks and are applied, yet the cached value must stay, because the
    // hosts are untouched.
    type(dialog->AccountNameEdit, "Cottage");
    type(dialog->PasswordEdit, "secret2");
    dialog->ApplyButtonClick();
    EXPECT_EQ(form->kanzo()->account(0)->Accountname, "Cottage");
    EXPECT_EQ(GetStatusString(QStringLiteral("0.2/0/1.F1")), "21.5");
    dialog->CancelButtonClick();

    // Choosing another profile and letting it go with OK's question changes nothing either.
    openDialog();
    dialog->ProfilesLV->setCurrentRow(0);
    // With another profile chosen OK asks before it takes it. After a no the account keeps profile
    // 4 and its values.
    dialog->OK->click();
    answer(false);
    EXPECT_EQ(form->kanzo()->account(0)->Profile, 4);
    EXPECT_EQ(GetStatusString(QStringLiteral("0.2/0/1.F1")), "21.5");
}

// Whatever is changed in the dialog and not applied, Cancel leaves as it was: the values the
// accounts' pages showed last, the accounts' profiles, the language, the current account,
// the settings file and the cached pages.
TEST_F(TsettingsFormTest, CancelLeavesEverythingAsItWas)
{
    startWithShownValues();
    writeCache(0, "home");
    writeCache(1, "barn");
    // Puts all that Cancel must preserve into one text, a fact to a line, so that a failed
    // comparison shows which fact differs. The settings file goes in as hex because its bytes need
    // not be text, and a translated word shows which language is really loaded, beside the two
    // that name it.
    const auto state = [this] {
        QStringList facts;
        for (const StatusStore::Entry &entry : statusStore().entries())
            facts << entry.key + QLatin1Char('=') + entry.value;
        for (const auto &account : form->kanzo()->settingsValues().settings)
            facts << account->Accountname + QStringLiteral(" profile %1").arg(account->Profile);
        facts << QStringLiteral("account %1").arg(form->kanzo()->currentAccountNr())
              << QStringLiteral("language ") + form->kanzo()->settingsValues().Lang + "/" +
                     currentLanguage() + "/" + Translate(QStringLiteral("Cancel"))
              << QString::fromLatin1(fileBytes(GetAppDataFolder() + settingsFileName).toHex())
              << QString::fromLatin1(cacheOf(0) + "/" + cacheOf(1));
        return facts.join(QLatin1Char('\n')).toStdString();
    };
    const std::string before = state();
    // The changes are kept as functions because the dialog has to be open when they run; the loop
    // calls each one between opening and Cancel.
    const struct
    {
        const char *name;
        std::function<void()> change;
    } changes[] = {
        {"another profile", [&] { dialog->ProfilesLV->setCurrentRow(0); }},
        {"another account's profile",
         [&] {
             select(1);
             dialog->ProfilesLV->setCurrentRow(0);
         }},
        {"another language",
         [&] { dialog->LangCB->setCurrentIndex(dialog->LangCB->findData("de")); }},
        {"edits not applied",
         [&] {
             type(dialog->UsernameEdit, "someone");
             type(dialog->IPEdit, "127.0.0.1:2299");
             dialog->FSButtonsCB->setChecked(true);
             dialog->DeviceNameEdit->setText("Hall");
         }},
    };
    // The state is compared with the one taken before the first case, so a change that survives
    // its Cancel also fails the cases after it. The trace names the case.
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        openDialog();
        change.change();
        dialog->CancelButtonClick();
        EXPECT_EQ(state(), before);
    }
}

// Quitting with the dialog open saves the settings as the user last confirmed them: not the
// account looked at nor the language tried in the dialog.
TEST_F(TsettingsFormTest, QuittingWithTheDialogOpenSavesNoUnappliedChoice)
{
    startWithShownValues();
    openDialog();
    select(1);
    // The dialog switches the language as soon as it is chosen. The assertion makes sure of that,
    // as otherwise the saved "en" would prove nothing.
    dialog->LangCB->setCurrentIndex(dialog->LangCB->findData("de"));
    ASSERT_EQ(currentLanguage(), "de");
    // Closes the main window with neither OK nor Cancel pressed, so saving on exit has to leave
    // out the tried language and the selected account 1.
    form->close();
    const KanzoSettingsValues stored = storedSettings();
    EXPECT_EQ(stored.accountnr, 0);
    EXPECT_EQ(stored.Lang, "en");
}

TEST_F(TsettingsFormTest, OnlyTheSettingsPinOpensTheDialog)
{
    KanzoSettingsValues values;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    // The settings hold a hash of the PIN and not its digits, so the prompt has to hash what is
    // typed to compare it.
    values.SetupPIN = HashSettingsPin(QStringLiteral("2580"));
    startWith(values);
    // The menu click returns only after the prompt is answered, so the answer is queued beforehand
    // and runs in the prompt's own event loop. The lambda keeps a copy of the PIN, and the form as
    // context drops the call if the form goes first.
    const auto enterPin = [this](const QString &pin) {
        // The PIN prompt waits for its answer: it is typed once the prompt shows.
        QTimer::singleShot(0, form.get(), [this, pin] {
            ASSERT_TRUE(waitUntil([&] { return form->popups().layer()->pinField()->isVisible(); }));
            EXPECT_TRUE(form->popups().layer()->pinField()->text().isEmpty())
                << "the prompt never shows the PIN";
            form->popups().layer()->pinField()->setText(pin);
            form->popups().layer()->button2()->click();
        });
        form->GeneralSettingsMenuClick();
        EXPECT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }));
    };
    // Differs from the right PIN in the last digit only. The prompt closes, but no dialog comes up
    // behind it.
    enterPin(QStringLiteral("2581"));
    EXPECT_EQ(form->overlays().shownContent(), nullptr);
    enterPin(QStringLiteral("2580"));
    EXPECT_EQ(form->overlays().shownContent(), dialog->ScrollBox());
    dialog->PINButtonClick();
    EXPECT_TRUE(dialog->pinSetup->PINEdit->text().isEmpty()) << "nor does the PIN set-up";
}

TEST_F(TsettingsFormTest, DiscoveryFillsOnlyANewAccount)
{
    startWith({"Home"});
    baseState().foundGateway = FoundGateway{"Attic", "127.0.0.1", 2250};
    openDialog();
    EXPECT_TRUE(dialog->IPEdit->text().isEmpty()) << "an existing account is left alone";
    EXPECT_FALSE(dialog->changed());
    dialog->PlusButton->click();
    EXPECT_EQ(dialog->IPEdit->text(), "127.0.0.1:2250");
    EXPECT_EQ(dialog->IPExternEdit->text(), "Attic:2250");
    // The found address went to the new account's fields alone; Home, at number 0, still has no
    // local host.
    EXPECT_TRUE(form->kanzo()->account(0)->LocalHost.isEmpty());
}

TEST_F(TsettingsFormTest, ACheckedAccountOfANewUserLoadsItsProfiles)
{
    startWith({"Home"});
    // Set in the account itself before the dialog opens, so that the "u" typed below counts as a
    // change of user.
    form->kanzo()->account(0)->Username = "someone else";
    openDialog();
    // Both routes lead to the same test gateway, so the local and the remote check can both
    // succeed without a relay.
    const QString host = QStringLiteral("127.0.0.1:%1").arg(secure.port());
    type(dialog->UsernameEdit, "u");
    type(dialog->IPEdit, host);
    type(dialog->IPExternEdit, host);
    dialog->ApplyButtonClick();
    EXPECT_TRUE(dialog->PopupPanel->isVisible());
    // A new user's certificate pin goes: a route rejected before the code was confirmed asks
    // for the validation code; one rejected after the confirmed code pinned the gateway's
    // certificate retries with the pin without asking. Which comes first is the threads' race.
    const int code =
        certificateId(gatewayHex, OrvixConfig::get().certIdWeights, OrvixConfig::get().certIdMask);
    int prompts = 0;
    // The condition also acts: whenever a PIN prompt is up it types the code and confirms, then
    // reports whether the round is over. Without these answers the check would wait at the prompt.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (form->popups().isShowing() && form->popups().layer()->pinField()->isVisible()) {
                form->popups().layer()->pinField()->setText(QString::number(code));
                form->popups().layer()->button2()->click();
                ++prompts;
            }
            return !dialog->checkRound().lines().busy;
        },
        networkMs));
    EXPECT_GE(prompts, 1) << "the first rejection asks";
    EXPECT_LE(prompts, 2) << "each route asks at most once";
    EXPECT_EQ(form->kanzo()->account(0)->appcert(), gatewayHex)
        << "the confirmed gateway is pinned";
    EXPECT_EQ(dialog->checkRound().local(), AccountCheckRound::succeeded);
    EXPECT_EQ(dialog->checkRound().remote(), AccountCheckRound::succeeded);
    EXPECT_EQ(dialog->PopupPanel->Label15->text(), "OK");
    EXPECT_EQ(dialog->PopupPanel->Label17->text(), "OK");
    EXPECT_EQ(dialog->PopupPanel->Button2->text(), "OK");
    EXPECT_TRUE(secure.waitForLine(QStringLiteral("REQUEST /iphone/serialget")));

    // The round ends 2 s after the first success; the new user's profiles come.
    ASSERT_TRUE(waitUntil([&] { return dialog->ProfilesLV->isEnabled(); }, networkMs));
    EXPECT_FALSE(dialog->PopupPanel->isVisible());
    EXPECT_EQ(dialog->ProfilesLV->item(0)->text(), "House");
    EXPECT_EQ(dialog->ProfilesLV->count(), 2);
    EXPECT_TRUE(dialog->profileChanged()) << "no profile was chosen yet";
}

// The certificate is pinned beforehand so that no validation prompt gets in the way, and the
// password is long enough to pass the dialog's own check. The refusal therefore comes from the
// gateway.
TEST_F(TsettingsFormTest, WrongCredentialsFailOnBothRoutes)
{
    startWith({"Home"});
    form->kanzo()->account(0)->setAppcert(gatewayHex);
    openDialog();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(secure.port());
    type(dialog->PasswordEdit, "wrong-one");
    type(dialog->IPEdit, host);
    type(dialog->IPExternEdit, host);
    dialog->ApplyButtonClick();
    ASSERT_TRUE(waitUntil([&] { return !dialog->checkRound().lines().busy; }, networkMs));
    // Reaching the gateway and being let in are shown apart: Label16 reads "Failed" in the first
    // test, which has no hosts, but "OK" here, where only the login fails.
    EXPECT_EQ(dialog->PopupPanel->Label15->text(), "Failed");
    EXPECT_EQ(dialog->PopupPanel->Label16->text(), "OK") << "the gateway was reached";
    EXPECT_EQ(dialog->PopupPanel->Label17->text(), "OK");
    EXPECT_TRUE(waitUntil([&] { return !dialog->PopupPanel->isVisible(); }));
}

TEST_F(TsettingsFormTest, ARelayReadyForTheDeviceIsSwitchedOnAndCheckedThrough)
{
    // The same token goes into the relay's expected hash and into the service's reply; with two
    // different ones the relay would not know the connection.
    const QString token = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    ServicePeer service;
    ASSERT_TRUE(service.start()) << service.errorText().toStdString();
    startWith({"Home"});
    form->kanzo()->account(0)->setAppcert(gatewayHex);
    PeerProcess relay;
    // The relay is started before the service's reply is written, because its port is part of that
    // reply.
    ASSERT_TRUE(relay.start(
        QStringLiteral("relay_peer.py"),
        {QStringLiteral("--gateway-port"), QString::number(secure.port()), QStringLiteral("--hash"),
         relayConnectionHash(OrvixConfig::get().relayHashFrame, 0, token),
         QStringLiteral("--devid"), QStringLiteral("7"), QStringLiteral("--clientid"),
         QString::number(form->kanzo()->account(0)->cliID)}));
    QJsonObject control;
    control[QStringLiteral("tokenReply")] =
        QString(token + QStringLiteral(" 1700000000 7 127.0.0.1 ") + QString::number(relay.port()));
    control[QStringLiteral("body")] = QStringLiteral("SU SD 1 2004000");
    service.control(control);
    openDialog();
    type(dialog->IPEdit, QStringLiteral("127.0.0.1:%1").arg(secure.port()));
    type(dialog->IPExternEdit, QStringLiteral("127.0.0.1")); // nothing answers there directly
    dialog->ApplyButtonClick();
    ASSERT_TRUE(waitUntil([&] { return dialog->ocsInfo().ocsinfodone; }, networkMs));
    EXPECT_TRUE(dialog->ocsInfo().ocsinfosuccess);
    ASSERT_TRUE(waitUntil([&] { return !dialog->checkRound().lines().busy; }, networkMs));
    // The first round tries the remote host directly, so it fails even though the service has
    // already reported success.
    EXPECT_EQ(dialog->checkRound().remote(), AccountCheckRound::failed);

    // After the round the relay flag goes on and a new round checks through the relay.
    ASSERT_TRUE(waitUntil([&] { return dialog->OCSCB->isChecked(); }, networkMs));
    EXPECT_TRUE(form->kanzo()->account(0)->useOCS);
    ASSERT_TRUE(waitUntil(
        [&] { return dialog->checkRound().remote() == AccountCheckRound::succeeded; }, networkMs))
        << relay.linesWith(QString()).join(QLatin1Char('|')).toStdString()
        << " service: " << service.requests().size();
    // The success has to come through the relay: a JOINED line shows that the connection went
    // there, and no BADBLOCK that its data was accepted.
    EXPECT_TRUE(relay.sawLine(QStringLiteral("JOINED")));
    EXPECT_FALSE(relay.sawLine(QStringLiteral("BADBLOCK")));
}

} // namespace

// The language list opened at the foot of a small window stays inside the window and scrolls
// to every language, in both designs.
TEST_F(TsettingsFormTest, TheOpenLanguageListStaysInsideItsWindowAndScrolls)
{
    startWith({"Alpha"});
    for (int design : {1, 0}) {
        SCOPED_TRACE(design);
        setDesign(design, 4, false);
        form->resize(400, 480);
        openDialog();
        // In a window 480 high the language box may lie below the visible part; it must be
        // scrolled into view for the click to open its list.
        dialog->scrollBox->ensureWidgetVisible(dialog->LangCB);
        QTest::mouseClick(dialog->LangCB, Qt::LeftButton);
        QAbstractItemView *view = dialog->LangCB->view();
        ASSERT_TRUE(waitUntil([&] { return view->window()->isVisible(); }));
        // The open list is a window of its own with a position in screen coordinates, so the
        // form's rectangle is mapped to the screen before the two are compared.
        const QRect window(form->mapToGlobal(QPoint(0, 0)), form->size());
        EXPECT_TRUE(window.contains(view->window()->geometry()))
            << "list " << view->window()->geometry().y() << "+"
            << view->window()->geometry().height() << " in a window to " << window.bottom();
        // Scrolling to the last row must bring its lower edge inside the viewport. A list merely
        // cut off at the window's edge would pass the check above and fail here.
        const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
        view->scrollTo(last);
        EXPECT_LE(view->visualRect(last).bottom(), view->viewport()->rect().bottom())
            << "the last language can be scrolled to";
        // The list is closed before the dialog, so that the second design starts with neither
        // open.
        dialog->LangCB->hidePopup();
        dialog->CancelButton->click();
    }
}
