#pragma once

#include "views/SEMElementState.h"
#include "widgets/TorvixBaseCell.h"

#include <QMargins>
#include <array>
#include <optional>

class ImageControl;
class ToLabel;

// The row of one energy-manager element (an appliance the gateway's energy manager starts and
// stops): the appliance type picture, the element's name above its state text, a priority
// button and a state picture. A tap switches the element on or off for the energy manager when
// the gateway allows it; the button switches its priority. Both send a command ("/semset") and
// change nothing themselves: the gateway's answer, the element as it is now, updates the row;
// until it comes (or the gateway's answer time ran out) further taps for the same setting send
// nothing.
//
// On a page (component kind "semelement" whose status group is the element id) the row shows
// what its node last held and every value for "cid<id>" or "<id>"; the node asks the gateway
// for the element over a live connection, at most every half hour. The energy-manager dialog
// makes rows without a node (classic look) and hands each its element. Element JSON that is not
// an object changes nothing but the texts; a member that is missing or of another type keeps
// what the row showed. Main thread only.
class TorvixSEMElementCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixSEMElementCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void doLayout(QObject *Sender) override;
    void SelectCell(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    // One element value: key is the id in decimal or "cid" and the id; value the element JSON.
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void setEnabledChanged(bool e) override;

    // The priority button was clicked.
    void onButtonClick();
    void DoAction(SEMAction action);

    quint64 npcid = 0; // the element id; 0 sends nothing
    // Margins of the type picture in the classic look (the dialog sets its own).
    QMargins typeIconMargins{5, 5, 5, 5};

    const SEMElementState &state() const { return m_state; }
    bool buttonShown() const { return m_button.shown; }
    bool buttonSelected() const { return m_button.selected; }
    ToLabel *topLabel = nullptr;
    ToLabel *bottomLabel = nullptr;
    ImageControl *typeicon = nullptr;
    ImageControl *statusicon = nullptr;
    ImageControl *buttonbg = nullptr;
    ImageControl *button = nullptr;

private:
    bool classicLook() const { return forceClassic || !DesignOne(); }
    ArgbColor iconColor() const;
    void showState();
    void showButton();

    SEMElementState m_state;
    SEMPrioButton m_button;
    bool buttonenabled = false;
    QString m_applied; // the element value shown last
    // TapClockNow of the enable and of the priority command awaiting the gateway's answer.
    std::array<std::optional<qint64>, 2> m_commandSentMs;
};
