// The account settings dialog: its controls, opening, showing an account,
// Apply, the global options, OK and Cancel. The account list operations and the
// profile list are in SettingsAccounts.cpp, the account check in SettingsChecks.cpp.
#include "shell/TsettingsForm.h"

#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "gateway/IImageStore.h"
#include "gateway/TKanzo.h"
#include "shell/AccountCheckPanel.h"
#include "shell/DialogLook.h"
#include "shell/KeepOpenScrollBox.h"
#include "shell/MainPopups.h"
#include "shell/PinSetupPanel.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "widgets/TScrollBoxFix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The two-column size. formWidth is also the switch-over point in fitToRoom: a room 626 wide
// stacks the parts in one column, one of 627 keeps two.
constexpr int formWidth = 627;
constexpr int formHeight = 689;
// The account list's width beside the account in two columns.
constexpr int accountListWidth = 233;

// A list that takes the height its column has left, whatever its own wish, so that the form's
// fields and buttons keep their heights in the form's.
void takesTheRestOfTheHeight(QListWidget *list)
{
    // With the Ignored policy the layout disregards the list's own size hint, and the minimum set
    // next stops a crowded form from squeezing the list to nothing.
    list->setSizePolicy(list->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    list->setMinimumHeight(3 * dialogButtonHeight);
}

} // namespace

// The order matters: buildForm creates the controls that connectControls wires up, and Init fills
// them last, with the handlers already connected. The check timer is only prepared here, not
// started.
TsettingsForm::TsettingsForm(TMainForm &main)
    : QObject(&main)
    , m_main(main)
    , m_kanzo(*main.kanzo())
    , m_questions(&main.popups())
{
    buildForm();
    checktimer = new QTimer(this);
    checktimer->setInterval(750);
    connect(checktimer, &QTimer::timeout, this, &TsettingsForm::ChecksDone);
    // Only this dialog asks for account checks and profile lists; results of a
    // round that has ended are told apart by their tags.
    connect(&m_kanzo.accounts(), &AccountRequests::accountChecked, this,
            [this](int code, int tag, const QString &) { CheckResult(code, tag); });
    connect(&m_kanzo.profiles(), &ProfileRequests::profilesLoaded, this,
            &TsettingsForm::ProfilesLoaded);
    connectControls();
    Init();
}

TsettingsForm::~TsettingsForm()
{
    // The dialog's content may still be in the main window's overlay.
    delete scrollBox;
}

QWidget *TsettingsForm::ScrollBox()
{
    return scrollBox;
}

// Builds the widget tree once, without any visible texts, which initLanguage sets later. The four
// panel builders assign the button and field members, so they have to run before the loops that
// size those controls.
void TsettingsForm::buildForm()
{
    // A request of the main window to close the dialog while the PIN set-up is open closes
    // only that.
    auto *box = new KeepOpenScrollBox;
    // Returning true reports that the request was used up by the PIN set-up. The lambda reads
    // pinSetup only when it is called, so it can be set here although the panel is created further
    // down.
    box->keepOpen = [this] {
        if (!pinSetup->isOpen())
            return false;
        pinSetup->PINPopupCancelButtonClick();
        return true;
    };
    scrollBox = box;
    scrollBox->preferedWidth = formWidth;
    scrollBox->preferedHeight = formHeight;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogContent"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    // placeParts unpacks this array by position, so the order list, account, profile, bottom must
    // stay the same in both places.
    m_parts = {buildListPanel(), buildAccountPanel(), buildProfilePanel(), buildBottomRows()};
    scrollBox->setWidget(content);
    scrollBox->setWidgetResizable(true);
    scrollBox->fitToRoom = [this](QSize room) { fitToRoom(room); };
    scrollBox->cancel = [this] { CancelButtonClick(); };
    // fitToRoom places the parts again only when the number of columns changes, so the first
    // placement has to be made here.
    placeParts(false);
    for (QPushButton *button :
         {PINButton, ApplyButton, Button1, LoadProfileButton, CancelButton, OK})
        giveTouchHeight(button);
    // The fields as high as the buttons beside them.
    for (QWidget *field :
         std::initializer_list<QWidget *>{AccountNameEdit, UsernameEdit, PasswordEdit, IPEdit,
                                          IPExternEdit, SharedKeyEdit, DeviceNameEdit, LangCB})
        field->setMinimumHeight(dialogButtonHeight);
    pinSetup = new PinSetupPanel(
        m_kanzo.settingsValues(),
        [this](const SettingsPinGuard &chosen) { m_kanzo.setSettingsPin(chosen); }, content);
    PopupPanel = new AccountCheckPanel(content);
}

