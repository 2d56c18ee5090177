/*
 * An overlay panel collects a new PIN and the flags it guards, and hands the result to m_store as
 * one complete SettingsPinGuard. open fills the boxes from m_current; OK either keeps the stored
 * PIN, removes it, or sends a typed one to the pad to be repeated and then hashed. Storing and
 * cancelling both end in close, which empties the field and raises onClosed. The panel itself does
 * not change m_current.
 */
#include "shell/PinSetupPanel.h"

#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/SettingsPin.h"
#include "gateway/SettingsFile.h"
#include "shell/DialogLook.h"
#include "shell/PinKeypad.h"
#include "shell/TPINPopupForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace {

constexpr int keySize = 57;

// The pointer to member lets open and storeAndClose read and write the flags in a loop. Row i
// belongs to boxes[i], so a new flag needs a row here and a larger array in both places.
struct Requirement
{
    bool SettingsPinGuard::*flag;
    const char *caption;
};

// The boxes in the order they are shown.
const std::array<Requirement, 7> requirements{{
    {&SettingsPinGuard::PINreqScene, "Required for scenarios"},
    {&SettingsPinGuard::PINreqScheduler, "Required for scheduler"},
    {&SettingsPinGuard::PINreqAlert, "Required for alerts"},
    {&SettingsPinGuard::PINreqSimu, "Required for simulation"},
    {&SettingsPinGuard::PINreqStyle, "Required for style"},
    {&SettingsPinGuard::PINreqFirmwareUpdate, "Update device firmware"},
    {&SettingsPinGuard::PINreqSEM, "SEM"},
}};

} // namespace

// Panel2 is initialised first because the other widgets are created as its children, and the
// keypad also needs PINEdit. current is kept as a reference: it must outlive the panel, and each
// open sees its present content.
PinSetupPanel::PinSetupPanel(const SettingsPinGuard &current,
                             std::function<void(const SettingsPinGuard &chosen)> store,
                             QWidget *dialog)
    : DimmedOverlay(dialog, asDialogPanel(new QFrame))
    , Panel2(windowPanel())
    , PINEdit(new QLineEdit(Panel2))
    , keypad(new PinKeypad(PINEdit, keySize, Panel2))
    , removePinButton(new QPushButton(Panel2))
    , PINPopupCancelButton(new QPushButton(Panel2))
    , PINPopupOKButton(new QPushButton(Panel2))
    , m_current(current)
    , m_store(std::move(store))
    , m_pinLabel(new QLabel(Panel2))
{
    // At least the keypad's width; wider where a language's box texts need it.
    Panel2->setMinimumWidth(253);
    PINEdit->setEchoMode(QLineEdit::Password);
    PINEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // The filter sees a key press before the line edit handles it, so m_lastKeyEnter is already
    // true when returnPressed calls enterPressed.
    PINEdit->installEventFilter(this);
    connect(PINEdit, &QLineEdit::editingFinished, this, &PinSetupPanel::PINEditChange);
    connect(PINEdit, &QLineEdit::returnPressed, this, &PinSetupPanel::enterPressed);

    auto *pinRow = new QHBoxLayout;
    pinRow->addWidget(m_pinLabel);
    pinRow->addWidget(PINEdit, 1);
    auto *layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(15, 14, 15, 14);
    layout->addLayout(pinRow);
    layout->addWidget(keypad, 0, Qt::AlignHCenter);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = new QCheckBox(Panel2);
        layout->addWidget(boxes[i]);
    }
    layout->addWidget(removePinButton, 0, Qt::AlignHCenter);
    QHBoxLayout *buttons = buttonRow(PINPopupCancelButton, PINPopupOKButton);
    layout->addLayout(buttons);
    PINEdit->setMinimumHeight(dialogButtonHeight);
    for (QPushButton *button : {removePinButton, PINPopupCancelButton, PINPopupOKButton})
        giveTouchHeight(button);
    connect(PINPopupOKButton, &QPushButton::clicked, this, &PinSetupPanel::PINPopupOKButtonClick);
    connect(PINPopupCancelButton, &QPushButton::clicked, this,
            &PinSetupPanel::PINPopupCancelButtonClick);
    connect(removePinButton, &QPushButton::clicked, this, &PinSetupPanel::removePinClick);
    initLanguage();
    hide();
}

