/*
 * Runs an embedded browser frame inside a list row, in one of two modes. A plain row works out its
 * address at the first refresh and loads it once. After setAsSEMChart the row instead asks the
 * gateway for chart HTML, shows a loading page meanwhile and repeats the request on later
 * refreshes until htmlraw is filled. Layout places the frame and hides it while the row is not
 * visible.
 */
#include "cells/TorvixWebCell.h"

#include "cells/WebCellPolicy.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "views/TBrowserFrame.h"
#include "widgets/PhotoIconValues.h"
#include "widgets/oDesign.h"

namespace {

// Pause before a chart page that did not come is asked for again.
constexpr qint64 chartRetryMs = 30000;

} // namespace

TorvixWebCell::TorvixWebCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , webv(new TBrowserFrame(this))
{
    // The options are not read yet, so the frame is uncapped here: a row 320 wide in the classic
    // look gets a frame of 300 by 180 and a height of 200.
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
    // A missing key leaves the earlier cap in place, while a key whose text is no number sets -1,
    // which means no cap.
    const QString width = GetOptionValue(s, QStringLiteral("maxw"), &present);
    if (present)
        maxw = StrToIntSafe(width, -1);
    const QString height = GetOptionValue(s, QStringLiteral("maxh"), &present);
    if (present)
        maxh = StrToIntSafe(height, -1);
}

void TorvixWebCell::doLayout(QObject *Sender)
{
    // Setting the height or running the base layout may lead back here; the flag ends such a
    // nested call at once.
    if (inDoLayout)
        return;
    // This return comes before the flag is set, so a hidden row cannot leave the flag standing and
    // block later layouts.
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
    if (m_energyChart)
        askForChart();
    if (loaded || m_energyChart)
        return;
    // Set before the address is known, so a row without one shows the no-page view and is not
    // tried again at each refresh.
    loaded = true;
    const IKanzo *kanzo = Kanzo();
    // Without a gateway object the row counts as being on the local route.
    m_address = photoWebAddress(urlIn, urlEx, !kanzo || kanzo->onLocalRoute());
    if (m_address.isEmpty()) {
        webv->showNoPage(pagecomponent ? pagecomponent->Name : QString());
        return;
    }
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
    // The kind must be stored before askForChart, which reads it for the request.
    m_chartKind = {secondChart, phase};
    askForChart();
    webv->CreateBrowser();
    updateSEMHTML();
}

void TorvixWebCell::askForChart()
{
    // Only a live gateway can make the page; a request that failed is repeated after a pause.
    IKanzo *kanzo = Kanzo();
    if (!m_energyChart || !htmlraw.isEmpty() || !kanzo || !kanzo->isConnected())
        return;
    if (m_chartAsked.isValid() && !m_chartAsked.hasExpired(chartRetryMs))
        return;
    // The pause runs from the request, not from its failure: after a request at 0 s, a refresh at
    // 10 s returns above and one at 31 s asks again, even if no answer came at all.
    m_chartAsked.start();
    // Phase 0 makes the first argument true. The second chart with phase 3 sends false, 3 and 2.
    kanzo->getSEMhtml({this,
                       [this](std::optional<QString> html) {
                           if (html)
                               SEMHTMLLoaded(*html);
                           else
                               SEMHTMLFailed();
                       }},
                      m_chartKind.phase == 0, m_chartKind.phase, m_chartKind.secondChart ? 2 : 1);
}

void TorvixWebCell::SEMHTMLLoaded(const QString &html)
{
    // A filled htmlraw ends the requests; an empty answer keeps the loading page up and lets a
    // later refresh ask again.
    htmlraw = html;
    updateSEMHTML();
}

void TorvixWebCell::SEMHTMLFailed()
{
    // The next refresh after the pause asks again.
}

void TorvixWebCell::updateSEMHTML()
{
    // The colour set is chosen when the page is built, so a page already loaded keeps its colours
    // until the next call.
    webv->LoadString(htmlraw.isEmpty() ? energyChartLoadingPage()
                                       : energyChartPage(htmlraw, isColoredScheme()));
}
