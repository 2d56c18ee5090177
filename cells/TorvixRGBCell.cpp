/*
 * Shows and sets a light's colour, held as one value in m_colour and exchanged as three separate
 * channels. A pick in the popup reaches onColorChange, which shows it, sends it if m_pacing allows
 * and leaves the rest to the timer. Incoming values go through takeChannel, one channel at a time,
 * and m_pacing also decides whether they may be shown. The group addresses come from setExtra;
 * until it has run there is nothing to send to or ask for.
 */
#include "cells/TorvixRGBCell.h"

#include "cells/ColorSwatch.h"
#include "cells/TColorWheelPopupForm.h"
#include "cells/TorvixPageCell.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"

#include <algorithm>

namespace {

constexpr int timerMs = 250;
constexpr auto colourType = "5.010";

// Keeps a cached value within one byte before it is shifted into the colour: 300 becomes 255 and
// -1 becomes 0. Unclamped, either would spill into the neighbouring channels.
int cachedChannel(qint32 value)
{
    return std::clamp(value, 0, 255);
}

} // namespace

TorvixRGBCell::TorvixRGBCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , m_pacing(1000)
    , colorC(new ColorSwatch(ColorSwatch::Shape::Disc, this))
    , colorR(new ColorSwatch(ColorSwatch::Shape::Rounded, this, 5))
    , colortimer(new ClockTimer(this))
{
    for (ColorSwatch *swatch : {colorC, colorR}) {
        swatch->hide();
        swatch->onClick = [this] { SelectCell(this); };
    }
    // The timer ticks only while a colour of the user's waits to go out.
    colortimer->setInterval(timerMs);
    connect(colortimer, &ClockTimer::timeout, this, &TorvixRGBCell::onColorTimer);
    if (pc) {
        // Red 255, green 128 and blue 0 give 0xFFFF8000.
        m_colour = 0xFF000000 | ArgbColor(cachedChannel(pc->currentIValue())) << 16 |
                   ArgbColor(cachedChannel(pc->currentIValue2())) << 8 |
                   ArgbColor(cachedChannel(pc->currentIValue3()));
    }
    setToColor(m_colour);
    arrangeSwatch();
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

TorvixRGBCell::~TorvixRGBCell()
{
    // The popup was given this cell as its parentCell, so it has to let go before the cell is
    // destroyed.
    TColorWheelPopupForm::releaseCell(this);
}

ColorSwatch *TorvixRGBCell::swatch() const
{
    return DesignOne() ? colorR : colorC;
}

void TorvixRGBCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_options = parseColorLightOptions(s, m_options.ext);
    const PageCellIcon icon = ReadPageCellIcon(s);
    if (icon.present)
        setIcon(true, icon.number, icon.id, icon.inverted);
    arrangeSwatch();
}

void TorvixRGBCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    arrangeSwatch();
}

void TorvixRGBCell::updategrouping()
{
    TorvixBaseCell::updategrouping();
    arrangeSwatch();
}

// The swatch at the right, centred in the row's visible height.
void TorvixRGBCell::arrangeSwatch()
{
    // Both swatches are taken out first, so repeated calls do not add one twice and a change of
    // design leaves no second one behind.
    for (ColorSwatch *s : {colorC, colorR}) {
        childDock()->removeWidget(s);
        s->hide();
    }
    const bool designOne = DesignOne();
    ColorSwatch *shown = swatch();
    const int side = qRound((designOne ? 50 : 30) * SF);
    // The part of the row outside innerHeight is added to the bottom margin. At SF 1, with height
    // 60, innerHeight 50 and the 30 high disc, top is 10 and the bottom margin 20, which leaves
    // exactly 30.
    const int below = qRound(height() - innerHeight);
    const int top = qRound((innerHeight - side) / 2);
    shown->resize(side, side);
    childDock()->addWidget(shown, Dock::MostRight,
                           {qRound(15 * SF), top, qRound((designOne ? 26 : 10) * SF), top + below});
    shown->show();
    rightBox = shown;
    placeChildren();
}

void TorvixRGBCell::setToColor(ArgbColor colour)
{
    m_colour = colour;
    colorC->setColor(colour);
    colorR->setColor(colour);
}

void TorvixRGBCell::SelectCell(QObject *)
{
    if (doNotSelectCell || !acceptTap())
        return;
    TColorWheelPopupForm::Opening opening;
    opening.parentCell = this;
    opening.colour = m_colour;
    // The popup keeps the callback and may call it after the row is gone; the guarded pointer is
    // null by then and the pick is dropped.
    const QPointer<TorvixRGBCell> alive(this);
    opening.onColorPick = [alive](ArgbColor c) {
        if (alive)
            alive->onColorChange(c);
    };
    opening.designOne = DesignOne();
    opening.selectType = popupModeFor(m_options.ext);
    TColorWheelPopupForm::open(opening);
}

