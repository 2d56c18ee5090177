#pragma once

#include "shell/DimmedOverlay.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class PinKeypad;
class TPINPopupForm;
struct SettingsPinGuard;

// The PIN set-up of the settings dialog: an overlay over the whole dialog with a
// window holding the PIN field, its keys and the seven boxes of what the PIN
// guards. A new PIN is typed again on the PIN pad before it is taken.
//
// The PIN is kept only as its hash, so the field never shows it: it opens empty.
// With a PIN set, an empty field keeps that PIN (the boxes are still taken) and
// "Remove PIN" removes it with every requirement; without one, an empty field
// leaves no PIN. What is confirmed goes to store at once (the controller keeps
// it, and it reaches the settings file with its next save).
class PinSetupPanel : public DimmedOverlay
{
    Q_OBJECT
public:
    // current is what the PIN guards now; store takes a confirmed choice.
    PinSetupPanel(const SettingsPinGuard &current,
                  std::function<void(const SettingsPinGuard &chosen)> store, QWidget *dialog);

    // Opens the panel over the dialog (PINButtonClick).
    void open();
    // Confirms (PINPopupOKButtonClick); a new PIN goes to the pad first.
    void PINPopupOKButtonClick();
    // Closes the panel; nothing is stored (also the main window's close request).
    void PINPopupCancelButtonClick();
    void removePinClick();
    // The Enter key reached the dialog while the panel is open: it goes to the
    // pad's OK when the pad is open, else to the panel's OK when Enter was the
    // last key in the PIN field, else to Cancel.
    void enterPressed();
    void initLanguage();

    bool isOpen() const { return isVisible(); }
    // The PIN pad, once the first new PIN made it.
    TPINPopupForm *pad() const { return m_pad; }

    QFrame *Panel2;
    QLineEdit *PINEdit;
    PinKeypad *keypad;
    // In the order of the flags: scenes, scheduler, alerts, simulation, style,
    // firmware update, energy manager.
    std::array<QCheckBox *, 7> boxes{};
    QPushButton *removePinButton;
    QPushButton *PINPopupCancelButton;
    QPushButton *PINPopupOKButton;

    // Raised when the panel closed.
    std::function<void()> onClosed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Stores the stored PIN form with the boxes' flags, and closes.
    void storeAndClose(const QString &storedPin);
    void close();
    void PINEditChange();

    const SettingsPinGuard &m_current;
    std::function<void(const SettingsPinGuard &chosen)> m_store;
    QLabel *m_pinLabel;
    TPINPopupForm *m_pad = nullptr;
    bool m_lastKeyEnter = false;
};
