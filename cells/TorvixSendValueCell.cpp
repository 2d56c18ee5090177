/*
 * Runs a row that sends a value or performs another action from its options. A tap goes through
 * SelectCell, with a question first if the options ask for one, and reaches DoAction after a short
 * delay. Presses and releases are followed separately by CellMouseDown and CellMouseUp: they
 * measure long presses for DoAction and, with the pulse option, send the component's value on the
 * press and a second value at its end. m_pulseOwed marks that this second value is still due, and
 * sendUpValue clears it, so each pulse ends once.
 */
#include "cells/TorvixSendValueCell.h"

#include "core/DelayedCalls.h"
#include "core/OutsidePrograms.h"
#include "core/ProgramClock.h"
#include "core/TapDebounce.h"
#include "model/IKanzo.h"
#include "widgets/ISceneValue.h"
#include "widgets/ImageControl.h"

#include <QMouseEvent>
#include <cmath>

namespace {

constexpr int actionDelayMs = 250;
// A press held longer than this learns the scene instead of running it.
constexpr qint64 longPressMs = 1000;

} // namespace

TorvixSendValueCell::TorvixSendValueCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    // The row times its own long press (longPressMs); the toolkit's hold comes earlier.
    ungrabGesture(Qt::TapAndHoldGesture);
}

TorvixSendValueCell::~TorvixSendValueCell()
{
    // A pulse started must not stay on because its page went.
    if (m_pulseOwed)
        sendUpValue(false);
    delete minTimer;
    delete maxTimer;
}

void TorvixSendValueCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    const SendValueOptions parsed = parseSendValueOptions(s);
    setEIS(parsed.eisCode);
    // A text without options changes only the EIS code and switches scene learning off; the other
    // options stay in force.
    if (!parsed.hasOptions) {
        m_options.eisCode = parsed.eisCode;
        m_options.scenelearn = false;
        return;
    }
    // New options that name no release value keep the one set before.
    const QString upValue = m_options.upValue;
    m_options = parsed;
    if (!parsed.upValueGiven)
        m_options.upValue = upValue;
    if (parsed.sceneId > 0)
        animationType = 2;
    if (parsed.iconId > 0 || parsed.imageNr > 0) {
        // A gateway picture alone is icon 999 with that picture's id.
        const int nr = parsed.imageNr > 0 ? parsed.imageNr : 999;
        setIcon(parsed.iconLeft, nr, parsed.iconId, parsed.iconInverted);
        // setExtra can run many times; installing the same filter again does not make it see an
        // event twice.
        if (iconim)
            iconim->installEventFilter(this);
    }
}

void TorvixSendValueCell::RefreshImages()
{
    setExtra(Fextra);
}

void TorvixSendValueCell::SelectCell(QObject *)
{
    if (!acceptTap())
        return;
    // Without an owner the tap opens the scene value and sends nothing.
    if (!xOwner) {
        if (ISceneValue *value = sceneValue())
            value->open();
        return;
    }
    const auto schedule = [this](bool yes) {
        if (yes)
            RunDelayed(this, [this] { DoAction(); }, actionDelayMs);
    };
    if (m_options.confirm)
        Confirm(this, QStringLiteral("Are you sure?"), schedule);
    else
        schedule(true);
}

void TorvixSendValueCell::DoAction()
{
    // Checked at this point because the row may have been disabled during the delay or while the
    // question was open.
    if (!isEnabled)
        return;
    userActive();
    IKanzo *kanzo = Kanzo();
    if (!kanzo)
        return;
    // longpush comes from the last release and stays set until the next press, so it still holds
    // after the delay.
    const SendValueTap tap = sendValueTap(m_options, longpush);
    if (tap.gotoMenuFirst)
        kanzo->GotoMenu(m_options.gotoMenu);
    TorvixPageComponent *pc = pagecomponent;
    switch (tap.action) {
    case SendValueAction::None:
        break;
    case SendValueAction::StopDemo:
        kanzo->GotoAccount(kanzo->currentAccountNr());
        break;
    case SendValueAction::OpenUrl:
        OpenWebAddress(m_options.url);
        break;
    case SendValueAction::GotoAccount:
        kanzo->GotoAccount(m_options.gotoAccount);
        break;
    case SendValueAction::LearnScene:
        askThenLearn();
        break;
    case SendValueAction::ActivateScene:
        send(QStringLiteral("0/0/0"), QStringLiteral("5.010"), QString::number(m_options.sceneId));
        break;
    case SendValueAction::Send:
        if (pc)
            send(pc->sendgroup, FEIS, pc->value);
        break;
    }
}

void TorvixSendValueCell::askThenLearn()
{
    // The number is copied so that the answer does not depend on the row, which may be gone or
    // have other options by then.
    const int scene = m_options.sceneId;
    Confirm(this, QStringLiteral("Please confirm learn scenario."), [scene](bool yes) {
        if (IKanzo *kanzo = Kanzo(); yes && kanzo)
            kanzo->learnScene(scene);
    });
}

void TorvixSendValueCell::longClickAction()
{
    // Learning needs an enabled row, a scene number above 0 and the scenelearn option; otherwise
    // the long tap has no effect.
    if (isEnabled && m_options.sceneId > 0 && m_options.scenelearn)
        askThenLearn();
}