// The list has the only stretch in its column, so it grows while the tool buttons keep their
// height. The stretch among the buttons holds the arrows at the left and plus and minus at the
// right.
QWidget *TsettingsForm::buildListPanel()
{
    auto *column = new QWidget;
    settingsLV = new QListWidget;
    takesTheRestOfTheHeight(settingsLV);
    UpButton = new QPushButton(QStringLiteral("\u2191"));
    DownButton = new QPushButton(QStringLiteral("\u2193"));
    PlusButton = new QPushButton(QStringLiteral("+"));
    MinButton = new QPushButton(QStringLiteral("-"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {UpButton, DownButton, PlusButton, MinButton}) {
        button->setObjectName(QStringLiteral("listTool"));
        // Square and touch-high in every design (a system style makes text buttons wider).
        button->setFixedSize(dialogButtonHeight, dialogButtonHeight);
    }
    buttons->addWidget(UpButton);
    buttons->addWidget(DownButton);
    buttons->addStretch();
    buttons->addWidget(PlusButton);
    buttons->addWidget(MinButton);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsLV, 1);
    layout->addLayout(buttons);
    return column;
}

// The labels are created empty. Their English captions go into m_labels, from which initLanguage
// sets the text, so a label that is left out of m_labels stays blank.
QWidget *TsettingsForm::buildAccountPanel()
{
    QFrame *panel = asDialogPanel(new QFrame);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Takes the member pointer by reference, so that each call both creates the edit and stores it
    // in the form's member.
    const auto addRow = [&](const char *caption, QLineEdit *&edit) {
        edit = new QLineEdit;
        edit->setMinimumWidth(120);
        auto *label = new QLabel;
        // As high as its touch-high field, its text centred beside the field's.
        label->setMinimumHeight(dialogButtonHeight);
        m_labels.append({label, QString::fromLatin1(caption)});
        form->addRow(label, edit);
    };
    addRow("Account name", AccountNameEdit);
    addRow("Username", UsernameEdit);
    addRow("Password", PasswordEdit);
    addRow("IP or host", IPEdit);
    addRow("IP or host (remote)", IPExternEdit);
    addRow("Shared key", SharedKeyEdit);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    OCSCB = new QCheckBox;
    auto *relayLabel = new QLabel;
    m_labels.append({relayLabel, QStringLiteral("orvix Connect service")});
    form->addRow(relayLabel, OCSCB);
    PINButton = new QPushButton;
    ApplyButton = new QPushButton;
    QHBoxLayout *buttons = buttonRow(PINButton, ApplyButton);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(form);
    layout->addLayout(buttons);
    return panel;
}

QWidget *TsettingsForm::buildProfilePanel()
{
    QFrame *panel = asDialogPanel(new QFrame);
    ProfilesLV = new QListWidget;
    takesTheRestOfTheHeight(ProfilesLV);
    Button1 = new QPushButton;
    LoadProfileButton = new QPushButton;
    QHBoxLayout *buttons = buttonRow(Button1, LoadProfileButton);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(ProfilesLV, 1);
    layout->addLayout(buttons);
    return panel;
}

