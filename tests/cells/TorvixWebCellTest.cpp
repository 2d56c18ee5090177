/*
 * Checks web rows in two layers. The first tests call the policy functions directly, for the
 * frame's place, the aspect ratio and the text of the chart pages. The others put a row on the
 * fixture's page with a fake web module, whose log shows what was loaded and in which order. A row
 * picks its address on its first refresh, while an energy chart row asks the gateway for a page
 * and shows a loading page until it comes.
 */
#include "cells/TorvixWebCell.h"
#include "cells/WebCellPolicy.h"
#include "support/TestClock.h"
#include "support/views/FakeWebModule.h"
#include "views/TBrowserFrame.h"
#include "widgets/CellFixture.h"

using namespace orvixtest;

namespace {

// Addresses stand in the options as the hex form of their UTF-8 bytes, so "http" becomes 68747470;
// a comma or an equals sign in an address then cannot split the option list.
QString hex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

TEST(WebCellPolicyTest, FramePlaces)
{
    struct Case
    {
        const char *name;
        int width;
        bool designOne;
        double xy;
        // -1 means no limit.
        int maxw, maxh;
        QRect frame;
        int cellHeight;
    };
    // Classic: 500 less 10 at each side is 480, times 0.6 gives 288, and 10 above and below make
    // 308. Design one leaves 20 at the sides, so 460 * 0.6 = 276. A width limit of 300 centres the
    // frame at (500 - 300) / 2 = 100 but keeps the height of 288. A row too narrow for its margins
    // gets an empty frame, not a negative one.
    const Case cases[] = {
        {"classic", 500, false, 0.6, -1, -1, QRect(10, 10, 480, 288), 308},
        {"classic, narrower", 500, false, 0.6, 300, -1, QRect(100, 10, 300, 288), 308},
        {"design one", 500, true, 0.6, -1, -1, QRect(20, 10, 460, 276), 296},
        {"lower", 500, false, 0.6, -1, 100, QRect(10, 10, 480, 100), 120},
        {"caps wider than the row", 500, false, 0.6, 900, 900, QRect(10, 10, 480, 288), 308},
        {"no room", 10, false, 0.6, -1, -1, QRect(10, 10, 0, 0), 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WebFramePlace place = webFramePlace(c.width, c.designOne, c.xy, c.maxw, c.maxh);
        EXPECT_EQ(place.frame, c.frame);
        EXPECT_EQ(place.cellHeight, c.cellHeight);
    }
}

TEST(WebCellPolicyTest, AspectAndChartKind)
{
    // The option is in thousandths, so "750" is 0.75; an empty or unreadable one falls back to
    // 0.6.
    EXPECT_DOUBLE_EQ(webAspect("750"), 0.75);
    EXPECT_DOUBLE_EQ(webAspect(""), 0.6);
    EXPECT_DOUBLE_EQ(webAspect("wide"), 0.6);
    const EnergyChartKind kind = energyChartKind("showchart=2,phase=1,phase=3");
    EXPECT_TRUE(kind.secondChart);
    // When an option is repeated, the last one counts.
    EXPECT_EQ(kind.phase, 3);
    EXPECT_FALSE(energyChartKind("showchart=1").secondChart);
    EXPECT_EQ(energyChartKind("showchart=1").phase, 0);
}

TEST(WebCellPolicyTest, ChartPagesCarryTheThemesColours)
{
    // The marker appears twice on purpose: the colours have to go in at both places, which the
    // count of 2 below confirms.
    const QString light = energyChartPage("<div><!-- INSERT --></div><!-- INSERT -->", false);
    EXPECT_TRUE(
        light.startsWith("<HTML><BODY><meta name=\"viewport\" content=\"width=device-width, "
                         "shrink-to-fit=YES\"><div><style>body{}</style><script>const "
                         "colors={production:{fill:'#A2D6A2'"));
    EXPECT_EQ(light.count("const colors"), 2);
    EXPECT_FALSE(light.contains("Chart.defaults"));
    const QString dark = energyChartPage("<!-- INSERT -->", true);
    EXPECT_TRUE(dark.contains("production:{fill:'#285728'"));
    EXPECT_TRUE(dark.contains("Chart.defaults.color=colors.chart.color;"));
    EXPECT_TRUE(dark.endsWith("</script></BODY></HTML>"));
    // A page without the marker is wrapped but gets no colours.
    EXPECT_EQ(energyChartPage("<p>plain</p>", false),
              "<HTML><BODY><meta name=\"viewport\" content=\"width=device-width, "
              "shrink-to-fit=YES\"><p>plain</p></BODY></HTML>");
}

class WebCellTest : public CellTest
{
protected:
    TorvixWebCell *row(const QString &options)
    {
        auto *made = cell<TorvixWebCell>(node(QStringLiteral("url"), options));
        made->setExtra(options);
        return made;
    }

    FakeWebModule web;
};

// Inside, the "url" address is preferred and outside "urlex"; with just an outside address, that
// one is used on the local route too. A local file and a blank page are refused and load nothing.
TEST_F(WebCellTest, LoadsTheAddressOfItsRouteOnceOnItsFirstRefresh)
{
    struct Case
    {
        const char *name;
        QString options;
        bool local;
        QString loaded;
    };
    const QString in = "url=" + hex("http://192.0.2.1/in");
    const QString ex = "urlex=" + hex("https://example.org/ex");
    const Case cases[] = {
        {"both, local", in + "," + ex, true, "http://192.0.2.1/in"},
        {"both, remote", in + "," + ex, false, "https://example.org/ex"},
        {"only outside, local", ex, true, "https://example.org/ex"},
        {"a local file", "url=" + hex("file:///etc/passwd"), true, ""},
        {"a blank page", "url=" + hex("about:blank"), true, ""},
        {"none", "", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        web.log.clear();
        kanzo.localRoute = c.local;
        TorvixWebCell *cell = row(c.options);
        EXPECT_TRUE(web.log.isEmpty());
        cell->RefreshValues();
        // The route is changed between the refreshes: the second must neither load again nor go
        // over to the other address.
        kanzo.localRoute = !c.local;
        cell->RefreshValues();
        EXPECT_EQ(cell->loadedAddress(), c.loaded);
        EXPECT_EQ(web.log, c.loaded.isEmpty() ? QStringList() : QStringList{"load " + c.loaded});
        // A row with nothing to load says so rather than showing an empty box.
        EXPECT_EQ(cell->webv->showsNoPage(), c.loaded.isEmpty());
        delete cell;
    }
}

TEST_F(WebCellTest, TheFrameFollowsTheRowsWidthAndHidesWithItsPage)
{
    TorvixWebCell *cell = row("maxw=300");
    cell->resize(500, cell->height());
    cell->doLayout(nullptr);
    // The same numbers as the "classic, narrower" case above, now reached through the options and
    // a real layout.
    EXPECT_EQ(cell->webv->geometry(), QRect(100, 10, 300, 288));
    EXPECT_EQ(cell->height(), 308);
    page.show();
    cell->HideWebsites();
    EXPECT_FALSE(cell->webv->isVisible());
    cell->ShowWebsites();
    EXPECT_TRUE(cell->webv->isVisible());
    // The frame was just shown again, but a layout on a page that is not shown has to hide it, or
    // it would stay visible without its page.
    page.shown = false;
    cell->doLayout(nullptr);
    EXPECT_FALSE(cell->webv->isVisible());
}

TEST_F(WebCellTest, AnEnergyChartShowsTheLoadingPageUntilTheGatewaysChartArrives)
{
    TestClock clock;
    auto *chart = cell<TorvixWebCell>(node(QStringLiteral("semelement"), "showchart=2,phase=2"));
    chart->setAsSEMChart(true, 2);
    EXPECT_TRUE(kanzo.calls.filter("getSEMhtml").isEmpty()) << "not without a connection";
    kanzo.connected = true;
    chart->RefreshValues();
    chart->SEMHTMLFailed();
    // Exactly 30 seconds after the failure is still too early; the extra millisecond further down
    // allows the second request.
    clock.advance(30000);
    chart->RefreshValues();
    EXPECT_EQ(kanzo.calls.filter("getSEMhtml"), QStringList{"getSEMhtml 0 2 2"})
        << "a failed page is asked again only after a pause";
    clock.advance(1);
    chart->RefreshValues();
    EXPECT_EQ(kanzo.calls.filter("getSEMhtml"), QStringList(2, "getSEMhtml 0 2 2"));
    EXPECT_EQ(kanzo.semChartTarget, chart);
    // Two entries although the chart was asked for twice: the second request does not load the
    // waiting page again.
    ASSERT_EQ(web.log.size(), 2);
    EXPECT_EQ(web.log[0], "load about:blank");
    EXPECT_EQ(web.log[1], "html " + energyChartLoadingPage());
    // The chart arrives as a fragment; the row wraps it and puts in the light colours before
    // showing it.
    chart->SEMHTMLLoaded("<canvas></canvas><!-- INSERT -->");
    EXPECT_EQ(web.log.last(), "html " + energyChartPage("<canvas></canvas><!-- INSERT -->", false));
    chart->RefreshValues();
    EXPECT_EQ(web.log.size(), 3) << "a chart row loads no address";
}

} // namespace
