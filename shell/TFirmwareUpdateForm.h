#pragma once

#include "core/ProgramClock.h"
#include "gateway/FirmwareResult.h"
#include "gateway/TKanzo.h"
#include "shell/FirmwareUpdateFlow.h"
#include "shell/IShellDialog.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TScrollBoxFix;

// The firmware update dialog: the gateway's firmware version against the newest one the
// maker's web service offers, and, on request, the update with its progress until the
// gateway reboots. Shown as an overlay inside the main window like the other dialogs; while
// it shows, nothing behind it takes a tap. Every step waits for the controller's result;
// late results still update the hidden dialog.
class TFirmwareUpdateForm : public QWidget, public IShellDialog
{
    Q_OBJECT
public:
    TFirmwareUpdateForm(TKanzo *kanzo, QWidget *parent = nullptr);

    QWidget *ScrollBox() override;
    // Starts again at "Checking for updates..." and asks the gateway for its firmware.
    void FormShow() override;
    void InitDelayed() override;

    // The install button.
    void Button1Click();
    // Close: leaves the dialog.
    void Button2Click();
    // A FirmwareResult kind with the reply's status and text.
    void fwResult(int error, int status, const QString &text);

    std::function<void()> onDone;

    const FirmwareUpdateFlow &flow() const { return m_flow; }
    QLabel *stateLabel() const { return m_state; }
    QLabel *detailLabel() const { return m_detail; }
    QPushButton *installButton() const { return m_install; }
    QPushButton *closeButton() const { return m_close; }
    QProgressBar *progressBar() const { return m_progress; }
    // The pause before the next update status request.
    const ClockTimer &statusPoll() const { return m_statusPoll; }

private:
    // The answer to a firmware request, for fwResult while the dialog exists.
    FeatureRequests::FirmwareAnswer firmwareResult();
    void showScreen();

    TKanzo *m_kanzo;
    TScrollBoxFix *m_scrollBox;
    FirmwareUpdateFlow m_flow;
    QLabel *m_title;
    QLabel *m_state;
    QLabel *m_detail;
    QProgressBar *m_progress;
    QPushButton *m_install;
    QPushButton *m_close;
    ClockTimer m_statusPoll;
};
