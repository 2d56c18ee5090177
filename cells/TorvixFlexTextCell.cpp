/*
 * Joins a stored description with the latest value and shows the result in one label that takes
 * the place of the base cell's two. setExtra has to store the description and the template choice
 * first, because setValue later combines them with whatever value comes in. Status passes through
 * processStatusString, which filters by group, and RefreshValues asks for the value again. The
 * texts end in setText, which keeps the shown one in curtext and drops repeats.
 */
#include "cells/TorvixFlexTextCell.h"

#include "core/Localisation.h"
#include "core/OptionStrings.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"

// The markers in the description are decoded before the value goes in, so a value that contains
// such a marker stays as it is. "Temp*eqsign*" with "21" gives "Temp=21"; as a template, "Now [x]
// C" gives "Now 21 C".
QString flexRowText(const QString &description, bool knxTemplate, const QString &value)
{
    QString prepared = description;
    prepared.replace(QLatin1String("*comma*"), QLatin1String(","));
    prepared.replace(QLatin1String("*eqsign*"), QLatin1String("="));
    const QString nothing = Translate(QStringLiteral("No information available"));
    if (value.isEmpty())
        return prepared.isEmpty() ? nothing : prepared;
    if (knxTemplate)
        return QString(prepared).replace(QLatin1String("[x]"), value);
    // Outside a template a value of exactly "0" means there is nothing to tell, and the
    // description is dropped as well; "0.0" is still appended.
    return value == QLatin1String("0") ? nothing : prepared + value;
}

TorvixFlexTextCell::TorvixFlexTextCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , FLabel(new ToFlexLabel(this))
{
    if (leftLabel)
        leftLabel->hide();
    if (rightLabel)
        rightLabel->hide();
    FLabel->setTextFont(FS);
    FLabel->setDesignOne(DesignOne());
    placeLabel();
    FLabel->show();
}

void TorvixFlexTextCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    FLabel->setTextColor(c);
}

// Options that are absent leave basetext and knxtext as they were, and knxtext is only ever
// switched on here.
void TorvixFlexTextCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    bool present = false;
    if (GetOptionValue(s, QStringLiteral("kind"), &present) == QLatin1String("knx"))
        knxtext = true;
    const QString description = GetOptionValue(s, QStringLiteral("desc"), &present);
    if (present)
        basetext = description;
    if (!pagecomponent)
        return;
    // A row without a status group gets no value: its description is all it says. A row with
    // one shows the value kept from the last run until the gateway's comes (a start from
    // cached pages); without one, its description with the unknown value's dash.
    const QString kept = pagecomponent->currentSValue();
    // With a status group the text is set only while none is shown, so options applied again do
    // not replace a value already received; a new description then shows with the next value.
    if (pagecomponent->statusgroup.isEmpty())
        setText(flexRowText(basetext, knxtext, QString()));
    else if (curtext.isEmpty())
        setText(flexRowText(basetext, knxtext, kept.isEmpty() ? unknownValueText() : kept));
}

// Design one keeps clear of the card's rounded edges; classic fills the row.
void TorvixFlexTextCell::placeLabel()
{
    const int h = qRound(innerHeight);
    if (DesignOne()) {
        const int left = qRound(25 * SF);
        // With SF 1 and a width of 400 the label runs from 25 to 370; the classic one runs from 15
        // to 395.
        FLabel->setGeometry(left, 0, qMax(0, width() - qRound(55 * SF)), h);
    } else {
        FLabel->setGeometry(15, 0, qMax(0, width() - 20), h);
    }
    FLabel->DoResize();
}

void TorvixFlexTextCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    placeLabel();
}

void TorvixFlexTextCell::resizeEvent(QResizeEvent *event)
{
    TorvixBaseCell::resizeEvent(event);
    placeLabel();
}

void TorvixFlexTextCell::processStatusString(const QString &group, const QString &value,
                                             const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    // setValue does not look at the group it is given, so status of other groups has to be stopped
    // here.
    if (pagecomponent && !group.isEmpty() && group == pagecomponent->statusgroup)
        setValue(group, QString(), value, 0);
}

CellStatusKeys TorvixFlexTextCell::statusKeys() const
{
    return statusGroupKeys();
}

void TorvixFlexTextCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    if (IKanzo *kanzo = Kanzo(); kanzo && pagecomponent)
        kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
}

void TorvixFlexTextCell::setValue(const QString &, const QString &, const QString &value, int)
{
    setText(flexRowText(basetext, knxtext, value));
}

void TorvixFlexTextCell::setText(const QString &text)
{
    if (text == curtext)
        return;
    curtext = text;
    FLabel->setText(text);
}
