/*
 * Runs the one shared thermostat popup: it shows the status texts it is given and turns taps and
 * drags into gateway commands. An opener calls setPC before FormShow, because the layout depends
 * on the options read there and because FormShow clears choices that setPC has first sent. Status
 * texts and user input both change m_status, and UpdateRTC redraws from it. Mode and set point
 * choices are shown at once but wait in sendModeAfter and sendSetPoint until the user has been
 * quiet for a while; the timer then sends them. Fan steps and the heat or cool switch go out
 * directly.
 */
#include "cells/TRTCPopupForm.h"

#include "cells/ThermostatButton.h"
#include "cells/ThermostatDial.h"
#include "cells/ThermostatRing.h"
#include "core/DelayedCalls.h"
#include "core/ProgramClock.h"
#include "core/TapDebounce.h"
#include "model/TorvixPageComponent.h"
#include "widgets/DesignScale.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QLabel>

namespace {

constexpr int popupWidth = 497;
constexpr int panelWidth = 477;
constexpr QPoint panelPlace(16, 8);
// A choice goes out at the first tick more than 700 ms after it. With ticks 250 ms apart and the
// timer started by that choice, this is the third tick, at about 750 ms.
constexpr qint64 quietMs = 700;
constexpr QRgb greyPicture = 0xcc4d4d4d;

// The colours of one opening: the theme's in design one; the classic design, which has
// none, gets a dark panel with white text.
struct PopupLook
{
    // popupLook fills these by position, so a field added or moved here must be added or moved in
    // both of its lists too.
    QRgb panel, title, subText, valueText, buttonBG, buttonBGSel, buttonFG, buttonFGSel, icon;
};

// Read anew for each use rather than stored, so a redraw follows the design and theme of that
// moment.
PopupLook popupLook()
{
    if (getDesign() == 1)
        return {getCellBGColor(),    getHeaderTextColor(),  getSubTextColor(),
                getValueTextColor(), getButtonBGColor(),    getButtonBGSelColor(),
                getButtonFGColor(),  getButtonFGSelColor(), getIconColor()};
    return {0xff3a3a3a, 0xffffffff, 0xffc8c8c8, 0xffffffff, 0xff505257,
            0xff5f6480, 0xffffffff, 0xffffffff, 0xffffffff};
}

// Becomes null when the popup is deleted, and is also cleared by hand once the popup's content is
// gone.
QPointer<TRTCPopupForm> &popupInstance()
{
    static QPointer<TRTCPopupForm> popup;
    return popup;
}

void setLabelLook(QLabel *label, const QFont &font, QRgb colour)
{
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                             .arg(QColor::fromRgba(colour).name(QColor::HexArgb)));
}