void TorvixRGBCell::onColorChange(ArgbColor colour)
{
    setToColor(colour);
    if (ISceneValue *value = sceneValue())
        value->setColour(colour);
    if (m_pacing.maySend(PacingClockNow()))
        sendColor();
    // The timer starts even when the colour has just gone out. LastValueSend then equals m_colour,
    // so the tick reports nothing unsent, and it stops the timer once m_pacing has nothing
    // pending.
    m_pacing.changed();
    if (!colortimer->isActive())
        colortimer->start();
    // The component keeps the channels, and the constructor reads them back, so a row built later
    // for it starts with this colour.
    if (TorvixPageComponent *pc = pagecomponent) {
        pc->setCurrentIValue(channelOf(colour, 0));
        pc->setCurrentIValue2(channelOf(colour, 1));
        pc->setCurrentIValue3(channelOf(colour, 2));
    }
}

void TorvixRGBCell::sendColor()
{
    const QString groups[3] = {m_options.RSe, m_options.GSe, m_options.BSe};
    IKanzo *kanzo = Kanzo();
    // With no group set, no multi-send is opened. With some set, the empty ones are skipped and
    // the others still go out.
    const bool any = std::any_of(std::begin(groups), std::end(groups),
                                 [](const QString &g) { return !g.isEmpty(); });
    if (pagecomponent && kanzo && any) {
        kanzo->initMultiSend();
        for (int channel = 0; channel < 3; ++channel) {
            if (!groups[channel].isEmpty())
                kanzo->setValueForGroup(groups[channel], QLatin1String(colourType),
                                        QString::number(channelOf(m_colour, channel)), this);
        }
        kanzo->doMultiSend();
    }
    // Recorded even when nothing was sent, as in a row without a component; otherwise the timer
    // would go on seeing an unsent colour.
    m_pacing.sent(PacingClockNow());
    LastValueSend = m_colour;
}

void TorvixRGBCell::onColorTimer()
{
    // Before the first send LastValueSend is empty, which compares unequal to every colour.
    if (isVis() && m_pacing.takeTrailing(PacingClockNow(), LastValueSend != m_colour))
        sendColor();
    if (!m_pacing.pending())
        colortimer->stop();
}

void TorvixRGBCell::processStatusString(const QString &group, const QString &value,
                                        const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    // An unset status address is empty too and would match an empty group below.
    if (group.isEmpty())
        return;
    const QString statusGroups[3] = {m_options.RSt, m_options.GSt, m_options.BSt};
    // The loop does not stop at a match, so one address used for several channels updates each of
    // them.
    for (int channel = 0; channel < 3; ++channel) {
        if (group == statusGroups[channel])
            takeChannel(channel, value);
    }
}

CellStatusKeys TorvixRGBCell::statusKeys() const
{
    CellStatusKeys keys = enableBindingKeys();
    for (const QString &channel : {m_options.RSt, m_options.GSt, m_options.BSt}) {
        if (!channel.isEmpty())
            keys.status << channel;
    }
    return keys;
}

void TorvixRGBCell::setValue(const QString &, const QString &, const QString &value, int tag)
{
    // The tag is the channel number that RefreshValues passes with its request; other numbers are
    // ignored.
    if (tag >= 0 && tag < 3)
        takeChannel(tag, value);
}

void TorvixRGBCell::takeChannel(int channel, const QString &value)
{
    TorvixPageComponent *pc = pagecomponent;
    // A value that arrives while the row is hidden or m_pacing holds status back is dropped, not
    // kept for later.
    if (!pc || value.isEmpty() || !isVis() || !m_pacing.showsStatus(PacingClockNow()))
        return;
    const std::optional<int> level = channelFromStatus(value);
    if (!level)
        return;
    if (channel == 0)
        pc->setCurrentIValue(*level);
    else if (channel == 1)
        pc->setCurrentIValue2(*level);
    else
        pc->setCurrentIValue3(*level);
    setToColor(withChannel(m_colour, channel, *level));
    TColorWheelPopupForm::showCellColour(this, m_colour);
    m_pacing.settle();
}

void TorvixRGBCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (!kanzo || !pagecomponent)
        return;
    const QString statusGroups[3] = {m_options.RSt, m_options.GSt, m_options.BSt};
    for (int channel = 0; channel < 3; ++channel) {
        if (!statusGroups[channel].isEmpty())
            kanzo->getValueForGroup(statusGroups[channel], valueReplyTo(this), channel);
    }
}