QWidget *TsettingsForm::buildBottomRows()
{
    auto *bottom = new QWidget;
    FSButtonsCB = new QCheckBox;
    SnapCB = new QCheckBox;
    AutoHideCB = new QCheckBox;
    // Hidden, but still in use: it carries the autosnap value from Init to storeWindowOptions, and
    // its toggled signal governs AutoHideCB.
    SnapCB->hide();
    m_optionBoxes = new QBoxLayout(QBoxLayout::LeftToRight);
    m_optionBoxes->addWidget(FSButtonsCB);
    m_optionBoxes->addStretch();
    m_optionBoxes->addWidget(SnapCB);
    m_optionBoxes->addWidget(AutoHideCB);
    DeviceNameEdit = new QLineEdit;
    LangCB = new QComboBox;
    auto *deviceLabel = new QLabel;
    auto *languageLabel = new QLabel;
    m_labels.append({deviceLabel, QStringLiteral("Device name")});
    m_labels.append({languageLabel, QStringLiteral("Language")});
    CancelButton = new QPushButton;
    OK = new QPushButton;
    m_bottomRows = new QGridLayout;
    m_bottomRows->addWidget(deviceLabel, 0, 0);
    m_bottomRows->addWidget(DeviceNameEdit, 0, 1);
    m_bottomRows->addWidget(languageLabel, 1, 0);
    m_bottomRows->addWidget(LangCB, 1, 1);
    // The empty column 2 takes the spare width, which pushes Cancel and OK, in columns 3 and 4 of
    // the two-column form, to the right edge.
    m_bottomRows->setColumnStretch(2, 1);
    DeviceNameEdit->setMinimumWidth(150);
    DeviceNameEdit->setMaximumWidth(209);
    LangCB->setMinimumWidth(150);
    LangCB->setMaximumWidth(209);
    for (QPushButton *button : {CancelButton, OK})
        button->setMinimumWidth(80);
    auto *layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_optionBoxes);
    layout->addLayout(m_bottomRows);
    return bottom;
}