QLabel *centredLabel(QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    // Names come from the component's data; as plain text, characters that look like markup are
    // shown as they are.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TRTCPopupForm *TRTCPopupForm::existing()
{
    return popupInstance();
}

TRTCPopupForm *TRTCPopupForm::instance()
{
    if (!popupInstance())
        popupInstance() = new TRTCPopupForm();
    return popupInstance();
}

// Many of these widgets take MainPanel or FanPanel as parent. Members are initialised in the order
// of their declaration, so in the class both panels must stay declared before the widgets built on
// them.
TRTCPopupForm::TRTCPopupForm()
    : ScrollBoxFix1(new TScrollBoxFix(this))
    , MainPanel(new QWidget)
    , TitleLabel(centredLabel(MainPanel, {0, 15, panelWidth, 30}))
    , CirclePanel(new ThermostatDial(MainPanel))
    , TempLabel1(centredLabel(MainPanel, {113, 135, 250, 50}))
    , TempLabel2(centredLabel(MainPanel, {113, 185, 250, 50}))
    , HeatCoolImage(new ThermostatButton(MainPanel))
    , StateIcon(new ImageControl(MainPanel))
    , FanPanel(new QWidget(MainPanel))
    , FanButton1(new ThermostatButton(FanPanel))
    , FanLabel(centredLabel(FanPanel, {80, 0, 157, 80}))
    , FanButton2(new ThermostatButton(FanPanel))
    , ButtonsPanel(new QWidget(MainPanel))
    , ticktimer(new ClockTimer(this))
{
    m_content = ScrollBoxFix1;
    // The scroll box takes over this widget, and through it the panel with the dial, labels and
    // buttons. They are therefore freed with the scroll box, not with the popup.
    auto *content = new QWidget;
    MainPanel->setParent(content);
    MainPanel->move(panelPlace);
    MainPanel->setAttribute(Qt::WA_StyledBackground);
    MainPanel->setObjectName(QStringLiteral("rtcPopupPanel"));
    ScrollBoxFix1->setWidget(content);
    ScrollBoxFix1->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    ScrollBoxFix1->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    CirclePanel->setGeometry(113, 64, 250, 250);
    CirclePanel->onPointer = [this](ThermostatDial::Pointer kind, QPointF at) {
        ringPointer(int(kind), at);
    };
    HeatCoolImage->setGeometry(218, 250, 40, 30);
    HeatCoolImage->onClick = [this] { HeatCoolImageClick(); };
    // Centred over the dial: 198 + 40 = 238 and 113 + 125 = 238. UpdateRTC shows either this icon
    // or the dial, not both.
    StateIcon->setGeometry(198, 150, 80, 80);
    StateIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    StateIcon->hide();

    FanPanel->setGeometry(80, 350, 317, 120);
    FanButton1->setGeometry(0, 0, 80, 80);
    FanButton2->setGeometry(237, 0, 80, 80);
    // Pressing and releasing just recolour a fan button; the step itself is sent by the click, -1
    // for the left button and 1 for the right.
    for (auto [button, direction] : {std::pair{FanButton1, -1}, std::pair{FanButton2, 1}}) {
        button->setMargins(0, 14);
        button->onPress = [this, button] { fanPress(button, true); };
        button->onRelease = [this, button] { fanPress(button, false); };
        button->onClick = [this, direction] { fanClick(direction); };
    }

    for (size_t n = 0; n < modeButtons.size(); ++n) {
        auto *button = new ThermostatButton(ButtonsPanel);
        button->setMargins(0, 18);
        // Modes count from 1 while the array counts from 0, so the first button asks for mode 1.
        button->onClick = [this, n] {
            UserActive();
            setRTCtoMode(int(n) + 1);
        };
        button->hide();
        modeButtons[n] = button;
    }

    ScrollBoxFix1->fitToRoom = [this](QSize room) { fitInto(room); };

    // The timer is set up but not started: it runs just while a mode or set point waits to be
    // sent.
    ticktimer->setInterval(250);
    connect(ticktimer, &ClockTimer::timeout, this, &TRTCPopupForm::Tick);
    // The content goes with a main window destroyed while it showed the popup: so does the
    // popup, and the next opening makes a new one.
    connect(ScrollBoxFix1, &QObject::destroyed, this, [this] {
        // deleteLater takes effect later, from the event loop. Clearing the pointer now keeps an
        // opening before then from getting a popup whose content is gone.
        if (popupInstance() == this)
            popupInstance() = nullptr;
        ticktimer->stop();
        deleteLater();
    });
}

void TRTCPopupForm::setPC(TorvixPageComponent *component)
{
    // What the user chose on the last opening goes out now, for its own thermostat, rather
    // than being dropped by this one.
    sendWaiting(std::nullopt);
    // Switched after the flush above, since send takes the thermostat's id from pc and the steps
    // and mode commands depend on the old m_options.
    pc = component;
    // Another thermostat's values never show under this one's title, nor count for its
    // set point steps.
    m_status = ThermostatStatus();
    oldSetPoint = unknownTemperature;
    TitleLabel->setText(component ? component->Name : QString());
    // Without a component the options are read from an empty text and the title is empty.
    m_options = readThermostatOptions(component ? component->extra : QString());
    ButtonsPanel->setVisible(m_options.showMode);
}

// This cell is told of the user's activity and is asked to refresh after commands. With none set,
// commands still go out but no refresh follows.
void TRTCPopupForm::setParentCell(TorvixBaseCell *cell)
{
    m_parentCell = cell;
}

TorvixBaseCell *TRTCPopupForm::parentCell() const
{
    return m_parentCell;
}

void TRTCPopupForm::FormShow()
{
    // The height depends on which rows the options show, so setPC must have read them before.
    m_height = popupHeight(m_options.showFanIcon, m_options.showMode);
    const PopupLook look = popupLook();
    const bool dark = getDesign() != 1 || isColoredScheme();
    CirclePanel->setKnob(TLocalImages::getResourceImage(dark ? QStringLiteral("rtcdesign01-r4dm")
                                                             : QStringLiteral("rtcdesign01-r4")));

    ScrollBoxFix1->preferedWidth = popupWidth;
    ScrollBoxFix1->preferedHeight = m_height;
    ScrollBoxFix1->resize(popupWidth, m_height);
    ScrollBoxFix1->widget()->resize(popupWidth, m_height);
    // The panel starts 8 px down, so 30 px less height leaves 22 px free below it.
    const int panelHeight = m_height - 30;
    MainPanel->resize(panelWidth, panelHeight);
    MainPanel->setStyleSheet(QStringLiteral("#rtcPopupPanel { background-color: %1; "
                                            "border-radius: 12px; }")
                                 .arg(QColor::fromRgba(look.panel).name(QColor::HexArgb)));
    // The mode row keeps to the panel's bottom.
    ButtonsPanel->setGeometry(0, panelHeight - 116, panelWidth, modeRowHeight);

    setLabelLook(TitleLabel, getTitleFont(), look.title);
    // Must follow setLabelLook: both the height and the shortened text below are measured with the
    // font set there. The text starts again from the component's full name, so a name cut on an
    // earlier opening is not cut twice.
    TitleLabel->resize(panelWidth, qMax(30, TitleLabel->fontMetrics().height()));
    // A long name ends in "…" within the panel's margins rather than being cut at both ends.
    TitleLabel->setText(TitleLabel->fontMetrics().elidedText(pc ? pc->Name : QString(),
                                                             Qt::ElideRight, panelWidth - 24));
    setLabelLook(TempLabel1, getMediumFont(), look.subText);
    setLabelLook(TempLabel2, getLargeFont(), look.valueText);
    setLabelLook(FanLabel, getMediumFont(), look.valueText);

    // Forces the next UpdateRTC to set the dial's fraction even when the set point equals the last
    // one drawn, because the range may belong to another thermostat.
    recreatebmps = true;
    prevSP = -1;
    TempPanelMouseDown = false;
    // Choices still waiting are dropped here. Those of the last opening survive because setPC
    // sends them first; calling FormShow without it would lose them.
    sendModeAfter.reset();
    sendSetPoint.reset();
    // -1 stands for no mode chosen, and sendWaiting sends none then. setToSetPoint counts just
    // while sendSetPoint is set.
    setToMode = -1;
    setToSetPoint = -101;
    // Left over from an earlier opening, this flag would swallow the first status of the new one.
    ignoreNextStatus = false;
    // The buttons stay hidden until UpdateRTC places them from the options and the status.
    for (ThermostatButton *button : modeButtons)
        button->hide();
    ticktimer->stop();
}

// The scale is kept because paintModeButtons lays its row out at design size and then has to
// shrink it to match the rest.
void TRTCPopupForm::fitInto(QSize room)
{
    const QSize design(popupWidth, m_height);
    m_scale = fitDesignBox(ScrollBoxFix1, design, room);
    ScrollBoxFix1->widget()->resize(scaledSize(design, m_scale));
}

void TRTCPopupForm::InitDelayed()
{
    if (!m_content)
        return;
    // Repaints at once and again after 200 and 400 ms. The calls hold the scroll box rather than
    // the popup.
    for (int ms : {0, 200, 400}) {
        TScrollBoxFix *content = m_content;
        RunDelayed(
            content,
            [content] {
                content->widget()->update();
                content->update();
            },
            ms);
    }
}

void TRTCPopupForm::setRTCstatus(const QString &s)
{
    // After a mode choice one status is skipped whole, so that a status still carrying the old
    // mode does not flip the buttons back.
    if (ignoreNextStatus) {
        ignoreNextStatus = false;
        return;
    }
    // oldSetPoint is the gateway's value, from which steps are counted, so it changes just when
    // the text really held a set point. It is taken before a waiting choice covers it: with 20
    // from the gateway and 22 dragged, oldSetPoint becomes 20 while the dial keeps showing 22.
    bool setPointGiven = false;
    applyThermostatStatus(m_status, s, &setPointGiven);
    if (setPointGiven)
        oldSetPoint = m_status.setPoint;
    // A change on the ring still to be sent stays shown.
    if (sendSetPoint)
        m_status.setPoint = setToSetPoint;
    UpdateRTC();
}

// Redraws the whole popup from m_status and m_options and sends nothing, so status texts and user
// input can both end here.
void TRTCPopupForm::UpdateRTC()
{
    if (prevSP != m_status.setPoint)
        recreatebmps = true;
    const int m = popupModeIndex(m_status);
    // The dial's fraction is set again when the set point changed or FormShow asked for it; other
    // updates leave the dial alone.
    if (recreatebmps) {
        recreatebmps = false;
        prevSP = m_status.setPoint;
        CirclePanel->setFraction(
            ringFraction(m_status.setPoint, m_options.tempMin, m_options.tempMax));
    }
    const PopupLook look = popupLook();
    const TemperatureTexts texts = temperatureTexts(m_status, popupUnitText(m_options));
    TempLabel1->setText(m_options.showCurrentTemp ? texts.room : QString());
    TempLabel2->setText(texts.setPoint);
    HeatCoolImage->setPicture(
        TLocalImages::getResourceImage(popupHeatCoolPicture(m_status.heatCoolState)));
    StateIcon->setBitmap(TLocalImages::imageNamedOfColor(
        designStatePicture(m_status.iconState, m_options.showEcoType), look.icon));

    // Mode 3 shows the dial with its temperatures; the others show one large state icon in its
    // place.
    const bool ring = m == 3;
    CirclePanel->setVisible(ring);
    TempLabel1->setVisible(ring);
    TempLabel2->setVisible(ring);
    HeatCoolImage->setVisible(ring && m_options.showHeatCoolState);
    StateIcon->setVisible(!ring);

    if (m_options.showFanIcon) {
        const QRgb fg = m_status.canOperate ? look.buttonFG : greyPicture;
        FanButton1->setFace(look.buttonBG, 8);
        FanButton2->setFace(look.buttonBG, 8);
        FanButton1->setPicture(TLocalImages::imageNamedOfColor(QStringLiteral("rtc036d1"), fg));
        FanButton2->setPicture(TLocalImages::imageNamedOfColor(QStringLiteral("rtc035d1"), fg));
        // Even with the fan option on, the row appears only with the dial and when fanApplies
        // accepts the current heating or cooling state.
        FanPanel->setVisible(ring && fanApplies(m_options, m_status.heatCoolState));
        FanLabel->setText(fanSpeedText(m_status.currentFanSpeed, m_status.setFanSpeed));
    } else {
        FanPanel->hide();
    }
    paintModeButtons(m);
}

// Two sets of buttons share the same six widgets: the HVAC modes, or the fixed modes with a slot
// for each option. Flags, pictures and places are matched by index, so their order must agree.
void TRTCPopupForm::paintModeButtons(int m)
{
    const PopupLook look = popupLook();
    std::array<bool, 6> shown{};
    QStringList pictures;
    int selected = 0;
    bool grey = !m_status.canOperate;
    if (m_options.HVACcontrol) {
        shown = m_options.showHVACB;
        for (int n = 1; n <= 6; ++n)
            pictures << hvacPicture(n);
        selected = hvacButtonOfMode(m_status.HVACcontrol_v);
        // An HVAC value of -2 greys the row just as a thermostat that cannot be operated does.
        grey = grey || m_status.HVACcontrol_v == -2;
    } else {
        // The third button is always offered and the sixth never; the empty last picture keeps the
        // list at six entries like the other arrays.
        shown = {m_options.showOnOffIcon, m_options.showEcoIcon, true,
                 m_options.showAwayIcon,  m_options.showBPIcon,  false};
        pictures << QStringLiteral("rtc008d1")
                 << (m_options.showEcoType == 2 ? QStringLiteral("rtc023d1")
                                                : QStringLiteral("rtc022d1"))
                 << QStringLiteral("rtc021d1") << QStringLiteral("rtc020d1")
                 << QStringLiteral("rtc004d1") << QString();
        selected = m;
    }
    // A greyed row passes 0 as the selection, so no button stands out as chosen.
    const auto places =
        modeRowPlaces(shown, grey ? 0 : selected, m_options.HVACcontrol, panelWidth);
    // Placed on the row at its design size: a place set on the scaled row could equal the
    // scaled value of an earlier place and be taken for it, leaving the button where it was.
    scaleDesign(ButtonsPanel, 1);
    for (size_t n = 0; n < modeButtons.size(); ++n) {
        ThermostatButton *button = modeButtons[n];
        const ModeButtonPlace &place = places[n];
        button->setVisible(place.shown);
        const QRgb bg = place.selected ? look.buttonBGSel : look.buttonBG;
        const QRgb fg = grey ? greyPicture : place.selected ? look.buttonFGSel : look.buttonFG;
        button->setFace(bg, 8);
        button->setPicture(TLocalImages::imageNamedOfColor(pictures.value(int(n)), fg));
        button->setShadow(place.selected);
        button->setGeometry(place.rect);
    }
    // Back to the scale fitInto last worked out, so the new places shrink with the rest of the
    // popup.
    scaleDesign(ButtonsPanel, m_scale);
}

void TRTCPopupForm::RefreshValues()
{
    if (m_parentCell)
        m_parentCell->RefreshValues();
}

void TRTCPopupForm::UserActive()
{
    if (m_parentCell)
        m_parentCell->userActive();
}

// A press starts a drag, and moves count just while it lasts. Leaving the dial ends the drag but
// keeps a set point already picked, which still goes out after the quiet time.
void TRTCPopupForm::ringPointer(int kind, QPointF point)
{
    switch (ThermostatDial::Pointer(kind)) {
    case ThermostatDial::Pointer::Press:
        TempPanelMouseDown = true;
        UserActive();
        Panel2MouseXY(point);
        break;
    case ThermostatDial::Pointer::Move:
        if (TempPanelMouseDown)
            Panel2MouseXY(point);
        break;
    case ThermostatDial::Pointer::Release:
        UserActive();
        TempPanelMouseDown = false;
        Panel2MouseXY(point);
        break;
    case ThermostatDial::Pointer::Leave:
        TempPanelMouseDown = false;
        break;
    }
}

void TRTCPopupForm::Panel2MouseXY(QPointF point)
{
    if (!m_status.canOperate)
        return;
    // Measured against the dial's current width, so the point is also read correctly when the
    // popup is scaled down.
    const std::optional<double> v =
        ringSetPointAt(point, CirclePanel->width(), m_options.tempMin, m_options.tempMax);
    if (!v)
        return;
    m_status.setPoint = *v;
    setToSetPoint = *v;
    // Each accepted point restarts the quiet time, so a drag is sent once it has come to rest and
    // not at every move.
    sendSetPoint = TapClockNow();
    tickWhileASendWaits();
    UpdateRTC();
}

// Shows the chosen mode at once and leaves the sending to the timer. Tapping through several modes
// quickly restarts the wait each time, so just the last one is sent.
void TRTCPopupForm::setRTCtoMode(int n)
{
    if (!m_status.canOperate)
        return;
    // A mode choice discards a set point still waiting. The reverse does not hold: a drag leaves a
    // waiting mode in place, and both are sent.
    sendSetPoint.reset();
    sendModeAfter = TapClockNow();
    tickWhileASendWaits();
    setToMode = n;
    m_status.iconState = popupIconStateForMode(n, m_options.HVACcontrol);
    if (m_options.HVACcontrol)
        m_status.HVACcontrol_v = hvacModeOfButton(n);
    ignoreNextStatus = true;
    UpdateRTC();
}

// Sending clears what was due, so the check after it stops the timer once neither choice is left.
void TRTCPopupForm::Tick()
{
    sendWaiting(TapClockNow());
    if (!sendModeAfter && !sendSetPoint)
        ticktimer->stop();
}

void TRTCPopupForm::sendWaiting(std::optional<qint64> now)
{
    // Without a time each waiting choice counts as due, which is how setPC flushes them. With one,
    // exactly 700 ms is still too early.
    const auto quietSince = [now](qint64 since) { return !now || *now - since > quietMs; };
    if (sendModeAfter && quietSince(*sendModeAfter) && setToMode != -1) {
        UserActive();
        // Set again although setRTCtoMode did so, since a status that came during the wait may
        // have put the old mode back.
        if (m_options.HVACcontrol)
            m_status.HVACcontrol_v = hvacModeOfButton(setToMode);
        send(popupModeCommand(setToMode, m_options.HVACcontrol));
        refreshAfter({500});
        sendModeAfter.reset();
    }
    if (sendSetPoint && quietSince(*sendSetPoint)) {
        UserActive();
        // The gateway takes steps, not a target temperature. With oldSetPoint 21, a step size of
        // 0.5 and three steps down, three commands go out and oldSetPoint becomes 21 - 3 * 0.5 =
        // 19.5.
        const SetPointSteps steps = setPointSteps(oldSetPoint, setToSetPoint, m_options.stepSize);
        for (int i = 0; i < steps.count; ++i)
            send({RtcCommand::SetPointStep, steps.direction});
        // The gateway moves by the steps sent; a further drag before its status arrives
        // counts from there.
        oldSetPoint += steps.count * steps.direction * m_options.stepSize;
        refreshAfter({100, 500});
        sendSetPoint.reset();
    }
}

// A timer already running is left alone, so the moves of a drag do not disturb its interval.
void TRTCPopupForm::tickWhileASendWaits()
{
    if (!ticktimer->isActive())
        ticktimer->start();
}

// Sent without a quiet time, and m_status is left as it is: the picture changes when a later
// status reports the new state.
void TRTCPopupForm::HeatCoolImageClick()
{
    if (!m_status.canOperate || !m_options.canManualHeatCoolChange)
        return;
    send(heatCoolToggle(m_status.heatCoolState));
    refreshAfter({100, 500});
}

void TRTCPopupForm::fanPress(ThermostatButton *button, bool pressed)
{
    UserActive();
    const PopupLook look = popupLook();
    // Just the press is refused. A release always passes, so a button pressed before the
    // thermostat became inoperable gets its normal face back.
    if (pressed && !m_status.canOperate)
        return;
    const QString picture =
        button == FanButton1 ? QStringLiteral("rtc036d1") : QStringLiteral("rtc035d1");
    button->setFace(pressed ? look.buttonBGSel : look.buttonBG, 8);
    const QRgb fg = !m_status.canOperate ? greyPicture : pressed ? look.buttonFGSel : look.buttonFG;
    button->setPicture(TLocalImages::imageNamedOfColor(picture, fg));
}

// Each click sends one step at once, and the speed shown follows from the refreshed status.
void TRTCPopupForm::fanClick(int direction)
{
    UserActive();
    if (!m_status.canOperate)
        return;
    send({RtcCommand::FanStep, direction});
    refreshAfter({100, 500});
}

// Does nothing when no component is bound or its value yields no thermostat id.
void TRTCPopupForm::send(ThermostatCommand command)
{
    const std::optional<int> id = pc ? thermostatId(pc->value) : std::nullopt;
    if (id)
        sendThermostatCommand(*id, command, this);
}

// Asks once for each delay, so that a gateway slow to take the command is read again. The cell is
// looked up when the call runs, not when it is planned.
void TRTCPopupForm::refreshAfter(std::initializer_list<int> delays)
{
    for (int ms : delays)
        RunDelayed(
            this, [this] { RefreshValues(); }, ms);
}
