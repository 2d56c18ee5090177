#pragma once

#include "views/ChargerStatus.h"
#include "widgets/TorvixBaseCell.h"

class ImageControl;
class QMovie;
class ToLabel;

// The row of an EV charging point that the gateway drives over OCPP (component kind
// "ocppcharger", the charger number in its status group). At the right edge it shows the
// connector's state as a picture (while charging over the charging animation, with the
// current above it) and, when the options allow it, one action button: fast charging on or
// off while a vehicle is connected, or unplug when charging finishes. A tap asks "Start
// charging?" or "Stop charging?" and sends the answer's action; the button sends without a
// question. Actions are writes of "1" to "ocpp-<n>-<action>".
//
// The status comes as Base64 of a JSON object under "cid" and 2^50 + 99 + 100 × n; the row
// keeps the last one in its node, so a new row shows it at once. A value that is not such an
// object changes nothing; a member that is missing or of another type keeps what was shown.
// Main thread only.
class TorvixOCPPChargerCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixOCPPChargerCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void SelectCell(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void RefreshImages() override;
    // One status value (Base64 of the charger's JSON object).
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    void onButtonClick();
    void DoAction(ChargerAction action);

    int ocpp_id = -1; // the charger number; below 1 sends and asks nothing
    const ChargerStatus &status() const { return m_status; }
    const ChargerOptions &options() const { return m_options; }
    ChargerButton currentButton() const { return m_button; }
    bool buttonSelected() const { return m_selected; }
    bool animationRuns() const;
    QString statusKey() const;

    ImageControl *statusicon = nullptr;
    ImageControl *statusiconbg = nullptr;
    ImageControl *buttonbg = nullptr;
    ImageControl *button = nullptr;
    ToLabel *currentLabel = nullptr;

private:
    void updateCellStatus();
    void showButton();

    ChargerStatus m_status;
    ChargerOptions m_options;
    ChargerButton m_button = ChargerButton::None;
    bool m_selected = false;
    QString m_extra; // the option text at creation, applied again on RefreshImages
    QMovie *gif = nullptr;
};
