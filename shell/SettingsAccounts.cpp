// The settings dialog's account list (moving, adding and deleting accounts with
// their cached files) and the profile list of the shown account.
#include "shell/TsettingsForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "gateway/TKanzo.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"

#include <QListWidget>
#include <QPushButton>

// Runs the dialog's actions on accounts and profiles, several of them through
// afterUnappliedQuestion, which goes on at once when nothing is unapplied and otherwise only after
// a yes. The answer arrives in a callback, so an action checks the account or row when it runs,
// not just at the click. Moving, adding and removing an account each end with Init, selectRow and
// showAccount to bring the dialog in line with the list. m_addedAccounts remembers accounts not
// yet applied, so that dropAddedAccounts can take them out again.
void TsettingsForm::afterUnappliedQuestion(const QString &question, std::function<void()> next)
{
    if (!m_changed) {
        next();
        return;
    }
    m_questions.askWarning(this, question, [next](bool yes) {
        if (yes)
            next();
    });
}

void TsettingsForm::UpButtonClick()
{
    afterUnappliedQuestion(unappliedEditsQuestion, [this] {
        if (m_prevIndex > 0)
            moveAccount(m_prevIndex, m_prevIndex - 1);
    });
}

void TsettingsForm::DownButtonClick()
{
    afterUnappliedQuestion(unappliedEditsQuestion, [this] {
        // With three accounts, rows 0 and 1 can move down and row 2 stays.
        if (m_prevIndex < m_kanzo.accountCount() - 1)
            moveAccount(m_prevIndex, m_prevIndex + 1);
    });
}

void TsettingsForm::moveAccount(int from, int to)
{
    m_kanzo.exchangeAccounts(from, to);
    Init();
    // The selection follows the moved account to its new row.
    selectRow(to);
    showAccount(to);
}

void TsettingsForm::PlusButtonClick()
{
    afterUnappliedQuestion(unappliedEditsQuestion, [this] {
        appendNewAccount();
        Init();
        // Read after the addition, so it is the new account's row.
        const int last = m_kanzo.accountCount() - 1;
        selectRow(last);
        showAccount(last);
        m_accountsAdded = true;
    });
}

// Remembers the account by pointer, since its index changes when accounts are moved or removed.
// newAccount gets null when no gateway was found.
void TsettingsForm::appendNewAccount()
{
    const std::optional<FoundGateway> &found = baseState().foundGateway;
    m_addedAccounts.append(m_kanzo.addAccount(newAccount(found ? &*found : nullptr)));
}

void TsettingsForm::dropAddedAccounts()
{
    // An account added here and never applied is not one of the user's accounts yet: leaving
    // without OK leaves the stored accounts as they were.
    for (const TorvixSettings *added : std::as_const(m_addedAccounts)) {
        // Looked up anew for each account, because every removal shifts the later indexes. A
        // negative index means it is already gone, and the count test keeps one account in the
        // list.
        const int index = m_kanzo.indexOfAccount(added);
        if (index >= 0 && m_kanzo.accountCount() > 1)
            m_kanzo.removeAccount(index);
    }
    m_addedAccounts.clear();
    m_accountsAdded = false;
}

int TsettingsForm::accountAtOpen() const
{
    // The weak pointer yields null once that account has been deleted. The fallback is the current
    // account, limited to the last row: number 4 with three accounts gives 2.
    const int index = m_kanzo.indexOfAccount(m_accountAtOpen.lock().get());
    return index >= 0 ? index : qMin(m_kanzo.currentAccountNr(), m_kanzo.accountCount() - 1);
}

void TsettingsForm::MinButtonClick()
{
    if (m_kanzo.accountCount() == 0)
        return;
    // Fixed before the question, so the answer applies to the account shown at the click. The
    // count is tested again afterwards, as the list may have become shorter meanwhile.
    const int index = m_prevIndex;
    m_questions.askWarning(this, QStringLiteral("Are you sure you want to remove this account?"),
                           [this, index](bool yes) {
                               if (yes && index < m_kanzo.accountCount())
                                   removeAccount(index);
                           });
}

