#pragma once

#include "cells/ColorLightPolicy.h"
#include "cells/SendPacing.h"
#include "widgets/TorvixBaseCell.h"

#include <optional>

class ColorSwatch;
class ClockTimer;

// The row of an "rgb" component: a light whose colour is set through three group
// addresses, one byte each for red, green and blue ("5.010"). It shows its colour in a
// swatch at the right; a tap opens the colour wheel popup in the mode its options ask for.
// While the user drags in the popup the colour goes out, the three bytes in one multi-send,
// at most once per 500 ms, and the final colour follows from the row's 250 ms timer. Status
// for the colour is not shown within 1 s of a send.
//
// A scene editor's row (no page component, a scene value) sends nothing: the scene value
// takes the colour.
class TorvixRGBCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixRGBCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixRGBCell() override;

    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void updategrouping() override;
    void SelectCell(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    // The popup's colour pick.
    void onColorChange(ArgbColor colour);
    // The timer's tick while a colour waits: sends a final colour that has not gone out.
    void onColorTimer();
    // Shows a colour without sending it (the scene editor shows its item's colour).
    void setToColor(ArgbColor colour);

    ArgbColor color() const { return m_colour; }
    const ColorLightOptions &options() const { return m_options; }
    // The swatch of the current design.
    ColorSwatch *swatch() const;

private:
    void sendColor();
    void takeChannel(int channel, const QString &value);
    void arrangeSwatch();

    ColorLightOptions m_options;
    SendPacing m_pacing;
    std::optional<ArgbColor> LastValueSend;
    ArgbColor m_colour = 0xFF000000;
    ColorSwatch *colorC; // classic: a disc
    ColorSwatch *colorR; // design one: a rounded square
    ClockTimer *colortimer;
};
