// The settings dialog's account list (moving, adding and deleting accounts with
// their cached files) and the profile list of the shown account.
#include "shell/TsettingsForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"
#include "core/TorvixConnector.h"
#include "gateway/TKanzo.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"

#include <QListWidget>
#include <QPushButton>
#include <utility>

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
    afterUnappliedQuestion(
        unappliedEditsQuestion,
        [this] {
            if (m_prevIndex > 0)
                moveAccount(m_prevIndex, m_prevIndex - 1);
        });
}

void TsettingsForm::DownButtonClick()
{
    afterUnappliedQuestion(
        unappliedEditsQuestion,
        [this] {
            if (m_prevIndex < int(m_kanzo.settings.size()) - 1)
                moveAccount(m_prevIndex, m_prevIndex + 1);
        });
}

void TsettingsForm::moveAccount(int from, int to)
{
    auto &accounts = m_kanzo.settings;
    std::swap(accounts[std::size_t(from)], accounts[std::size_t(to)]);
    m_kanzo.switchAccountFiles(from, to);
    ClearAccountStatus(from);
    ClearAccountStatus(to);
    Init();
    selectRow(to);
    showAccount(to);
}

void TsettingsForm::PlusButtonClick()
{
    afterUnappliedQuestion(
        unappliedEditsQuestion,
        [this] {
            appendNewAccount();
            Init();
            const int last = int(m_kanzo.settings.size()) - 1;
            selectRow(last);
            showAccount(last);
            NeedToReloadLayoutAndSaveSettings = true;
        });
}

void TsettingsForm::appendNewAccount()
{
    const std::optional<FoundGateway> &found = baseState().foundGateway;
    m_kanzo.settings.push_back(newAccount(found ? &*found : nullptr));
    m_freshAccount = m_kanzo.settings.back().get();
}

void TsettingsForm::MinButtonClick()
{
    if (m_kanzo.settings.empty())
        return;
    const int index = m_prevIndex;
    m_questions.askWarning(this, QStringLiteral("Are you sure you want to remove this account?"),
                           [this, index](bool yes) {
                               if (yes && index < int(m_kanzo.settings.size()))
                                   removeAccount(index);
                           });
}

void TsettingsForm::removeAccount(int index)
{
    auto &accounts = m_kanzo.settings;
    // The account moves to the end with its files, so that the files of the accounts
    // after it follow them down one place; the last number's files are then its own.
    int last = index;
    for (; last < int(accounts.size()) - 1; ++last) {
        std::swap(accounts[std::size_t(last)], accounts[std::size_t(last + 1)]);
        m_kanzo.switchAccountFiles(last, last + 1);
        ClearAccountStatus(last);
        ClearAccountStatus(last + 1);
    }
    if (accounts.back().get() == m_freshAccount)
        m_freshAccount = nullptr;
    ClearAccountStatus(last);
    accounts.pop_back();
    m_kanzo.removeAccountFiles(last);
    if (accounts.empty())
        appendNewAccount();
    Init();
    selectRow(0);
    showAccount(0);
    NeedToReloadLayoutAndSaveSettings = true;
}

void TsettingsForm::fillProfiles(const TorvixSettings &account)
{
    m_lvupdating = true;
    ProfilesLV->clear();
    if (account.profiles.isEmpty()) {
        ProfilesLV->addItem(Translate(QStringLiteral("Please refresh the profile list")));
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
    const auto refresh = [this] {
        TorvixSettings *account = shownAccount();
        if (!account)
            return;
        m_kanzo.ResetWarnings();
        m_kanzo.orvixConnector->settings = account;
        m_kanzo.getProfiles(this);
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
                               refresh();
                           });
}

void TsettingsForm::ProfilesLoaded(const QString &text)
{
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
    if (!account || !ProfilesLV->isEnabled() || row < 0 || row >= account->profiles.size())
        return;
    afterUnappliedQuestion(
        unappliedEditsQuestion,
        [this, row] {
            TorvixSettings *account = shownAccount();
            if (!account || row >= account->profiles.size())
                return;
            m_profilechanged = false;
            account->Profile = account->profiles.at(row).Id;
            account->preferedDesign = -1;
            storeWindowOptions();
            m_kanzo.ResetWarnings();
            m_kanzo.orvixConnector->settings = account;
            m_kanzo.saveSettings();
            finishOptions(1);
            m_main.LoadProfile();
        });
}
