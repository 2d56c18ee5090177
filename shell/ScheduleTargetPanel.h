#pragma once

#include "core/ScheduleEditing.h"
#include "widgets/ISceneValue.h"

#include <QWidget>
#include <functional>
#include <optional>

class ColorSwatch;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class ToggleSwitch;
struct TargetPlaces;

// What a schedule entry or one of its actions does, shown with the one control its target's
// kind takes: a switch, a slider (dimmer, whole and real commands), a number box
// (temperature), a choice list (HVAC mode, choice commands), a text box (text commands), a
// colour circle (colour lights, colour temperature) or a button that opens the shutter popup.
// The panel only shows; the user's changes go to the callbacks and the owner stores them.
class ScheduleTargetPanel : public QWidget
{
public:
    explicit ScheduleTargetPanel(QWidget *parent = nullptr);

    // Shows the target (nothing without one: an empty name).
    void showTarget(std::optional<ScheduleTarget> target);
    // The shutter's verb line: position, and with slats the slat angle.
    void showShutterValue(int position, int slats, bool withSlats);
    // The number the slider stands at (real commands move in tenths).
    double sliderValue() const;
    void retranslate();
    void applyPlaces(const TargetPlaces &places);

    QLabel *title;
    QPushButton *changeButton;
    QLabel *name;
    QLabel *verb;
    ToggleSwitch *onOff;
    QDoubleSpinBox *number;
    ColorSwatch *colour;
    QSlider *slider;
    QLabel *sliderNumber; // the slider's value, beside it
    QLineEdit *edit;
    QComboBox *choice;
    QPushButton *valueButton;

    std::function<void()> onChangeTarget;
    std::function<void(int index)> onChoice;
    std::function<void(const QString &text)> onText;
    std::function<void(double value)> onNumber;
    std::function<void(double value)> onSlider;
    std::function<void(bool on)> onSwitch;
    std::function<void()> onColour;
    std::function<void()> onValueButton;

private:
    void showSliderNumber();
    void hideValueControls();
    void showCommand(const ScheduleTarget &target);
    void showPart(const ScheduleTarget &target);
    void showSlider(const SceneLevel &level);

    SceneLevel m_level;     // how the slider's positions read
    bool m_showing = false; // filling the controls: their change signals are not the user's
};
