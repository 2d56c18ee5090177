/*
 * Feeds a forecast view from the row's component and sizes the row around it. A forecast text
 * comes in through processStatusString or setValue, and both end in takeValue, which stores it in
 * the component and then shows it. Colour, options and layout go to the base class first and then
 * on to the view.
 */
#include "cells/TorvixWeatherCell.h"

#include "model/IKanzo.h"
#include "views/TWeatherView.h"
#include "widgets/oDesign.h"

#include <QLabel>

TorvixWeatherCell::TorvixWeatherCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    weatherview = new TWeatherView(this);
    if (pc) {
        weatherview->shortTextLabel->setText(pc->Name);
        weatherview->setExtra(pc->extraraw);
        // The text already held by the component is shown at once, so the row need not wait for a
        // new one.
        weatherview->setValue(pc->currentSValue());
    }
}

void TorvixWeatherCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    weatherview->fgColor = c;
    weatherview->updateViewData();
}

void TorvixWeatherCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    // The view reads the row's raw options, not the text the cell is given.
    if (pagecomponent)
        weatherview->setExtra(pagecomponent->extraraw);
}

void TorvixWeatherCell::doLayout(QObject *Sender)
{
    const bool one = DesignOne();
    const qreal unit = getUiScale() * (one ? 80 : 60);
    const WeatherOptions &o = weatherview->options;
    // In units: wtype 1 with iwf 0 gives 1, another wtype with iwf set gives 3. At scale 1 that is
    // 180 high in the classic look and 240 in design one, before the forecast growth and the
    // shadow are added.
    const int units = (o.wtype == 1 ? 1 : 2) + (o.iwf != 0 ? 1 : 0);
    const qreal shadow = bgdesign ? bgdesign->bottomInset : 0;
    setCellHeight(unit * units + weatherview->forecastGrowth() + shadow);
    TorvixBaseCell::doLayout(Sender);
    const int left = one ? 20 : 10;
    // The margin is taken off both sides: a row 300 wide in design one gives the view 260. The
    // lower bound of 0 keeps a row narrower than its margins from producing a negative size.
    weatherview->setGeometry(left, 10, qMax(0, width() - 2 * left),
                             qMax(0, qRound(innerHeight) - 10));
    weatherview->Layout();
}

void TorvixWeatherCell::takeValue(const QString &key, const QString &value)
{
    // Without the check for an empty group, an empty key would match a component that has no
    // status group and overwrite its value.
    if (!pagecomponent || pagecomponent->statusgroup.isEmpty() || key != pagecomponent->statusgroup)
        return;
    pagecomponent->setCurrentSValue(value);
    weatherview->setValue(value);
}

void TorvixWeatherCell::processStatusString(const QString &group, const QString &value,
                                            const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    takeValue(group, value);
}

CellStatusKeys TorvixWeatherCell::statusKeys() const
{
    return statusGroupKeys();
}

void TorvixWeatherCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    takeValue(id, value);
}

void TorvixWeatherCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    // The view decides whether a new forecast is due, so a refresh does not cause a request each
    // time.
    if (!pagecomponent || pagecomponent->statusgroup.isEmpty() || !weatherview->valueDue())
        return;
    if (IKanzo *kanzo = Kanzo())
        kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
}
