#include "cells/TorvixWebCell.h"

#include "cells/WebCellPolicy.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/IKanzo.h"
#include "pages/PhotoIconValues.h"
#include "pages/oDesign.h"
#include "views/TBrowserFrame.h"

TorvixWebCell::TorvixWebCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , webv(new TBrowserFrame(this))
{
    const WebFramePlace place = webFramePlace(width(), DesignOne(), xy, maxw, maxh);
    setCellHeight(place.cellHeight);
    webv->setGeometry(place.frame);
    webv->show();
}

void TorvixWebCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    bool present = false;
    const QString in = GetOptionValue(s, QStringLiteral("url"), &present);
    if (present)
        urlIn = in;
    const QString ex = GetOptionValue(s, QStringLiteral("urlex"), &present);
    if (present)
        urlEx = ex;
    const QString width = GetOptionValue(s, QStringLiteral("maxw"), &present);
    if (present)
        maxw = StrToIntSafe(width, -1);
    const QString height = GetOptionValue(s, QStringLiteral("maxh"), &present);
    if (present)
        maxh = StrToIntSafe(height, -1);
}

void TorvixWebCell::doLayout(QObject *Sender)
{
    if (inDoLayout)
        return;
    if (!isVis()) {
        webv->hide();
        return;
    }
    inDoLayout = true;
    const WebFramePlace place = webFramePlace(width(), DesignOne(), xy, maxw, maxh);
    setCellHeight(place.cellHeight);
    webv->setGeometry(place.frame);
    TorvixBaseCell::doLayout(Sender);
    webv->show();
    webv->raise();
    inDoLayout = false;
}

void TorvixWebCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    if (loaded || m_energyChart)
        return;
    loaded = true;
    const IKanzo *kanzo = Kanzo();
    m_address = photoWebAddress(urlIn, urlEx, !kanzo || kanzo->onLocalRoute());
    if (m_address.isEmpty())
        return;
    webv->FHomepage = m_address;
    webv->CreateBrowser();
}

void TorvixWebCell::willHide()
{
    TorvixBaseCell::willHide();
    webv->hide();
}

void TorvixWebCell::didShow()
{
    // The next layout of the shown row, or ShowWebsites, shows the frame again.
}

void TorvixWebCell::HideWebsites()
{
    webv->hide();
}

void TorvixWebCell::ShowWebsites()
{
    if (isVis())
        webv->show();
}

void TorvixWebCell::setAsSEMChart(bool secondChart, int phase)
{
    m_energyChart = true;
    if (IKanzo *kanzo = Kanzo())
        kanzo->getSEMhtml(this, phase == 0, phase, secondChart ? 2 : 1);
    webv->CreateBrowser();
    updateSEMHTML();
}

void TorvixWebCell::SEMHTMLLoaded(const QString &html)
{
    htmlraw = html;
    updateSEMHTML();
}

void TorvixWebCell::updateSEMHTML()
{
    webv->LoadString(htmlraw.isEmpty() ? energyChartLoadingPage()
                                       : energyChartPage(htmlraw, isColoredScheme()));
}