void PinSetupPanel::initLanguage()
{
    m_pinLabel->setText(Translate(QStringLiteral("PIN")));
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(Translate(QString::fromLatin1(requirements[i].caption)));
    removePinButton->setText(Translate(QStringLiteral("Remove PIN")));
    PINPopupOKButton->setText(Translate(QStringLiteral("OK")));
    PINPopupCancelButton->setText(Translate(QStringLiteral("Cancel")));
    PINEdit->setPlaceholderText(Translate(QStringLiteral("Unchanged")));
}

void PinSetupPanel::open()
{
    const bool pinSet = !m_current.SetupPIN.isEmpty();
    PINEdit->clear();
    // Only with a PIN set does the field's emptiness mean "keep it".
    PINEdit->setPlaceholderText(pinSet ? Translate(QStringLiteral("Unchanged")) : QString());
    // Without a PIN the boxes open unticked, whatever the flags say.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(pinSet && m_current.*requirements[i].flag);
    removePinButton->setVisible(pinSet);
    applyDialogLook(Panel2);
    keypad->applyDesign();
    // Panel2 is hidden while the pad is up, so it is shown explicitly here.
    Panel2->show();
    showOverDialog();
    PINEdit->setFocus();
    // A new opening starts without an Enter from the last one; until a key is pressed in the
    // field, enterPressed leads to Cancel.
    m_lastKeyEnter = false;
}

void PinSetupPanel::PINEditChange()
{
    // Requirements mean nothing without a PIN, so ticks are dropped when editing ends with neither
    // a typed nor a stored one.
    if (PINEdit->text().isEmpty() && m_current.SetupPIN.isEmpty()) {
        for (QCheckBox *box : boxes)
            box->setChecked(false);
    }
}

void PinSetupPanel::PINPopupOKButtonClick()
{
    const QString typed = PINEdit->text();
    m_lastKeyEnter = false;
    if (typed.isEmpty()) {
        // Nothing typed and nothing stored: the ticks are ignored and an empty guard is stored.
        if (m_current.SetupPIN.isEmpty())
            removePinClick();
        else
            storeAndClose(m_current.SetupPIN); // the PIN set stays
        return;
    }
    if (!m_pad)
        m_pad = new TPINPopupForm(this);
    Panel2->hide();
    m_pad->PIN = typed;
    // typed is captured by value, so the callback has its own copy whenever it runs. The pad is
    // reused for later PINs, hence its PIN is cleared first on every result.
    m_pad->ShowModalT(Translate(QStringLiteral("Please repeat PIN")), [this, typed](int result) {
        m_pad->PIN.clear();
        Panel2->show();
        if (result == TPINPopupForm::same) {
            try {
                // The hash is made before storeAndClose is entered. If it throws, m_store is not
                // called and the panel stays open.
                storeAndClose(HashSettingsPin(typed));
            } catch (const std::runtime_error &) {
                // Without the key derivation the PIN set stays.
                ShowWarning(QStringLiteral("The PIN cannot be stored."));
            }
            return;
        }
        // Any other result empties the field, so the new PIN has to be typed from the start.
        PINEdit->clear();
        PINEdit->setFocus();
        ShowWarning(QStringLiteral("PIN is not the same."));
    });
}

void PinSetupPanel::removePinClick()
{
    m_store(SettingsPinGuard{});
    close();
}

void PinSetupPanel::PINPopupCancelButtonClick()
{
    if (m_pad && m_pad->visact())
        m_pad->CancelButtonClick();
    close();
}

void PinSetupPanel::enterPressed()
{
    if (m_pad && m_pad->visact())
        m_pad->OKButtonClick();
    else if (m_lastKeyEnter)
        PINPopupOKButtonClick();
    else
        PINPopupCancelButtonClick();
}

void PinSetupPanel::storeAndClose(const QString &storedPin)
{
    // Built afresh, so every flag comes from its box and none is carried over from m_current.
    SettingsPinGuard chosen;
    chosen.SetupPIN = storedPin;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        chosen.*requirements[i].flag = boxes[i]->isChecked();
    m_store(chosen);
    close();
}

void PinSetupPanel::close()
{
    // The typed PIN does not stay behind in the hidden field. onClosed comes last, when isOpen()
    // already answers false.
    PINEdit->clear();
    hide();
    if (onClosed)
        onClosed();
}

bool PinSetupPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PINEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Every key press in the field updates this: "1" then Enter gives true, Enter then "1"
        // gives false. The event itself still goes on to the field.
        m_lastKeyEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return DimmedOverlay::eventFilter(watched, event);
}
