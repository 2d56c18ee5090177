#pragma once

#include "cells/ShutterRing.h"
#include "widgets/DesignScale.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class SceneListItem;
class TorvixPageComponent;

// A cell that opens the shutter popup for its live values: it is told the position
// and tilt the user sets, and the popup sends them to the gateway.
class IShutterPopupCell
{
public:
    virtual ~IShutterPopupCell() = default;
    virtual void setShutterPosition(int pos) = 0;
    virtual void setShutterTilt(int tilt) = 0;
};

// Who the popup works for; everything not given stays unbound.
struct JalzPopupBinding
{
    // A switch cell's component titles the popup with its name; without one the title
    // is used.
    TorvixPageComponent *pc = nullptr;
    QString title;
    // The opening cell (an IShutterPopupCell): values go to the gateway by component id.
    QObject *parentCell = nullptr;
    // A scene item being edited: position into its integer value, tilt into its red
    // value; nothing is sent. sceneItemChanged (the scene list controller) is told after
    // each change.
    SceneListItem *parentObject = nullptr;
    std::function<void(SceneListItem *)> sceneItemChanged;
    // Told (1, position) or (2, tilt) after each change; nothing is sent.
    std::function<void(int which, int value)> onJalzChange;
};

// The popup that sets a shutter's position and, with slats, their tilt: a title, a
// vertical position slider with its percentage and, for slats, the slat ring. One
// instance serves the process; it is never a window of its own but shown inside the
// main window through the overlay hook. Main thread only.
class TJalzPopupForm : public DesignScaledPopup
{
public:
    // The popup when it exists (it is made by the first open).
    static TJalzPopupForm *existing();
    // Makes the popup when needed, binds it to the opener only (earlier bindings are
    // dropped), sets the two component ids and, when the overlay hook is installed,
    // applies the theme, shows the popup and passes the current values. Without the hook
    // the popup is bound but not shown.
    static TJalzPopupForm *open(const JalzPopupBinding &binding, quint64 posID, quint64 tiltID,
                                int pos, int tilt);

    // The scene item goes away: the popup stops writing into it (and telling about it).
    void releaseSceneItem(const SceneListItem *item);
    // Binds the popup to a switch cell's component and titles it with the name.
    void setPC(TorvixPageComponent *component);
    // Binds the popup to no component and sets the title.
    void setName(const QString &title);
    // The component ids; tiltID 0 hides the ring and centres the slider.
    void Init(quint64 positionId, quint64 tiltId);
    // Applies the theme; openers call it right before showing the popup.
    void FormShow();
    // Shows a value without sending it: which 1 the position, 2 the tilt.
    void setValue(int which, int value);
    void setToArc(int a);

    QObject *parentCell() const { return m_parentCell; }
    int position() const { return pos; }
    int slatTilt() const { return tilt; }

    QWidget *MainPanel;
    QLabel *TitleLabel;
    QLabel *percentLabel;
    QSlider *TrackBar1;
    ShutterRingView *ring;

private:
    TJalzPopupForm();
    void bind(const JalzPopupBinding &binding);
    void onSliderChange(int value);
    void jalzPanelMouse(bool send, QPointF point);
    void ringPointer(ShutterRingView::Pointer kind, QPointF point);
    void tiltChanged(bool send);
    void reportChange(int which, int value);
    void sendToGateway(int value, quint64 cid);
    void placeSlider(int x);
    void showPercent();

    QPointer<TorvixPageComponent> pc;
    bool mouseD = false;
    quint64 posID = 0;
    quint64 tiltID = 0;
    int pos = 0;
    int tilt = 0;
    QPointer<QObject> m_parentCell;
    SceneListItem *parentObject = nullptr;
    std::function<void(SceneListItem *)> sceneItemChanged;
    std::function<void(int, int)> onJalzChange;
};
