#pragma once

#include "core/ProgramClock.h"
#include "gateway/FirmwareResult.h"
#include "gateway/TKanzo.h"
#include "shell/FirmwareUpdateFlow.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The firmware update dialog, a small modal window: the gateway's firmware version
// against the newest one the maker's web service offers, and, on request, the update
// with its progress until the gateway reboots. Every step waits for the controller's
// result; late results still update the hidden window.
class TFirmwareUpdateForm : public QDialog
{
    Q_OBJECT
public:
    TFirmwareUpdateForm(TKanzo *kanzo, QWidget *parent = nullptr);

    // The install button.
    void Button1Click();
    // A FirmwareResult kind with the reply's status and text.
    void fwResult(int error, int status, const QString &text);

    const FirmwareUpdateFlow &flow() const { return m_flow; }
    QLabel *stateLabel() const { return m_state; }
    QLabel *detailLabel() const { return m_detail; }
    QPushButton *installButton() const { return m_install; }
    QProgressBar *progressBar() const { return m_progress; }
    // The pause before the next update status request.
    const ClockTimer &statusPoll() const { return m_statusPoll; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // The answer to a firmware request, for fwResult while the dialog exists.
    FeatureRequests::FirmwareAnswer firmwareResult();
    void showScreen();
    void UpdateFormPosition();

    TKanzo *m_kanzo;
    FirmwareUpdateFlow m_flow;
    QLabel *m_title;
    QLabel *m_state;
    QLabel *m_detail;
    QProgressBar *m_progress;
    QPushButton *m_install;
    QPushButton *m_close;
    ClockTimer m_statusPoll;
};
