#pragma once

#include "cells/FreeControlPolicy.h"
#include "widgets/TorvixBaseCell.h"

#include <optional>

class SwitchImage;
class ToLabel;

// The row of a set value with minus and plus buttons ("freecontrol", "tempcontrol"),
// optionally with a current value beside it: a room temperature set point with the measured
// temperature, say. A button moves the set value by a step within its limits and sends it at
// once; with a shift group the buttons send a set-point shift instead. For a second after a
// press, status of the set value is passed over so that the display does not jump back.
class TorvixFreeControlCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixFreeControlCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    // Values by group: the status group (the set value), "ct" (the current value) and
    // "shiftread" (the shift).
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void updategrouping() override;
    void setEnabledChanged(bool e) override;

    void PlusClick();
    void MinClick();
    void UpdateValueText();

    const FreeControlSettings &settings() const { return m_settings; }
    // The caption, the value line (classic) or current value (design one), and the set value
    // between the buttons (design one).
    ToLabel *topLabel;
    ToLabel *valLabel;
    ToLabel *valLabel2;
    SwitchImage *minButton;
    SwitchImage *plusButton;

    QString CTgroup;
    QString shiftReadGroup;
    double val = 0;
    double ctval = 0;
    double shiftval = 0;

private:
    void press(bool plus);
    bool showsCurrent() const;
    // The row reads its value from a status group and none came yet.
    bool shownAsUnknown() const;
    void placeControls();
    void paintButton(SwitchImage *button, bool pressed);
    qreal wantedHeight() const;

    bool m_valueKnown = false; // val was read from the gateway or the value cache

    FreeControlSettings m_settings;
    // Monotonic time of the last button press; none yet.
    std::optional<qint64> lastManualSend;
};
