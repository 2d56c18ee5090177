#pragma once

#include "cells/DimmerCellPolicy.h"
#include "cells/SendPacing.h"
#include "cells/TColorTempPopupForm.h"
#include "widgets/Backdrop.h"
#include "widgets/ISceneValue.h"
#include "widgets/TorvixBaseCell.h"

class ColorSwatch;
class QLineEdit;
class QSlider;
class ClockTimer;
class SwitchImage;

// The row of a "dimmer" component: a light with a brightness in percent ("5.001" to the
// send group), optionally an on/off bit group ("1.001") and a colour temperature held by a
// gateway component (sent by component id). It shows a brightness slider, or a plus/minus
// view with a value field; a tap switches the light between off and full (through the bit
// group: off, and back to the level before), switches between the two views, or opens the
// colour temperature popup. A colour temperature shows as a second slider in the row or as
// a colour dot.
//
// While the user drags, the brightness goes out at most once per 500 ms and the final value
// follows from the row's 250 ms timer; status for the brightness is not shown within 1 s of
// a send, for the colour temperature within 30 s. Values the row shows from status, the
// cache or a tap never send themselves.
//
// A scene editor's row (no page component, a scene value) sends nothing: the scene value
// takes the level and the colour temperature.
class TorvixDimmerCell : public TorvixBaseCell, public IColorTempPopupCell, public BackdropFollower
{
    Q_OBJECT
public:
    TorvixDimmerCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixDimmerCell() override;

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void SelectCell(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void updategrouping() override;
    void setEnabledChanged(bool e) override;

    void popupSliderChanged(int which, int value) override;
    // The classic track stands out from the page's picture under it.
    void backdropChanged() override;

    // The scene editor shows a colour temperature: the dot and the slider, nothing sent.
    void setCTEnabled(int kelvin);
    // The scene editor shows the slider's number beside it as level reads (with its unit,
    // in tenths for a real number), in that colour.
    void showNumberBeside(const SceneLevel &level, ArgbColor colour);
    // The timer's tick while a change waits: sends a pending final value once it may go out.
    void onSliderTimer();
    void showCTpopup();

    const DimmerOptions &options() const { return m_options; }
    int brightness() const;
    int colorTemperature() const { return CTvalue; }
    bool plusMinusShown() const { return m_plusMinus; }

    QSlider *slider;
    QSlider *sliderCT;
    ToLabel *percentageLabel;
    QLineEdit *valueedit;
    SwitchImage *minButton;
    SwitchImage *plusButton;
    ColorSwatch *CTbol;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onBrightnessMoved(int value);
    void onTemperatureMoved(int position);
    void showLevel(int level);
    void sendBrightness(int level);
    void sendTemperature();
    void sendGroup(const QString &group, const QString &eis, const QString &value);
    void writeSceneLevel(int level);
    void takeStatus(const QString &key, const QString &value);
    void placeControls();
    void styleControls();
    void styleSlider();
    void styleShownViewControls();
    void paintButton(SwitchImage *button, bool plus, bool pressed);
    void stepBy(int step);
    void onEditChange(const QString &text);
    void updateCTbol();
    bool popupIsMine() const;
    void tickWhileAChangeWaits();

    DimmerOptions m_options;
    SendPacing m_pacing;
    SendPacing m_pacingCT;
    ClockTimer *slidertimer;
    int LastValueSend = -1;
    int LastValueSendCT = -1;
    int prevvalue = 0;
    int CTvalue = 3500;
    bool m_plusMinus = false;
    bool m_numberBeside = false;
    SceneLevel m_numberLevel{.unit = QStringLiteral("%")}; // how the number beside reads
    ArgbColor m_numberColour = 0;                          // 0: the look's text colour
    QFont m_fieldFont;
    bool m_buttonsPainted = false;
    ArgbColor m_sliderUnder = 0; // what lies under the classic slider, 0 while not known
};
