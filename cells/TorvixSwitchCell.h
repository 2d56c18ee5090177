#pragma once

#include "cells/SwitchCellPolicy.h"
#include "cells/TJalzPopupForm.h"
#include "widgets/DockLayout.h"
#include "widgets/TorvixBaseCell.h"

#include <QImage>
#include <QList>
#include <array>
#include <optional>

class ClockTimer;
class SwitchImage;
class ToggleSwitch;

// The row of a "switch" component: one KNX on/off function. A tap writes "1" or "0"
// with datapoint type "1.001" to the send group; the row shows the state reported for
// the status group. The option text chooses the look: a toggle switch, an icon that
// follows the state, two buttons for a shutter or blind actuator (held: move on the
// send group; released early: step or stop on the stop group), or a shutter with
// position and slats whose position icon opens the shutter popup.
//
// A scene editor's row (no page component, a scene value) sends nothing: the toggle look
// sets the scene value instead.
class TorvixSwitchCell : public TorvixBaseCell, public IShutterPopupCell
{
    Q_OBJECT
public:
    TorvixSwitchCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixSwitchCell() override;

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void SelectCell(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void RefreshImages() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void updategrouping() override;
    void setEnabledChanged(bool e) override;

    void setShutterPosition(int p) override;
    void setShutterTilt(int t) override;

    // A tap of the row (or, in the toggle look, of the switch).
    void DoSwitch(QObject *Sender);
    // Sets the shown state and keeps the bus value in the component's cache.
    void setOnOff(bool on);
    // Shows the state on the switch or the pictures.
    void updateImages();
    void updatePositionIcon();
    void showJalzPopup();

    SwitchLook look() const { return m_look; }
    ToggleSwitch *switchControl() const { return m_switch; }
    // The buttons of the two-button looks (the on button is also the single icon); each is
    // made when a look first needs it, and none in the toggle look.
    SwitchImage *onButton() const { return swImage; }
    SwitchImage *offButton() const { return swImage2; }
    // The picture of a shutter's position: beside design one's buttons, else the icon.
    SwitchImage *positionImage() const;

    bool confirmb = false;
    bool stopJal = false;
    bool twobutton = false;
    bool inverted = false;
    bool old_readonly = false;
    bool fonoff = false;
    bool justStarted = false;
    bool longpressed = false;
    QString stopJalGroup;
    // Monotonic time of the last tap command; none yet.
    std::optional<qint64> lastManual;
    bool isJalz = false;
    bool onlypos = false;
    int positionIcon = 0;
    quint64 posID = 0;
    int pos = 50;
    quint64 tiltID = 0;
    int tilt = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showStatus(const QString &value);
    bool loadPictures(const SwitchOptions &o);
    void arrangeControls();
    // Plans w's place in the docking; dockPlanned docks the controls planned.
    void dockControl(QWidget *w, Dock where, QSizeF size, int left, int right, qreal areaTop = 0);
    void dockPlanned();
    void dockClassicButtons(qreal icon);
    void dockDesignButtons(qreal icon);
    void takeButtonPresses();
    void paintButtons();
    void toggleTap();
    void iconTap();
    void SWMouseDown(bool onButtonPressed);
    void SWMouseUp();
    void LongTimerDone();
    void releaseHeldButton();
    void sendOnOff(const QString &group, const QString &value);
    void askThen(const std::function<void(bool)> &act);
    void forEachControl(const std::function<void(QWidget *)> &apply) const;
    // The control in image, made (hidden) when it is not yet.
    SwitchImage *made(SwitchImage *&image);
    SwitchImage *&positionSlot();

    // A control's place in the row's docking.
    struct DockedControl
    {
        QWidget *widget;
        Dock where;
        QMargins margins;
        QSize size;
    };
    QList<DockedControl> m_plan;   // planned by the arrangement under way
    QList<DockedControl> m_docked; // as the last arrangement docked them, in order
    SwitchLook m_look = SwitchLook::Toggle;
    QString m_styleCode;
    QImage offImage, onImage;
    // The position pictures of the five bands in the colour they were made in.
    std::array<QImage, 5> jposImages;
    ArgbColor jposColor = 0;
    int jposFamily = 0;
    ToggleSwitch *m_switch;
    // The controls below the switch are made when a look first shows them: a page of many
    // rows in the toggle look makes none of them.
    SwitchImage *swImage = nullptr;  // single icon; the on button
    SwitchImage *swImage2 = nullptr; // the off button
    SwitchImage *swImage3 = nullptr; // the state (classic buttons) or the position beside
    ToLabel *topLabel = nullptr;     // the caption above the classic buttons
    ClockTimer *longtimer;
    // The button held down, until its release.
    std::optional<bool> m_held;
    // The state changed while the row was hidden: it is shown when the row shows.
    bool m_stateShownLate = false;
};
