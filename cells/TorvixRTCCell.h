#pragma once

#include "cells/ThermostatStatus.h"
#include "widgets/TorvixBaseCell.h"

#include <array>

class ImageControl;
class QTimer;
class ThermostatButton;

// The row of a thermostat ("rtc") in the classic design: caption, set point (and room
// temperature), minus and plus buttons that step the set point, a picture of the state
// while the thermostat does not regulate, and a row of up to six mode (or HVAC) buttons.
// A thermostat with a fan has a fan panel, opened by a tap on the caption, the fan line or
// the small fan: while it is open minus and plus step the fan speed; it closes 10 s after
// the last tap. The status is read under "rtc<value>" and every tap sends a numbered
// thermostat command, followed by two refreshes.
class TorvixRTCCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixRTCCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixRTCCell() override;

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void setEnabledChanged(bool e) override;

    // Applies a decoded status text and redraws.
    void setRTCstatus(const QString &s);
    void UpdateRTC();
    // Closes the fan panel once 10 s passed since the last tap.
    void Tick();

    const ThermostatStatus &status() const { return m_status; }
    const ThermostatOptions &options() const { return m_options; }
    bool fanPanelOpen() const { return showfanpanel; }

    // Monotonic time (TapClockNow) of the last tap on one of the cell's controls.
    qint64 lastManualSend = 0;

    ImageControl *minButton;
    ImageControl *plusButton;
    ToLabel *topLabel;
    ToLabel *valLabel;
    ToLabel *valLabel2;
    ImageControl *mainImage;
    ImageControl *fanImage1;
    ImageControl *fanImage2;
    QWidget *buttonsPanel;
    std::array<ThermostatButton *, 6> buttons;

private:
    enum class Tap { FanToggle, Control };
    void controlTapped(Tap kind, RtcCellControl control = RtcCellControl::Minus);
    void showPictureState(const TemperatureTexts &texts);
    void showRegulating(const TemperatureTexts &texts);
    void paintButtons();
    ArgbColor textColour() const;

    ThermostatOptions m_options;
    ThermostatStatus m_status;
    bool showfanpanel = false;
    bool showcurfan = false;
    int m_buttonBottom = 37;
    // Each mode button's picture and background picture.
    std::array<QString, 6> m_buttonPicture;
    std::array<QString, 6> m_buttonBackground;
    QTimer *ticktimer;
};
