/*
 * Shows the number of one status group and keeps the raw value, so that new options can format it
 * again without another reading. Status and requested values meet in setValue, which changes
 * nothing until the value has passed its checks; showText then updates the label.
 */
#include "cells/TorvixFreeValueCell.h"

#include "core/NumberRoutines.h"
#include "model/IKanzo.h"
#include "widgets/ToLabel.h"

TorvixFreeValueCell::TorvixFreeValueCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{}

void TorvixFreeValueCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_format.read(s);
    showValue();
}

void TorvixFreeValueCell::processStatusString(const QString &group, const QString &value,
                                              const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    setValue(group, QString(), value, 0);
}

CellStatusKeys TorvixFreeValueCell::statusKeys() const
{
    return statusGroupKeys();
}

void TorvixFreeValueCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    if (IKanzo *kanzo = Kanzo(); kanzo && pagecomponent)
        kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
}

void TorvixFreeValueCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    TorvixPageComponent *pc = pagecomponent;
    if (!pc || id.isEmpty() || id != pc->statusgroup || value.isEmpty())
        return;
    double raw = 0;
    try {
        // Both failures, a text that does not parse and a number the format gives no text for,
        // return before m_raw and the cache are touched, so the last good value stays.
        raw = StrToFloatAnySep(value);
    } catch (const ConversionError &) {
        return;
    }
    const QString text = m_format.text(raw, localDecimalPoint());
    if (text.isEmpty())
        return;
    m_raw = raw;
    pc->setCurrentFValue(raw);
    showText(text);
}

void TorvixFreeValueCell::showValue()
{
    showText(m_raw ? m_format.text(*m_raw, localDecimalPoint()) : unknownValueText());
}

void TorvixFreeValueCell::showText(const QString &text)
{
    // The row is laid out again only for a changed text, as this can need a different width.
    if (rightLabel && rightLabel->text() != text) {
        rightLabel->setText(text);
        doLayout(this);
    }
}
