#pragma once

#include "cells/ThermostatStatus.h"
#include "widgets/TorvixBaseCell.h"

class ImageControl;

// The thermostat ("rtc") row of design one: the caption on the left, the set point (and the
// room temperature above it) on the right and a small picture of the state or HVAC mode at
// the far right. A tap opens the shared thermostat popup for this thermostat as an overlay;
// the statuses the row reads go on to the popup while the popup is this row's.
class TorvixRTCSmallCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixRTCSmallCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixRTCSmallCell() override;

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void SelectCell(QObject *Sender) override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    void setRTCstatus(const QString &s);
    void UpdateRTC();

    const ThermostatStatus &status() const { return m_status; }

    ToLabel *valLabel2; // room temperature, above the middle
    ToLabel *valLabel;  // set point
    ImageControl *mainImage;

private:
    // The two value lines, docked at the right beside the picture.
    QWidget *valueColumn;
    ThermostatOptions m_options;
    ThermostatStatus m_status;
};
