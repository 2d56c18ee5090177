#pragma once

#include "gateway/KanzoServiceCalls.h"
#include "shell/AccountCheckRound.h"
#include "shell/AccountSettingsPolicy.h"
#include "shell/IShellDialog.h"
#include "shell/SettingsQuestions.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class AccountCheckPanel;
class PinSetupPanel;
class TKanzo;
class TMainForm;
#include "widgets/TScrollBoxFix.h"

// A row of the dialog's lists that shows a text of the program's own carries its translation
// key here, so that it follows a change of language.
inline constexpr int translationKeyRole = Qt::UserRole + 1;

// The account settings dialog: the list of accounts (added, edited, ordered and
// deleted together with their cached files), an account's name, credentials,
// hosts and relay flag, the profile the gateway serves it, the PIN set-up and a
// few global options. Shown as an overlay of the main window, which opens it
// from its settings menu and closes it after OK, Cancel or Load profile.
//
// Edits go into the account only through Apply, and only once they pass the
// check: a refused edit stays in the edits (and is dropped by OK). Deleting and
// moving accounts take effect at once and are not undone by Cancel; an account
// added with "+" and never applied is dropped again by Cancel and by quitting with
// the dialog open. While the dialog is open the controller's current account
// follows the selected row; Cancel goes back to the account shown at the opening,
// wherever it moved. Questions are asked without waiting: what follows an answer
// runs in its callback.
class TsettingsForm : public QObject, public IShellDialog
{
    Q_OBJECT
public:
    explicit TsettingsForm(TMainForm &main);
    ~TsettingsForm() override;

    // IShellDialog
    QWidget *ScrollBox() override;
    void FormShow() override;
    void InitDelayed() override;
    // Another dialog or a profile reload takes the dialog's place: after the question about
    // account edits not applied (none when there are none) the dialog ends as with OK, so
    // that the language, accounts and options chosen stay.
    void leaveAsked(const std::function<void()> &next) override;
    void FormHide();

    void Init();
    void initLanguage();
    // Shows the selected account (asks first when edits were not applied).
    void settingsLVChange();
    void ApplyButtonClick();
    void UpButtonClick();
    void DownButtonClick();
    void PlusButtonClick();
    void MinButtonClick();
    void RefreshProfilesButtonClick();
    void ProfilesLoaded(const QString &text);
    void LoadButtonClick();
    void OKClick();
    void CancelButtonClick();
    // The program quits while the dialog is open: the language, the accounts added and the
    // account looked at go back to those of the dialog's opening, as with Cancel, before the
    // settings are saved.
    void dropUnappliedChoices();
    void PINButtonClick();
    void LangCBChange();
    void AccountNameEditChange();

    // The account check (Apply starts it).
    void CheckResult(int code, int tag);
    void DoneOCSinfo(const TOCSRect &info);
    void ChecksDone();
    void Button2Click();

    // Widgets, named as the form's controls.
    // The dialog's content; it lives in the main window's overlay while shown.
    QPointer<TScrollBoxFix> scrollBox;
    QListWidget *settingsLV;
    QPushButton *UpButton, *DownButton, *PlusButton, *MinButton;
    QLineEdit *AccountNameEdit, *UsernameEdit, *PasswordEdit, *IPEdit, *IPExternEdit,
        *SharedKeyEdit;
    QCheckBox *OCSCB;
    QPushButton *PINButton, *ApplyButton;
    QListWidget *ProfilesLV;
    QPushButton *Button1, *LoadProfileButton;
    QCheckBox *FSButtonsCB, *SnapCB, *AutoHideCB;
    QLineEdit *DeviceNameEdit;
    QComboBox *LangCB;
    QPushButton *CancelButton, *OK;
    PinSetupPanel *pinSetup;
    AccountCheckPanel *PopupPanel;
    QTimer *checktimer;

    // State a caller reads.
    bool changed() const { return m_changed; }
    bool profileChanged() const { return m_profilechanged; }
    int prevIndex() const { return m_prevIndex; }
    // Accounts were added or deleted since the opening.
    bool NeedToReloadLayoutAndSaveSettings() const { return m_accountsAdded || m_accountsRemoved; }
    const AccountCheckRound &checkRound() const { return m_round; }
    const TOCSRect &ocsInfo() const { return myOCSinfo; }

private:
    void buildForm();
    QWidget *buildAccountPanel();
    QWidget *buildProfilePanel();
    QWidget *buildListPanel();
    QWidget *buildBottomRows();
    // Two columns (the account list beside the account) or, for a narrow window, one.
    void placeParts(bool oneColumn);
    void fitToRoom(QSize room);
    void connectControls();
    void fillAccountList();
    void showAccount(int row);
    void fillProfiles(const TorvixSettings &account);
    void selectRow(int row);
    void editChanged();
    AccountEdit typedEdit() const;
    TorvixSettings *shownAccount() const;
    // Runs next now, or after a yes when edits were not applied.
    void afterUnappliedQuestion(const QString &question, std::function<void()> next);
    void moveAccount(int from, int to);
    void removeAccount(int index);
    void appendNewAccount();
    // Removes the accounts added since the opening and never applied (never the last one).
    void dropAddedAccounts();
    // The place of the account shown at the opening, wherever it moved; the current one
    // when it was deleted.
    int accountAtOpen() const;
    void storeWindowOptions();
    // What OK keeps of the options: the device name and the window options, saved.
    void keepOptions();
    // Loads and shows the language, or keeps the current one when it cannot be loaded.
    void useLanguage(const QString &code);
    void takeBackLanguage();
    void startChecks();
    void sendCheck(int route);
    void finishOptions(bool ok);
    void adviseRelay(RelayAdvice advice);

    TMainForm &m_main;
    TKanzo &m_kanzo;
    SettingsQuestions m_questions;
    QList<std::pair<QLabel *, QString>> m_labels; // with their English captions
    // The account list, the account, the profiles and the rows below them.
    std::array<QWidget *, 4> m_parts{};
    QBoxLayout *m_optionBoxes = nullptr;
    QGridLayout *m_bottomRows = nullptr;
    bool m_oneColumn = false;
    QString m_languageAtOpen;
    std::weak_ptr<TorvixSettings> m_accountAtOpen;
    QString m_userAtOpen;
    bool m_accountsAdded = false;
    bool m_open = false; // from FormShow to the dialog's end (its overlay closes a little later)
    bool m_accountsRemoved = false;
    bool m_initlang = false;
    bool m_donotchange = false;
    bool m_lvupdating = false;
    bool m_changed = false;
    bool m_profilechanged = false;
    bool m_doprofilesload = false;
    int m_prevIndex = 0;
    // The accounts added by this dialog and not applied yet: discovery may still fill
    // their empty host fields (no other account is ever filled from it), and leaving
    // without OK drops them.
    QList<const TorvixSettings *> m_addedAccounts;
    AccountCheckRound m_round;
    TOCSRect myOCSinfo;
};
