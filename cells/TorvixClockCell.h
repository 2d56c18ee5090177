#pragma once

#include "cells/ClockText.h"
#include "core/ProgramClock.h"
#include "widgets/TorvixBaseCell.h"

class ShownTicker;

// The row of a date and time that the gateway keeps in a group as seconds since 1970 ("time"):
// the text at the right, moved on once a second between two values (option "tick") while the
// row is on screen, and at once when it shows again. The count is 64-bit, so the clock goes on
// past 2038.
class TorvixClockCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixClockCell(QObject *AOwner, TorvixPageComponent *pc, bool prevShadow,
                    QWidget *parent = nullptr);
    ~TorvixClockCell() override;

    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void updategrouping() override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void willShow() override;
    void willHide() override;
    // A whole number of the status group becomes the shown time; other texts and groups
    // change nothing.
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    // The timer's step: the time shown moves on by the whole seconds passed since the value
    // came (on a steady clock, so a late tick or one left out while hidden loses nothing).
    void onTick();
    QString getFormattedTime() const;
    // A timer runs: the row moves on by itself and is on screen.
    bool ticking() const;

    qint64 ival = 0;
    bool tick = true;
    bool halfHeight = false;
    ClockFormat format;

private:
    qreal wantedHeight() const;
    void showTime();

    ShownTicker *ticker;   // from the first value on, with "tick"
    bool m_known = false;  // a value came
    RunningSeconds m_time; // from the gateway's last value on
};