void TsettingsForm::removeAccount(int index)
{
    // Must precede the removal; afterwards the index would name another account or none.
    m_addedAccounts.removeAll(m_kanzo.account(index));
    m_kanzo.removeAccount(index);
    // Deleting the last account puts a new one in its place, so there is a row 0 to show below.
    if (m_kanzo.accountCount() == 0)
        appendNewAccount();
    Init();
    selectRow(0);
    showAccount(0);
    m_accountsRemoved = true;
}

void TsettingsForm::fillProfiles(const TorvixSettings &account)
{
    // Clearing, filling and selecting emit the list's signals; the flag marks them as not coming
    // from the user.
    m_lvupdating = true;
    ProfilesLV->clear();
    if (account.profiles.isEmpty()) {
        const QString placeholder = QStringLiteral("Please refresh the profile list");
        auto *item = new QListWidgetItem(Translate(placeholder));
        item->setData(translationKeyRole, placeholder); // translated again with the language
        ProfilesLV->addItem(item);
        // LoadButtonClick tests for the enabled list, so this line cannot be loaded as a profile.
        ProfilesLV->setEnabled(false);
    } else {
        for (const TorvixProfileItem &profile : account.profiles)
            ProfilesLV->addItem(profile.Name);
        ProfilesLV->setCurrentRow(profileRow(account.profiles, account.Profile));
        ProfilesLV->setEnabled(true);
    }
    m_lvupdating = false;
}

void TsettingsForm::RefreshProfilesButtonClick()
{
    // Shared by both paths below. Requests are directed to the shown account before the profiles
    // are asked for, and ProfilesLoaded takes the loading popup down again.
    const auto refresh = [this] {
        if (!shownAccount())
            return;
        m_kanzo.ResetWarnings();
        m_kanzo.directRequestsTo(m_prevIndex);
        m_kanzo.profiles().getProfiles(this);
        m_main.popups().ShowLoadingWithText(
            Translate(QStringLiteral("Loading profiles, one moment please")) +
            QStringLiteral(" . . ."));
    };
    if (!m_changed) {
        refresh();
        return;
    }
    m_questions.askWarning(this,
                           QStringLiteral("Settings have changed, do you want to save these "
                                          "changes?"),
                           [this, refresh](bool yes) {
                               if (yes)
                                   ApplyButtonClick();
                               // Runs after a no as well: the answer decides only about saving.
                               // That is why afterUnappliedQuestion, which stops at a no, is not
                               // used here.
                               refresh();
                           });
}

void TsettingsForm::ProfilesLoaded(const QString &text)
{
    // Comes before the account test, so the popup goes away even if no account is shown any more.
    m_main.popups().HideLoadingForm();
    TorvixSettings *account = shownAccount();
    if (!account)
        return;
    const ProfileList list = parseProfileList(text);
    for (const QString &line : list.skipped)
        Log(QStringLiteral("Settings: profile line not read: ") + line.left(80));
    account->profiles = list.profiles;
    showAccount(m_prevIndex);
    // Without a chosen profile the first one is as good as chosen: OK offers to load it.
    if (account->Profile <= 0 && !account->profiles.isEmpty())
        m_profilechanged = true;
}

void TsettingsForm::LoadButtonClick()
{
    TorvixSettings *account = shownAccount();
    const int row = ProfilesLV->currentRow();
    // A disabled list holds only the placeholder, and no selection gives row -1.
    if (!account || !ProfilesLV->isEnabled() || row < 0 || row >= account->profiles.size())
        return;
    afterUnappliedQuestion(unappliedEditsQuestion, [this, row] {
        // Fetched again instead of captured: while the question was open the account may have gone
        // or its profiles changed, so the row is tested again too.
        TorvixSettings *account = shownAccount();
        if (!account || row >= account->profiles.size())
            return;
        m_profilechanged = false;
        // Stores the profile's Id, not its row, so the choice survives a list in another order;
        // fillProfiles finds the row again.
        account->Profile = account->profiles.at(row).Id;
        account->preferedDesign = -1;
        storeWindowOptions();
        m_kanzo.ResetWarnings();
        m_kanzo.directRequestsTo(m_prevIndex);
        // The choice is saved before the options are finished and the profile is reloaded.
        m_kanzo.saveSettings();
        finishOptions(true);
        m_main.reloadProfile();
    });
}
