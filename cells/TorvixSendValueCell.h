#pragma once

#include "cells/SendValuePolicy.h"
#include "widgets/TorvixBaseCell.h"

#include <QPointer>

class ClockTimer;

// The row of a button ("sendvalue"): a tap sends the row's value to its group, runs or
// learns (on a long press) a gateway scene, opens a web address, opens a menu or an account
// of the main window, or ends the demo. A pulse button sends its value while pressed and its
// release value when let go, after at least "pulsMin" and at most "pulsMax" seconds; the
// release value goes out for every press, also when the row is left, hidden or freed first.
// Without a page (a row of the scene editor) a tap opens the row's scene value.
class TorvixSendValueCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixSendValueCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixSendValueCell() override;

    void setExtra(const QString &s) override;
    void SelectCell(QObject *Sender) override;
    void RefreshImages() override;
    // The floor plan's long press of the row's icon: longClickAction.
    bool doLongTap(qreal x, qreal y) override;

    // The tap's action (250 ms after the tap).
    void DoAction();
    // A long click of the row's icon on a floor plan: learns the scene after the user agrees.
    void longClickAction();
    void CellMouseDown();
    void CellMouseUp();
    void CellMouseLeave();

    const SendValueOptions &options() const { return m_options; }
    bool pulseOwed() const { return m_pulseOwed; }

    bool longpush = false;
    bool pulsDown = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void askThenLearn();
    void send(const QString &group, const QString &eis, const QString &value,
              bool answerToRow = true);
    void onMinTimer();
    void onMaxTimer();
    // Ends the press of a pulse: the release value goes out now, or when pulsMin is over.
    void endPulseWhenDue();
    // The destructor sends with no target: no answer may reach a row that is going.
    void sendUpValue(bool answerToRow = true);
    void armTimer(ClockTimer *&timer, double seconds, void (TorvixSendValueCell::*handler)());

    SendValueOptions m_options;
    qint64 startDown = 0; // monotonic ms
    bool m_pulseOwed = false;
    ClockTimer *minTimer = nullptr;
    ClockTimer *maxTimer = nullptr;
};
