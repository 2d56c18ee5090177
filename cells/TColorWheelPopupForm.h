#pragma once

#include "core/ColorRoutines.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class ColorSwatch;
class HueRingView;
class ModeButton;
class QLabel;
class QSlider;
class SaturationSquare;
class TScrollBoxFix;

// The colour picker of the colour light row and the schedule editor, in three modes chosen
// with the buttons at its bottom: 1 a hue ring with a saturation and lightness square, 2
// sliders for red, green and blue, 3 sliders for the saturation and brightness of a hue
// picked on the ring. Every change the user makes is reported at once through onColorPick;
// the popup sends nothing and has no OK button (a tap beside it closes the overlay).
//
// One instance serves the process; only its scroll box is shown, inside the main window
// through the overlay hook. The opener is held weakly. Main thread only.
class TColorWheelPopupForm : public QWidget
{
    Q_OBJECT
public:
    struct Opening
    {
        QObject *parentCell = nullptr; // a TorvixBaseCell told of the user's activity
        ArgbColor colour = 0xFF000000;
        std::function<void(ArgbColor)> onColorPick;
        bool designOne = false;
        int selectType = 1;
    };

    // The popup when it exists (it is made by the first open).
    static TColorWheelPopupForm *existing();
    // Makes the popup when needed, binds it to the opener (earlier bindings are dropped),
    // shows the colour without reporting it and, when the overlay hook is installed, shows
    // the popup in the mode asked for.
    static TColorWheelPopupForm *open(const Opening &opening);
    // A cell that goes away closes the popup when the popup works for it, and only then.
    static void releaseCell(QObject *cell);

    // The gateway's colour for a cell: the popup, when it works for that cell, shows it
    // without reporting it, unless the user holds one of its sliders.
    static void showCellColour(QObject *cell, ArgbColor colour);

    // Shows a colour as the current one without reporting it.
    void SetColor(ArgbColor colour);
    // Makes a colour current and reports it (unless SetColor is showing it).
    void updateColorPreview(ArgbColor colour);
    void setSelectionType(int mode);
    // Applies the design and the mode; open calls it before showing the popup.
    void FormShow();
    // Shrinks the popup as a whole where the room is smaller than its design.
    void fitInto(QSize room);
    // A release on the hue ring at that point of the ring picture.
    void ColorWheelImageMouseUp(QPointF at);

    ArgbColor currentColor() const { return FcurrentColor; }
    ArgbColor baseColor() const { return FbaseColor; }
    int selectType() const { return SelectType; }
    QObject *parentCell() const { return m_parentCell; }
    TScrollBoxFix *scrollBox() const { return ScrollBoxFix1; }

    TScrollBoxFix *ScrollBoxFix1;
    QWidget *Panel1;
    QWidget *innerPanel;
    ColorSwatch *Circle1;
    HueRingView *ColorWheelImage;
    SaturationSquare *ColorQuad1;
    QSlider *redSlider;
    QSlider *greenSlider; // also the saturation in mode 3
    QSlider *blueSlider;
    QSlider *alphaSlider;                    // also the brightness in mode 3
    std::array<ColorSwatch *, 4> swatches;   // red, green, blue, alpha
    std::array<QLabel *, 2> levelLabels;     // above the saturation and brightness sliders
    std::array<ModeButton *, 3> modeButtons; // wheel, brightness, sliders

private:
    TColorWheelPopupForm();
    void redSliderChange();
    void squarePicked(ArgbColor colour);
    void UserActive();
    void placeSliders();
    void paintModeButtons();
    void styleSliders();
    void setSlidersQuietly(ArgbColor colour);
    // The swatches' rings and the level labels stand out from the disc under them.
    void markSliders();

    bool settingColor = false;
    ArgbColor FcurrentColor = 0;
    ArgbColor FbaseColor = 0;
    std::function<void(ArgbColor)> onColorPick;
    QPointer<QObject> m_parentCell;
    // The scroll box goes with the main window when that is freed while it shows it.
    QPointer<QWidget> m_box;
    int SelectType = 1;
    bool DesignOne = false;
    qreal m_scale = 1; // of the design, as the last room allowed
};
