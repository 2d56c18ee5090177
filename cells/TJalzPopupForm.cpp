/*
 * Runs the one shared shutter popup from the moment a caller opens it until its next opening
 * rebinds it. Opening replaces the binding, places the controls for the two ids, applies the theme
 * and then shows the given position and tilt. What the user does on the slider or the ring first
 * updates pos or tilt, then the opening cell and the gateway when that cell is an
 * IShutterPopupCell, and last the scene item and the callback. Values set from outside take a
 * separate path through setValue, which updates the display without reporting anything.
 */
#include "cells/TJalzPopupForm.h"

#include "cells/PopupLook.h"
#include "core/DialogHooks.h"
#include "core/SceneListItem.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// The designed geometry: the content panel inside the popup, and the slider's two
// places (beside the ring, or centred when there is none).
constexpr QSize popupSize(570, 592);
constexpr QRect panelRect(16, 32, 537, 537);
constexpr int sliderWidth = 19;
constexpr int sliderTop = 105;
constexpr int sliderLength = 305;
constexpr int sliderBesideRing = 127;
constexpr QPoint ringPlace(95, 95);
constexpr QSize percentSize(100, 42);
constexpr int percentTop = 39;

// The weak pointer turns null when the popup is destroyed, so the next open makes a fresh one
// instead of using a dead object.
QPointer<TJalzPopupForm> &instance()
{
    static QPointer<TJalzPopupForm> popup;
    return popup;
}

// The name has the form #AARRGGBB, so a colour's transparency survives in the style sheet.
QString colourName(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

// The negative margin lets the handle stand out 9 px on each side of the 6 px groove: 6 + 2 * 9 =
// 24, as wide as it is high, and the radius of 12 makes it a circle.
QString sliderStyle(QRgb track, QRgb handle)
{
    return QStringLiteral("QSlider::groove:vertical { background: %1; width: 6px; border-radius: "
                          "3px; } QSlider::handle:vertical { background: %2; height: 24px; "
                          "margin: 0 -9px; border-radius: 12px; }")
        .arg(colourName(track), colourName(handle));
}

// The classic look keeps its own grey track.
constexpr QRgb classicTrack = 0xff6e796d;

} // namespace

TJalzPopupForm *TJalzPopupForm::existing()
{
    return instance();
}

TJalzPopupForm *TJalzPopupForm::open(const JalzPopupBinding &binding, quint64 posID, quint64 tiltID,
                                     int pos, int tilt)
{
    if (!instance())
        instance() = new TJalzPopupForm();
    TJalzPopupForm *popup = instance();
    popup->bind(binding);
    popup->Init(posID, tiltID);
    const auto &overlay = dialogHooks().overlayWindow;
    if (!overlay)
        return popup;
    // FormShow draws the ring with the tilt held so far; the two setValue calls below then replace
    // the position and tilt of the last opening.
    popup->FormShow();
    overlay(popup, false, true, false);
    popup->setValue(1, pos);
    popup->setValue(2, tilt);
    return popup;
}

TJalzPopupForm::TJalzPopupForm()
    : DesignScaledPopup(popupSize)
    , MainPanel(new QWidget(this))
    , TitleLabel(new QLabel(MainPanel))
    , percentLabel(new QLabel(MainPanel))
    , TrackBar1(new QSlider(Qt::Vertical, MainPanel))
    , ring(new ShutterRingView(MainPanel))
{
    MainPanel->setGeometry(panelRect);
    MainPanel->setAttribute(Qt::WA_StyledBackground);
    TitleLabel->setGeometry(0, 15, panelRect.width(), 30);
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setTextFormat(Qt::PlainText);
    percentLabel->resize(percentSize);
    percentLabel->setAlignment(Qt::AlignCenter);
    ring->move(ringPlace);
    ring->onPointer = [this](ShutterRingView::Pointer kind, QPointF point) {
        ringPointer(kind, point);
    };
    // 0 at the top; the value is reported once the user lets go.
    TrackBar1->setRange(0, 100);
    TrackBar1->setInvertedAppearance(true);
    // Without tracking, valueChanged stays quiet while the handle is dragged, so one drag gives
    // the gateway one value rather than a stream.
    TrackBar1->setTracking(false);
    connect(TrackBar1, &QSlider::valueChanged, this, &TJalzPopupForm::onSliderChange);
    placeSlider(sliderBesideRing);
    showPercent();
}