// Can be called repeatedly to switch between the two arrangements. Whatever one branch sets
// (stretches, minimum sizes, directions), the other has to set back, because the grids keep their
// settings when widgets are taken out.
void TsettingsForm::placeParts(bool oneColumn)
{
    auto *grid = static_cast<QGridLayout *>(scrollBox->widget()->layout());
    const auto [list, account, profile, bottom] = m_parts;
    // Taking a widget out of a layout neither deletes nor reparents it, so the parts can be added
    // again at other cells. Without this they would be in the grid twice.
    for (QWidget *part : m_parts)
        grid->removeWidget(part);
    m_bottomRows->removeWidget(CancelButton);
    m_bottomRows->removeWidget(OK);
    // Four rows, because the one-column form fills rows 0 to 3. This clears the stretch the
    // two-column form gave row 1.
    for (int row = 0; row < 4; ++row)
        grid->setRowStretch(row, 0);
    if (oneColumn) {
        // A narrow window: the account list, the account, its profiles and the options one
        // below the other, OK and Cancel on a row of their own.
        grid->addWidget(list, 0, 0);
        grid->addWidget(account, 1, 0);
        grid->addWidget(profile, 2, 0);
        grid->addWidget(bottom, 3, 0);
        grid->setColumnStretch(1, 0);
        m_bottomRows->addWidget(CancelButton, 2, 0);
        m_bottomRows->addWidget(OK, 2, 1, Qt::AlignRight);
        m_bottomRows->setColumnMinimumWidth(0, 0);
        m_optionBoxes->setDirection(QBoxLayout::TopToBottom);
        profile->setMinimumHeight(150);
        list->setMinimumHeight(150);
        // As wide as the column, its tools below it.
        settingsLV->setMinimumWidth(0);
        // Lifts the upper limit that setFixedWidth left behind in the two-column branch.
        settingsLV->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // The list spans rows 0 and 1, beside the account and its profiles, and the bottom part
        // spans both columns.
        grid->addWidget(list, 0, 0, 2, 1);
        grid->addWidget(account, 0, 1);
        grid->addWidget(profile, 1, 1);
        grid->addWidget(bottom, 2, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        // Spare height goes to row 1, the profiles, so the account fields above keep their natural
        // height.
        grid->setRowStretch(1, 1);
        m_bottomRows->addWidget(CancelButton, 1, 3);
        m_bottomRows->addWidget(OK, 1, 4);
        m_bottomRows->setColumnMinimumWidth(0, 180);
        m_optionBoxes->setDirection(QBoxLayout::LeftToRight);
        profile->setMinimumHeight(0);
        list->setMinimumHeight(0);
        settingsLV->setFixedWidth(accountListWidth);
    }
}

// Picks the arrangement for the room offered and works out the size to ask for. Example with two
// columns: in a room of 1000 by 600 where the layout needs 650, wanted is max(689, 650) = 689.
// That is more than 600, so a scroll bar 15 wide makes the preferred width 627 + 15 = 642.
void TsettingsForm::fitToRoom(QSize room)
{
    const bool oneColumn = room.width() < formWidth;
    if (oneColumn != m_oneColumn) {
        m_oneColumn = oneColumn;
        placeParts(oneColumn);
    }
    QWidget *content = scrollBox->widget();
    // Drops the minimum of an earlier two-column call. Otherwise the content could not become
    // narrower than 627 in one column, and the old minimum would linger there.
    content->setMinimumSize(0, 0);
    const int width = oneColumn ? room.width() : formWidth;
    content->ensurePolished(); // the design's style sheet sizes the controls
    content->layout()->activate();
    // Two columns take the form's height, or what the layout needs where the design's controls
    // (touch-high buttons and fields) need more; a lower room scrolls it.
    const int needed = content->layout()->hasHeightForWidth()
                           ? content->layout()->heightForWidth(width)
                           : content->sizeHint().height();
    // One column asks for just what it needs, while two columns never ask for less than
    // formHeight.
    const int wanted = oneColumn ? needed : std::max(formHeight, needed);
    if (!oneColumn)
        content->setMinimumSize(formWidth, wanted);
    // Two columns scrolling in a low room keep their width beside the scroll bar.
    const bool besideScrollBar = !oneColumn && wanted > room.height();
    scrollBox->preferedWidth =
        float(width + (besideScrollBar ? scrollBox->verticalScrollBar()->sizeHint().width() : 0));
    scrollBox->preferedHeight = float(wanted);
}

void TsettingsForm::connectControls()
{
    connect(settingsLV, &QListWidget::currentRowChanged, this, [this] { settingsLVChange(); });
    connect(UpButton, &QPushButton::clicked, this, &TsettingsForm::UpButtonClick);
    connect(DownButton, &QPushButton::clicked, this, &TsettingsForm::DownButtonClick);
    connect(PlusButton, &QPushButton::clicked, this, &TsettingsForm::PlusButtonClick);
    connect(MinButton, &QPushButton::clicked, this, &TsettingsForm::MinButtonClick);
    connect(ApplyButton, &QPushButton::clicked, this, &TsettingsForm::ApplyButtonClick);
    connect(PINButton, &QPushButton::clicked, this, &TsettingsForm::PINButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TsettingsForm::RefreshProfilesButtonClick);
    connect(LoadProfileButton, &QPushButton::clicked, this, &TsettingsForm::LoadButtonClick);
    connect(OK, &QPushButton::clicked, this, &TsettingsForm::OKClick);
    connect(CancelButton, &QPushButton::clicked, this, &TsettingsForm::CancelButtonClick);
    connect(PopupPanel->Button2, &QPushButton::clicked, this, &TsettingsForm::Button2Click);
    // Filling the box in FormShow also changes its index; LangCBChange ignores that by means of
    // m_initlang.
    connect(LangCB, &QComboBox::currentIndexChanged, this, [this] { LangCBChange(); });
    connect(ProfilesLV, &QListWidget::currentRowChanged, this, [this] {
        // A choice only: the account's profile, pages and values change when the profile is
        // loaded (Cancel leaves them all as they were).
        if (!m_lvupdating)
            m_profilechanged = true;
    });
    // Auto hide depends on snapping, so switching snapping off also clears it rather than leaving
    // a ticked but disabled box.
    connect(SnapCB, &QCheckBox::toggled, this, [this](bool on) {
        AutoHideCB->setEnabled(on);
        if (!on)
            AutoHideCB->setChecked(false);
    });
    for (QLineEdit *edit :
         {AccountNameEdit, UsernameEdit, PasswordEdit, IPEdit, IPExternEdit, SharedKeyEdit}) {
        // textEdited reports typing but not setText, so filling the fields in showAccount does not
        // count as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this] { editChanged(); });
        // Enter in an edit applies, as the form's default button does.
        connect(edit, &QLineEdit::returnPressed, this, &TsettingsForm::ApplyButtonClick);
    }
    connect(AccountNameEdit, &QLineEdit::editingFinished, this,
            &TsettingsForm::AccountNameEditChange);
    pinSetup->onClosed = [this] { ApplyButton->setFocus(); };
}

// Sets every text from its English key rather than from the text shown, so it can run again after
// each language change. Both Init and useLanguage call it.
void TsettingsForm::initLanguage()
{
    for (const auto &[label, english] : std::as_const(m_labels))
        label->setText(Translate(english));
    FSButtonsCB->setText(Translate(QStringLiteral("Show system icons (fullscreen mode)")));
    SnapCB->setText(Translate(QStringLiteral("Snap to sides")));
    AutoHideCB->setText(Translate(QStringLiteral("Auto hide")));
    OCSCB->setText(Translate(QStringLiteral("Enabled")));
    PINButton->setText(Translate(QStringLiteral("PIN setup")));
    ApplyButton->setText(Translate(QStringLiteral("Apply")));
    Button1->setText(Translate(QStringLiteral("Refresh profile list")));
    LoadProfileButton->setText(Translate(QStringLiteral("Load profile")));
    CancelButton->setText(Translate(QStringLiteral("Cancel")));
    OK->setText(Translate(QStringLiteral("OK")));
    scrollBox->setWindowTitle(Translate(QStringLiteral("Open settings")));
    // Rows of the program's own (the profile list's placeholder) follow the language too.
    for (int row = 0; row < ProfilesLV->count(); ++row) {
        QListWidgetItem *item = ProfilesLV->item(row);
        // Only rows that carry a key are translated; rows without one keep their text.
        if (const QString key = item->data(translationKeyRole).toString(); !key.isEmpty())
            item->setText(Translate(key));
    }
    pinSetup->initLanguage();
    PopupPanel->initLanguage();
}

// Remembers the state Cancel has to return to, then fills the dialog. Init comes before
// settingsLVChange because it clears m_changed and m_donotchange; with either still set, the
// current account would not simply be shown.
void TsettingsForm::FormShow()
{
    m_open = true;
    m_languageAtOpen = currentLanguage();
    // Held as a weak reference, so that an account removed while the dialog is open shows up as
    // expired instead of leaving a dangling pointer.
    m_accountAtOpen = m_kanzo.sharedAccount(m_kanzo.currentAccountNr());
    // A copy of the name, because Apply may overwrite it in the account itself and finishOptions
    // has to compare with the old one.
    m_userAtOpen = m_accountAtOpen.expired() ? QString() : m_accountAtOpen.lock()->Username;
    m_initlang = true;
    LangCB->clear();
    int current = 0;
    for (const LanguageEntry &language : languages()) {
        // The count before adding is the index this entry is about to get. A stored language that
        // is not in the list leaves the first entry selected.
        if (language.code == m_kanzo.settingsValues().Lang)
            current = LangCB->count();
        LangCB->addItem(language.name, language.code);
    }
    LangCB->setCurrentIndex(current);
    m_accountsAdded = false;
    m_accountsRemoved = false;
    m_addedAccounts.clear();
    Init();
    // Stays set while the dialog is open; FormHide, called from finishOptions, clears it again.
    baseState().pauseReconnect = true;
    selectRow(m_kanzo.currentAccountNr());
    // selectRow sends no signal, so the account has to be shown by an explicit call.
    settingsLVChange();
    m_initlang = false;
}

void TsettingsForm::FormHide()
{
    baseState().pauseReconnect = false;
}

void TsettingsForm::InitDelayed()
{
    scrollBox->widget()->updateGeometry();
    scrollBox->viewport()->update();
}

// Resets the controls and flags to the stored settings. It runs once from the constructor and
// again each time the dialog is shown.
void TsettingsForm::Init()
{
    initLanguage();
    applyDialogLook(scrollBox);
    const KanzoSettingsValues &values = m_kanzo.settingsValues();
    DeviceNameEdit->setText(values.DeviceName);
    // Set before AutoHideCB, because the toggled handler of this box may clear and disable that
    // one. The lines below then give it its final state.
    SnapCB->setChecked(values.autosnap);
    FSButtonsCB->setChecked(values.FSButtons);
    AutoHideCB->setChecked(values.autosnap && values.autohide);
    AutoHideCB->setEnabled(values.autosnap);
    m_donotchange = false;
    fillAccountList();
    MinButton->setEnabled(m_kanzo.accountCount() > 0);
    m_lvupdating = false;
    PopupPanel->hide();
    checktimer->stop();
    myOCSinfo.ocsinfodone = false;
    m_changed = false;
}

// Signals are blocked because clearing the list would report a row change and run settingsLVChange
// on a half-filled list.
void TsettingsForm::fillAccountList()
{
    const QSignalBlocker quiet(settingsLV);
    settingsLV->clear();
    for (int index = 0; index < m_kanzo.accountCount(); ++index)
        settingsLV->addItem(accountRowText(*m_kanzo.account(index)));
}

// Moves the selection without running settingsLVChange; callers that want the account shown do
// that themselves.
void TsettingsForm::selectRow(int row)
{
    const QSignalBlocker quiet(settingsLV);
    settingsLV->setCurrentRow(row);
}

// Goes by m_prevIndex, the account whose values fill the edits, and not by the list's current row,
// which may already have moved on. May return null, which Apply and editChanged check for.
TorvixSettings *TsettingsForm::shownAccount() const
{
    return m_kanzo.account(m_prevIndex);
}

// Shows the newly selected account, or asks first when there are unapplied edits. Example: row 0
// has edits and the user clicks row 2. The selection goes back to 0 and the question appears; yes
// selects and shows row 2, no leaves row 0 with its edits.
void TsettingsForm::settingsLVChange()
{
    if (m_donotchange)
        return;
    const int row = settingsLV->currentRow();
    if (!m_changed || row == m_prevIndex) {
        showAccount(row);
        return;
    }
    // The old account stays shown until the user lets the edits go.
    m_donotchange = true;
    selectRow(m_prevIndex);
    m_donotchange = false;
    m_questions.askWarning(this, unappliedEditsQuestion, [this, row](bool yes) {
        // The answer comes through a callback, and the list may have become shorter since the
        // click, so the row is checked again.
        if (!yes || row >= settingsLV->count())
            return;
        m_changed = false;
        selectRow(row);
        showAccount(row);
    });
}

// Fills the edits from the stored account and makes it the current one at once, not only on OK.
// That is why leaving by Cancel has to name the account that was current at opening. A row without
// an account leaves everything as it was.
void TsettingsForm::showAccount(int row)
{
    TorvixSettings *shown = m_kanzo.account(row);
    if (!shown)
        return;
    m_prevIndex = row;
    m_changed = false;
    m_profilechanged = false;
    TorvixSettings &account = *shown;
    const std::optional<FoundGateway> &found = baseState().foundGateway;
    // Applies only to accounts added in this dialog and not yet applied. ApplyButtonClick takes an
    // account off that list, and from then on its own values are shown.
    if (found && m_addedAccounts.contains(&account))
        fillFromDiscovery(account, *found);
    AccountNameEdit->setText(account.Accountname);
    UsernameEdit->setText(account.Username);
    PasswordEdit->setText(account.Password);
    SharedKeyEdit->setText(account.SharedKey);
    IPEdit->setText(hostForm(account.LocalHost, account.LocalPort));
    IPExternEdit->setText(hostForm(account.RemoteHost, account.RemotePort));
    OCSCB->setChecked(account.useOCS);
    UpButton->setEnabled(row > 0);
    DownButton->setEnabled(row < settingsLV->count() - 1);
    fillProfiles(account);
    m_kanzo.switchAccount(row);
}

// Once set, the flag stays: typing a letter and deleting it again still counts as an edit until
// the account is applied or shown afresh.
void TsettingsForm::editChanged()
{
    if (const TorvixSettings *account = shownAccount())
        m_changed = m_changed || accountEditDiffers(typedEdit(), *account);
}

// The values are matched to the fields of AccountEdit by position, so the order here must follow
// the order of its declaration.
AccountEdit TsettingsForm::typedEdit() const
{
    return {AccountNameEdit->text(), UsernameEdit->text(),  PasswordEdit->text(), IPEdit->text(),
            IPExternEdit->text(),    SharedKeyEdit->text(), OCSCB->isChecked()};
}

// Checks the typed values, writes them to the shown account, clears what no longer fits and starts
// the account check. Enter in the account fields leads here too, so an open PIN set-up gets the
// key press first.
void TsettingsForm::ApplyButtonClick()
{
    if (pinSetup->isOpen()) {
        pinSetup->enterPressed();
        return;
    }
    TorvixSettings *account = shownAccount();
    if (!account)
        return;
    m_profilechanged = false;
    const AccountEdit edit = typedEdit();
    // A refused edit stays in the edits only: the account keeps what it had.
    const QString refusal = accountEditRefusal(edit, *account);
    // The refusal is an English key and is compared before translation, so this literal must match
    // the text accountEditRefusal returns.
    if (refusal == QLatin1String("Password too short.")) {
        ShowWarning(refusal);
        return;
    }
    if (!refusal.isEmpty()) {
        ShowMessageText(Translate(QStringLiteral("Warning")), Translate(refusal));
        return;
    }
    // This and the next comparison need the old values, so both must come before applyAccountEdit
    // overwrites them.
    const bool userChanged = edit.username != account->Username;
    // A new password, key, name or relay choice reaches the same gateway: its values stay.
    const bool leadsElsewhere = accountEditLeadsElsewhere(edit, *account);
    applyAccountEdit(edit, *account);
    // Must come before showAccount below, which would otherwise fill the account from the
    // discovered gateway again, over the values just applied.
    m_addedAccounts.removeAll(account);
    m_kanzo.getOCSinfoFromServer(*account,
                                 {this, [this](const TOCSRect &info) { DoneOCSinfo(info); }});
    m_doprofilesload = false;
    // The certificate, profiles, images and alert time belong to the former user. They are
    // dropped, and m_doprofilesload notes that the profiles have to be fetched anew.
    if (userChanged) {
        account->setAppcert(QString());
        account->profiles.clear();
        if (IImageStore *store = ImageStore())
            store->ClearImagesOfAccount(m_prevIndex);
        account->AlertSinceWhen = 0;
        m_doprofilesload = true;
    }
    m_changed = false;
    if (QListWidgetItem *item = settingsLV->item(m_prevIndex))
        item->setText(appliedRowText(*account));
    showAccount(m_prevIndex);
    if (leadsElsewhere)
        ClearAccountStatus(m_prevIndex);
    // Comes last, so that the check finds the new values in the account and the account already
    // current.
    startChecks();
}

void TsettingsForm::PINButtonClick()
{
    pinSetup->open();
}

// Entering the word intro as the account name clears the field and marks the introduction as not
// yet shown. This is saved at once, independently of OK or Cancel.
void TsettingsForm::AccountNameEditChange()
{
    if (AccountNameEdit->text() != QLatin1String("intro"))
        return;
    AccountNameEdit->clear();
    m_kanzo.setIntroductionShown(false);
    m_kanzo.saveSettings();
}

void TsettingsForm::LangCBChange()
{
    if (!m_initlang)
        useLanguage(LangCB->currentData().toString());
}

// Switches the whole program's language and retranslates the dialog. If loading fails, the current
// language is loaded again, and the settings receive currentLanguage() rather than the code asked
// for, so they keep naming the language in use.
void TsettingsForm::useLanguage(const QString &code)
{
    if (LoadLanguage(code))
        setCurrentLanguage(code);
    else
        LoadLanguage(currentLanguage());
    m_kanzo.setLanguage(currentLanguage());
    initLanguage();
}

void TsettingsForm::storeWindowOptions()
{
    // Auto hide is stored as on only together with snapping, the same rule Init applies when it
    // reads the values.
    m_kanzo.setWindowOptions(SnapCB->isChecked(), SnapCB->isChecked() && AutoHideCB->isChecked(),
                             FSButtonsCB->isChecked());
}

void TsettingsForm::keepOptions()
{
    m_kanzo.renameDevice(DeviceNameEdit->text());
    storeWindowOptions();
    m_kanzo.saveSettings();
}

// Ends the dialog on behalf of something else that wants to go on, keeping the options as OK does
// but without the question about the profile. The dialog is finished before next runs, and next is
// captured by copy because the answer may arrive after this call has returned.
void TsettingsForm::leaveAsked(const std::function<void()> &next)
{
    if (!m_open) {
        next(); // ended already
        return;
    }
    afterUnappliedQuestion(unappliedEditsQuestion, [this, next] {
        keepOptions();
        finishOptions(true);
        next();
    });
}

void TsettingsForm::OKClick()
{
    // The options are kept before the profile question, so either answer finds them saved.
    keepOptions();
    if (m_profilechanged) {
        m_questions.askWarning(
            this,
            QStringLiteral("Profile selection has changed, do you want to load this profile?"),
            [this](bool yes) {
                // On yes the dialog is not ended here; LoadButtonClick takes over from this point.
                if (yes)
                    LoadButtonClick();
                else
                    finishOptions(true);
            });
        return;
    }
    finishOptions(true);
}

// The language and the added accounts are taken back first, because finishOptions then compares
// the language and looks up the index of the account to show, and both must reflect the state
// after the removal.
void TsettingsForm::CancelButtonClick()
{
    takeBackLanguage();
    dropAddedAccounts();
    finishOptions(false);
}

void TsettingsForm::takeBackLanguage()
{
    // The language chosen in the dialog shows at once; only OK keeps it.
    if (currentLanguage() != m_languageAtOpen)
        useLanguage(m_languageAtOpen);
}

// Takes back the same choices as Cancel but leaves the dialog open, so it has to switch to the
// former account itself instead of passing it on through finishOptions.
void TsettingsForm::dropUnappliedChoices()
{
    takeBackLanguage();
    dropAddedAccounts();
    m_kanzo.switchAccount(accountAtOpen());
}

// The common end for OK, Cancel and leaveAsked: stops the running parts, then tells the main
// window what changed. m_open is cleared first, so a leaveAsked call made from there goes straight
// on.
void TsettingsForm::finishOptions(bool ok)
{
    // Edits that were not applied go with the dialog.
    m_changed = false;
    m_open = false;
    pinSetup->hide();
    PopupPanel->hide();
    checktimer->stop();
    FormHide();
    // Null when the account that was current at opening no longer exists.
    const TorvixSettings *former = m_accountAtOpen.lock().get();
    const TorvixSettings *chosen = ok ? shownAccount() : former;
    SettingsDialogEnd end;
    end.ok = ok;
    // Compares the accounts themselves, not their rows, so moving an account up or down does not
    // count as choosing another.
    end.otherAccount = chosen != former;
    // Example: the account stays the same but its user was changed from anna to ben and applied.
    // Then otherAccount is false and userChanged is true.
    end.userChanged = chosen && chosen->Username != m_userAtOpen;
    end.accountsRemoved = m_accountsRemoved;
    end.accountsAdded = m_accountsAdded;
    end.languageChanged = currentLanguage() != m_languageAtOpen;
    // The index is looked up now, because accounts may have been added, removed or moved since the
    // dialog opened.
    end.accountToShow = ok ? m_kanzo.indexOfAccount(chosen) : accountAtOpen();
    m_main.GeneralSettingsDone(end);
    // Sent only after the main window has dealt with the result, and only when OK kept a changed
    // device name.
    if (ok && m_kanzo.settingsValues().DeviceNameChanged)
        m_kanzo.accounts().SetDeviceToken();
}
