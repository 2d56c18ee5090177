#include "cells/TorvixClockCell.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "widgets/ShownTicker.h"
#include "widgets/ToLabel.h"

TorvixClockCell::TorvixClockCell(QObject *AOwner, TorvixPageComponent *pc, bool prevShadow,
                                 QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , ticker(new ShownTicker(this, 1000, [this] { onTick(); }))
{
    prevHasShadow = prevShadow;
}

TorvixClockCell::~TorvixClockCell() = default;

void TorvixClockCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    format.read(s);
    bool present = false;
    const QString tickText = GetOptionValue(s, QStringLiteral("tick"), &present);
    if (present)
        tick = tickText == QLatin1String("1");
    const QString half = GetOptionValue(s, QStringLiteral("halfheight"), &present);
    halfHeight = present && half == QLatin1String("1");
    setCellHeight(wantedHeight());
    showTime();
}

qreal TorvixClockCell::wantedHeight() const
{
    if (!DesignOne())
        return (halfHeight ? 25 : 50) * SF;
    return (halfHeight ? 40 : 80) * SF + (bgdesign ? bgdesign->bottomInset : 0);
}

void TorvixClockCell::doLayout(QObject *Sender)
{
    setCellHeight(wantedHeight());
    TorvixBaseCell::doLayout(Sender);
}

void TorvixClockCell::updategrouping()
{
    TorvixBaseCell::updategrouping();
    setCellHeight(wantedHeight());
    doLayout(this);
}

void TorvixClockCell::processStatusString(const QString &group, const QString &value,
                                          const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    setValue(group, QString(), value, 0);
}

CellStatusKeys TorvixClockCell::statusKeys() const
{
    // setValue compares with the status group as it is, empty or not.
    CellStatusKeys keys = enableBindingKeys();
    if (pagecomponent)
        keys.status << pagecomponent->statusgroup;
    return keys;
}

void TorvixClockCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    if (IKanzo *kanzo = Kanzo(); kanzo && pagecomponent)
        kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
}

void TorvixClockCell::willShow()
{
    TorvixBaseCell::willShow();
    ticker->setAway(false);
}

void TorvixClockCell::willHide()
{
    TorvixBaseCell::willHide();
    ticker->setAway(true);
}

void TorvixClockCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    if (!pagecomponent || id != pagecomponent->statusgroup)
        return;
    bool ok = false;
    const qint64 secs = value.trimmed().toLongLong(&ok);
    if (ok) {
        m_known = true;
        ival = secs;
        m_time.set(secs);
    }
    showTime();
    ticker->setWanted(tick);
}

void TorvixClockCell::onTick()
{
    ival = m_time.now();
    showTime();
}

bool TorvixClockCell::ticking() const
{
    return ticker->running();
}

QString TorvixClockCell::getFormattedTime() const
{
    return clockText(ival, format);
}

void TorvixClockCell::showTime()
{
    if (!rightLabel)
        return;
    // Until the gateway reports a time the row shows the dash of an unknown value, not the
    // first second of 1970 as if it had been read.
    const QString text = m_known ? getFormattedTime() : unknownValueText();
    if (text == rightLabel->text())
        return;
    rightLabel->setText(text);
    doLayout(this);
}