// Overwrites each binding, also with null or empty values, so that nothing of the previous opener
// is still told of changes. A component takes precedence over the title.
void TJalzPopupForm::bind(const JalzPopupBinding &binding)
{
    if (binding.pc)
        setPC(binding.pc);
    else
        setName(binding.title);
    m_parentCell = binding.parentCell;
    parentObject = binding.parentObject;
    sceneItemChanged = binding.sceneItemChanged;
    onJalzChange = binding.onJalzChange;
}

// The scene item is held as a plain pointer, so its owner must call this before the item is freed.
// A call for an item the popup is not bound to changes nothing.
void TJalzPopupForm::releaseSceneItem(const SceneListItem *item)
{
    if (parentObject != item)
        return;
    parentObject = nullptr;
    sceneItemChanged = nullptr;
}

void TJalzPopupForm::setPC(TorvixPageComponent *component)
{
    pc = component;
    TitleLabel->setText(component ? component->Name : QString());
}

void TJalzPopupForm::setName(const QString &title)
{
    pc = nullptr;
    TitleLabel->setText(title);
}

// With slats the slider sits at x 127; without them it is centred at (537 - 19) / 2 = 259.
void TJalzPopupForm::Init(quint64 positionId, quint64 tiltId)
{
    posID = positionId;
    tiltID = tiltId;
    ring->setVisible(tiltID != 0);
    placeSlider(tiltID != 0 ? sliderBesideRing : (panelRect.width() - sliderWidth) / 2);
}

// Centres the percentage over the slider. For x = 259 the label starts at 259 + 9 - 50 = 218,
// which centres its 100 px in the panel.
void TJalzPopupForm::placeSlider(int x)
{
    TrackBar1->setGeometry(x, sliderTop, sliderWidth, sliderLength);
    percentLabel->move(x + sliderWidth / 2 - percentSize.width() / 2, percentTop);
    // The slider has to stay above the ring in the stacking order, or the ring would take the
    // pointer where the two overlap.
    TrackBar1->raise();
}

void TJalzPopupForm::FormShow()
{
    const bool designOne = getDesign() == 1;
    const bool scheme6 = getDesignScheme() == 6;
    RingLook look;
    if (designOne) {
        look.track = QColor::fromRgba(scheme6 ? 0xff727272 : 0xffa0a0a0);
        look.fill = QColor::fromRgba(scheme6 ? getHighlightTextColor() : getIconColor());
        look.roundThumb = false;
        MainPanel->setStyleSheet(popupPanelStyle(true));
        TrackBar1->setStyleSheet(sliderStyle(look.track.rgba(), look.fill.rgba()));
    } else {
        look.track = QColor::fromRgba(classicTrack);
        look.fill = Qt::white;
        // The classic branch also clears the slider's style sheet, since the same widgets may
        // still carry design one's from an earlier opening.
        MainPanel->setStyleSheet(popupPanelStyle(false));
        TrackBar1->setStyleSheet(QString());
    }
    // Classic has no icon colour (0), which leaves the slat untinted.
    look.slat = TLocalImages::imageNamedOfColor(QStringLiteral("lamel"), getIconColor());
    ring->setLook(look);

    paintPopupLabels({TitleLabel, percentLabel}, designOne);
    TitleLabel->setFont(getTitleFont());
    // The title grows with a large font but keeps at least its designed 30 px.
    TitleLabel->resize(panelRect.width(), qMax(30, TitleLabel->fontMetrics().height()));
    percentLabel->setFont(getSmallTextFont());
    setToArc(ringValueForTilt(tilt));
}

