#pragma once

#include "widgets/DesignScale.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class TorvixPageComponent;

// A cell that opens the colour temperature popup for its light: it is told every slider
// change and sends it itself.
class IColorTempPopupCell
{
public:
    virtual ~IColorTempPopupCell() = default;
    // which 1: the brightness 0..100; 2: the colour temperature position 0..100.
    virtual void popupSliderChanged(int which, int value) = 0;
};

// Who the popup works for; everything not given stays unbound.
struct ColorTempPopupBinding
{
    // Titles the popup with the component's name; without one the title is used.
    TorvixPageComponent *pc = nullptr;
    QString title;
    // The opening cell, an IColorTempPopupCell; held weakly.
    QObject *parentCell = nullptr;
    // Told (1, brightness) or (2, kelvin) after each change (the schedule editor).
    std::function<void(int which, int value)> onCTChange;
};

// The popup with two sliders for a light with colour temperature: brightness in percent
// and the colour temperature, 6500 K (cold) at the left to 2100 K (warm) at the right. One
// instance serves the process; it is never a window of its own but shown inside the main
// window through the overlay hook. It sends nothing itself. Main thread only.
class TColorTempPopupForm : public DesignScaledPopup
{
    Q_OBJECT
public:
    // The popup when it exists (it is made by the first open).
    static TColorTempPopupForm *existing();
    // Makes the popup when needed, binds it to the opener only (earlier bindings are
    // dropped) and, when the overlay hook is installed, applies the theme and shows it.
    // The opener then passes its values with setValue.
    static TColorTempPopupForm *open(const ColorTempPopupBinding &binding);
    // A cell that goes away closes the popup when the popup works for it, and only then.
    static void releaseCell(QObject *cell);

    void setPC(TorvixPageComponent *component);
    void setName(const QString &title);
    // Shows a value without reporting it: which 1 the brightness, 2 the temperature
    // position, 3 the temperature in kelvin.
    void setValue(int which, int value);
    // Applies the theme; open calls it before showing the popup.
    void FormShow();

    QObject *parentCell() const { return m_parentCell; }

    // The popup's own kelvin scale.
    static int kelvinForPosition(int position);
    static int positionForKelvin(int kelvin);

    QWidget *MainPanel;
    QLabel *TitleLabel;
    QLabel *percentLabel;
    QSlider *TrackBar1; // brightness
    QSlider *TrackBar2; // colour temperature position

private:
    TColorTempPopupForm();
    void bind(const ColorTempPopupBinding &binding);
    void onSliderChange(QSlider *sender, int value);
    void showPercent(int value);

    QPointer<TorvixPageComponent> pc;
    QPointer<QObject> m_parentCell;
    std::function<void(int, int)> onCTChange;
};
