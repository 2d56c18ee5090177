#pragma once

#include "cells/ThermostatStatus.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class ImageControl;
class QLabel;
class ClockTimer;
class TScrollBoxFix;
class ThermostatButton;
class ThermostatDial;
class TorvixBaseCell;
class TorvixPageComponent;

// The large thermostat control of design one: a ring on which the user drags the set point,
// the room temperature and set point in its middle, a heating/cooling picture that switches
// between the two, a fan speed row and a row of mode (or HVAC) buttons. The compact cell
// opens it as an overlay of the main window (its content, ScrollBoxFix1, is what the
// overlay shows). Changes are gathered: a set point or mode is sent once 700 ms passed
// without a further change (counted by a 250 ms tick, which keeps running after the overlay
// closed so a pending change is still sent; the next opening sends it at once). The status comes
// from the opening cell, which the popup holds weakly. One popup serves the process; it is made by
// the first opening and kept. Main thread only.
class TRTCPopupForm : public QWidget
{
public:
    // The popup when it exists.
    static TRTCPopupForm *existing();
    // The popup, made when there is none.
    static TRTCPopupForm *instance();

    // Takes the component and its options; called before every opening.
    void setPC(TorvixPageComponent *component);
    // Prepares one opening: sizes, colours, pending changes dropped, the tick running.
    void FormShow();
    // Shrinks the popup as a whole where the room is smaller than its design.
    void fitInto(QSize room);
    // Lays out and repaints the content again (the opener calls it shortly after showing).
    void InitDelayed();
    // A decoded status text from the opening cell.
    void setRTCstatus(const QString &s);
    void UpdateRTC();
    // Asks the opening cell to read the status again.
    void RefreshValues();
    void UserActive();
    // Every 250 ms while a set point or mode waits for the user to stop: sends it.
    void Tick();

    void setParentCell(TorvixBaseCell *cell);
    TorvixBaseCell *parentCell() const;

    const ThermostatStatus &status() const { return m_status; }
    const ThermostatOptions &options() const { return m_options; }
    // The content's height as the overlay shows it.
    int contentHeight() const { return m_height; }

    TScrollBoxFix *ScrollBoxFix1;
    QWidget *MainPanel;
    QLabel *TitleLabel;
    ThermostatDial *CirclePanel;
    QLabel *TempLabel1;
    QLabel *TempLabel2;
    ThermostatButton *HeatCoolImage;
    ImageControl *StateIcon;
    QWidget *FanPanel;
    ThermostatButton *FanButton1;
    QLabel *FanLabel;
    ThermostatButton *FanButton2;
    QWidget *ButtonsPanel;
    std::array<ThermostatButton *, 6> modeButtons;

private:
    TRTCPopupForm();
    void ringPointer(int kind, QPointF point);
    void Panel2MouseXY(QPointF point);
    void setRTCtoMode(int n);
    void tickWhileASendWaits();
    // Sends the set point and mode that waited quietly long enough by now, or all that wait
    // without a time.
    void sendWaiting(std::optional<qint64> now);
    void HeatCoolImageClick();
    void fanPress(ThermostatButton *button, bool pressed);
    void fanClick(int direction);
    void paintModeButtons(int m);
    void send(ThermostatCommand command);
    void refreshAfter(std::initializer_list<int> delays);

    QPointer<TorvixPageComponent> pc;
    QPointer<TorvixBaseCell> m_parentCell;
    ThermostatOptions m_options;
    ThermostatStatus m_status;
    double prevSP = -1;
    bool recreatebmps = true;
    bool ignoreNextStatus = false;
    bool TempPanelMouseDown = false;
    // Monotonic times (TapClockNow) of the last mode tap and the last set point change.
    std::optional<qint64> sendModeAfter;
    std::optional<qint64> sendSetPoint;
    int setToMode = -1;
    double oldSetPoint = unknownTemperature;
    double setToSetPoint = -101;
    int m_height = 505;
    qreal m_scale = 1; // of the design, as the last room allowed
    ClockTimer *ticktimer;
    // ScrollBoxFix1 while it exists (a main window destroyed with the popup shown takes it).
    QPointer<TScrollBoxFix> m_content;
};