void TJalzPopupForm::setValue(int which, int value)
{
    if (which == 1) {
        pos = value;
        const QSignalBlocker quiet(TrackBar1); // showing a value never sends it
        TrackBar1->setValue(value);
        showPercent();
    } else if (which == 2) {
        // The tilt needs no signal blocker: setToArc just moves the ring, and changes are reported
        // from the pointer handling alone.
        tilt = value;
        setToArc(ringValueForTilt(tilt));
    }
}

void TJalzPopupForm::setToArc(int a)
{
    ring->setRingValue(a);
    TrackBar1->raise();
}

void TJalzPopupForm::showPercent()
{
    percentLabel->setText(QString::number(pos) + QStringLiteral(" %"));
}

// Reached when the user moves the slider; setValue blocks this signal. The cast gives null for an
// opener that is gone or is no shutter cell, and then nothing is sent.
void TJalzPopupForm::onSliderChange(int value)
{
    pos = value;
    if (auto *cell = dynamic_cast<IShutterPopupCell *>(m_parentCell.data())) {
        cell->setShutterPosition(pos);
        sendToGateway(pos, posID);
    }
    reportChange(1, pos);
    showPercent();
}

void TJalzPopupForm::ringPointer(ShutterRingView::Pointer kind, QPointF point)
{
    switch (kind) {
    case ShutterRingView::Pointer::Press:
        // Set before the point is judged, because jalzPanelMouse clears it again when the press
        // lies outside the band.
        mouseD = true;
        jalzPanelMouse(false, point);
        break;
    case ShutterRingView::Pointer::Move:
        if (mouseD)
            jalzPanelMouse(false, point);
        break;
    case ShutterRingView::Pointer::Release:
        // A press and its release are one action: once the band was left, it has sent.
        if (mouseD)
            jalzPanelMouse(true, point);
        mouseD = false;
        break;
    }
}

// A drag along the band turns the slats at once and sends on release; leaving the
// band ends the drag and sends the tilt reached. Each press sends at most once.
void TJalzPopupForm::jalzPanelMouse(bool send, QPointF point)
{
    const std::optional<RingHit> hit = ringHitAt(point, ShutterRingView::designSize);
    // A point without a hit leaves the tilt and the drag as they are.
    if (!hit)
        return;
    // Clearing mouseD makes the later moves and the release do nothing, which keeps it to one send
    // for each press. The scene item and callback need no report here, as the moves within the
    // band have already told them.
    if (!hit->inBand) {
        mouseD = false;
        if (auto *cell = dynamic_cast<IShutterPopupCell *>(m_parentCell.data())) {
            cell->setShutterTilt(tilt);
            sendToGateway(tilt, tiltID);
        }
        return;
    }
    // The ring follows the angle directly, while the tilt is derived from the same angle for the
    // cell and the gateway.
    setToArc(ringValueForAngle(hit->angle));
    tilt = tiltForAngle(hit->angle);
    tiltChanged(send);
}

// Runs for each accepted point of a drag: the cell and the bindings follow live, the gateway gets
// the tilt just when send is set.
void TJalzPopupForm::tiltChanged(bool send)
{
    if (auto *cell = dynamic_cast<IShutterPopupCell *>(m_parentCell.data())) {
        cell->setShutterTilt(tilt);
        if (send)
            sendToGateway(tilt, tiltID);
    }
    reportChange(2, tilt);
}

// Scene items and the change callback follow every change; they never send.
void TJalzPopupForm::reportChange(int which, int value)
{
    // The item is written before its controller is told, so the controller reads the new value.
    if (parentObject) {
        if (which == 1)
            parentObject->setIval(value);
        else
            parentObject->setRval(value);
        if (sceneItemChanged)
            sceneItemChanged(parentObject);
    }
    if (onJalzChange)
        onJalzChange(which, value);
}

// The value travels as decimal text. Without a gateway object it is dropped, not kept for later.
void TJalzPopupForm::sendToGateway(int value, quint64 cid)
{
    if (IKanzo *kanzo = Kanzo())
        kanzo->setValueForCID(QString::number(value), cid, 1, this);
}