bool TorvixSendValueCell::doLongTap(qreal, qreal)
{
    longClickAction();
    return true;
}

void TorvixSendValueCell::send(const QString &group, const QString &eis, const QString &value,
                               bool answerToRow)
{
    if (IKanzo *kanzo = Kanzo(); kanzo && !group.isEmpty())
        kanzo->setValueForGroup(group, eis, value, answerToRow ? this : nullptr);
}

void TorvixSendValueCell::CellMouseDown()
{
    userActive();
    // The press is noted even without the pulse option, because CellMouseUp needs it to recognise
    // a long press.
    startDown = TapClockNow();
    pulsDown = true;
    longpush = false;
    if (!m_options.puls || !isEnabled)
        return;
    // A new press starts its own pulse: a release owed by the last one goes out first.
    if (m_pulseOwed)
        sendUpValue();
    armTimer(minTimer, m_options.pulsMin, &TorvixSendValueCell::onMinTimer);
    armTimer(maxTimer, m_options.pulsMax, &TorvixSendValueCell::onMaxTimer);
    // Without a component nothing is sent and no release is owed; the timers then run out without
    // effect.
    if (TorvixPageComponent *pc = pagecomponent) {
        send(pc->sendgroup, FEIS, pc->value);
        m_pulseOwed = true;
    }
}

void TorvixSendValueCell::armTimer(ClockTimer *&timer, double seconds,
                                   void (TorvixSendValueCell::*handler)())
{
    // A run left from an earlier press is stopped first. A time of 0 leaves the timer off: without
    // a minimum the pulse ends on release, without a maximum it lasts as long as the press. 0.5
    // seconds become 500 ms.
    if (timer)
        timer->stop();
    if (seconds <= 0)
        return;
    if (!timer) {
        timer = new ClockTimer;
        timer->setSingleShot(true);
        connect(timer, &ClockTimer::timeout, this, handler);
    }
    timer->start(int(std::lround(seconds * 1000)));
}

void TorvixSendValueCell::CellMouseUp()
{
    userActive();
    // A press of exactly 1000 ms is still short, 1001 ms is long. One that left the row or reached
    // the maximum time has cleared pulsDown and does not count as long.
    if (pulsDown && TapClockNow() - startDown > longPressMs)
        longpush = true;
    pulsDown = false;
    endPulseWhenDue();
}

void TorvixSendValueCell::CellMouseLeave()
{
    pulsDown = false;
    endPulseWhenDue();
}

void TorvixSendValueCell::endPulseWhenDue()
{
    // The pulse ends only after the finger is up and the minimum time is over. With a minimum of
    // 0.5 s, a release after 200 ms waits for onMinTimer, and one after 800 ms sends at once.
    if (!m_pulseOwed || pulsDown)
        return;
    if (minTimer && minTimer->isActive())
        return; // onMinTimer sends it
    sendUpValue();
}

void TorvixSendValueCell::onMinTimer()
{
    endPulseWhenDue();
}

void TorvixSendValueCell::onMaxTimer()
{
    if (!m_pulseOwed || !pulsDown)
        return;
    // The maximum time ends the pulse while the button is still held; clearing pulsDown makes the
    // later release an ordinary one that sends nothing more.
    pulsDown = false;
    if (minTimer)
        minTimer->stop();
    sendUpValue();
}

void TorvixSendValueCell::sendUpValue(bool answerToRow)
{
    // Cleared before sending and even when no release group or value is set, so the pulse counts
    // as finished either way.
    m_pulseOwed = false;
    if (minTimer)
        minTimer->stop();
    if (maxTimer)
        maxTimer->stop();
    if (!m_options.upGroup.isEmpty() && !m_options.upValue.isEmpty())
        send(m_options.upGroup, m_options.upEis, m_options.upValue, answerToRow);
}

void TorvixSendValueCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        CellMouseDown();
    TorvixBaseCell::mousePressEvent(event);
}

void TorvixSendValueCell::mouseReleaseEvent(QMouseEvent *event)
{
    // The pointer turns null if handling the release destroys the row, and the base class is then
    // left out.
    const QPointer<TorvixSendValueCell> alive(this);
    if (event->button() == Qt::LeftButton)
        CellMouseUp();
    if (alive)
        TorvixBaseCell::mouseReleaseEvent(event);
}

void TorvixSendValueCell::leaveEvent(QEvent *event)
{
    CellMouseLeave();
    TorvixBaseCell::leaveEvent(event);
}

void TorvixSendValueCell::hideEvent(QHideEvent *event)
{
    // A row hidden during a press may not see the release, so the pulse is ended as if the pointer
    // had left.
    CellMouseLeave();
    TorvixBaseCell::hideEvent(event);
}

// The icon takes the taps on its own; its presses and releases are the row's too.
bool TorvixSendValueCell::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, as only these events are known to be mouse events. The
    // event is passed on to the base class in either case, so the icon's own tap still works.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == iconim.data() && (press || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (press)
            CellMouseDown();
        else
            CellMouseUp();
    }
    return TorvixBaseCell::eventFilter(watched, event);
}
