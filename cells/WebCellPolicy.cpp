/*
 * Works out a web row's geometry, reads its options and builds the HTML of the energy chart,
 * without touching any widget or keeping state. Results depend on the arguments alone, so the row
 * can call these functions again at each layout or load. For a chart, energyChartKind picks what
 * to ask for, energyChartLoadingPage fills the wait, and energyChartPage puts the colour script
 * into the HTML that came.
 */
#include "cells/WebCellPolicy.h"

#include <cmath>

WebFramePlace webFramePlace(int cellWidth, bool designOne, double xy, int maxw, int maxh)
{
    const int margin = designOne ? 40 : 20;
    // A row narrower than its margin gets an empty frame instead of a negative width.
    const int usable = qMax(0, cellWidth - margin);
    int h = int(std::lround(xy * usable));
    // A negative cap means none, while 0 is a real cap. At width 340 in the classic look with xy
    // 0.6, usable is 320 and h is 192; maxh 150 lowers h to 150 and the row to 170.
    if (maxh >= 0 && maxh < h)
        h = maxh;
    WebFramePlace place;
    // The 20 is the 10 above the frame and 10 below it.
    place.cellHeight = h + 20;
    // Capping the width leaves h as it is, since h came from the usable width. With maxw 200 in a
    // row 340 wide, the frame starts at 70.
    if (maxw >= 0 && maxw < usable)
        place.frame = QRect((cellWidth - maxw) / 2, 10, maxw, h);
    else
        place.frame = QRect(margin / 2, 10, usable, h);
    return place;
}

double webAspect(const QString &componentValue)
{
    bool ok = false;
    // "750" gives 0.75; an empty text or "1.5" fails the conversion and gives 0.6.
    const int thousandths = componentValue.trimmed().toInt(&ok);
    return (ok ? thousandths : 600) / 1000.0;
}

EnergyChartKind energyChartKind(const QString &options)
{
    EnergyChartKind kind;
    kind.secondChart = options.contains(QLatin1String("showchart=2"));
    // The loop does not stop at a match, so the highest phase wins whatever the order in the text:
    // "phase=3;phase=1" gives 3.
    for (int phase = 1; phase <= 3; ++phase)
        if (options.contains(QStringLiteral("phase=%1").arg(phase)))
            kind.phase = phase;
    return kind;
}

QString energyChartLoadingPage()
{
    // Four stacked circles show only their top border as an arc. The negative delays start three
    // of them part way into the 1.2 s turn, so the arcs trail one another.
    return QStringLiteral(
        "<html><head><meta name=\"viewport\" content=\"width=320\"><style>"
        ".ring{display:inline-block;position:absolute;left:320px;top:200px;width:80px;"
        "height:80px}"
        ".ring div{box-sizing:border-box;display:block;position:absolute;width:64px;"
        "height:64px;margin:8px;border:8px solid #f00;border-radius:50%;"
        "animation:ring 1.2s cubic-bezier(0.5,0,0.5,1) infinite;"
        "border-color:#f00 transparent transparent transparent}"
        ".ring div:nth-child(1){animation-delay:-0.45s}"
        ".ring div:nth-child(2){animation-delay:-0.3s}"
        ".ring div:nth-child(3){animation-delay:-0.15s}"
        "@keyframes ring{0%{transform:rotate(0deg)}100%{transform:rotate(360deg)}}"
        "</style></head><body><div class=\"ring\"><div></div><div></div><div></div><div></div>"
        "</div></body></html>");
}

namespace {

// Returns a script that declares the constant colors, which scripts placed after it in the page
// can read. The tariff fill ends in the alpha digits 00, so it is fully transparent and only its
// stroke shows.
QString colourBlock(bool dark)
{
    const QString tariffStroke = dark ? QStringLiteral("#a0a0a0") : QStringLiteral("#000000");
    const QString note2Text = dark ? QStringLiteral("#bbbbbb") : QStringLiteral("#000000");
    QString script =
        QStringLiteral("<style>body{}</style><script>const colors={") +
        (dark ? QStringLiteral("production:{fill:'#285728',stroke:'#3B863B'},"
                               "aproduction:{fill:'#123F12',stroke:'#236f23'},"
                               "fproduction:{fill:'#123F12',stroke:'#d9c61c'},"
                               "consumption:{fill:'#015C82',stroke:'#1e81b0'},")
              : QStringLiteral("production:{fill:'#A2D6A2',stroke:'#3B863B'},"
                               "aproduction:{fill:'#5b9f5b',stroke:'#236f23'},"
                               "fproduction:{fill:'#5b9f5b',stroke:'#d9c61c'},"
                               "consumption:{fill:'#92bed2',stroke:'#1e81b0'},")) +
        QStringLiteral("aconsumption:{fill:'#3b7cb3',stroke:'#154c79'},"
                       "tariff:{fill:'#A2D6A200',stroke:'") +
        tariffStroke +
        QStringLiteral("'},annotation1:{stroke:'#dd4444',text:'#bb1f1f',shadow:'#333333'},"
                       "annotation2:{stroke:'#774444',text:'") +
        note2Text +
        QStringLiteral("',shadow:'#333333'},"
                       "annotation3:{stroke:'#dd4444',text:'#bb1f1f',shadow:'#333333'}");
    // Both branches must close the object and the script tag opened above. The dark one also sets
    // Chart.defaults, so Chart has to be defined before the point where this block is inserted.
    if (dark)
        script += QStringLiteral(
            ",chart:{backgroundColor:'#fff',borderColor:'#888',color:'#ddd'}};"
            "Chart.defaults.backgroundColor=colors.chart.backgroundColor;"
            "Chart.defaults.borderColor=colors.chart.borderColor;"
            "Chart.defaults.color=colors.chart.color;</script>");
    else
        script += QStringLiteral("};</script>");
    return script;
}

} // namespace

QString energyChartPage(const QString &html, bool dark)
{
    QString body = html;
    // HTML without the marker passes through uncoloured and is only wrapped.
    body.replace(QLatin1String("<!-- INSERT -->"), colourBlock(dark));
    return QStringLiteral("<HTML><BODY><meta name=\"viewport\" content=\"width=device-width, "
                          "shrink-to-fit=YES\">") +
           body + QStringLiteral("</BODY></HTML>");
}
