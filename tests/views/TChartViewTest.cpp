#include "views/TChartView.h"
#include "core/Contrast.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/ProgramModules.h"
#include "gateway/TChartStatisticsController.h"
#include "support/model/FakeKanzo.h"
#include "views/ChartPeriodButton.h"
#include "widgets/oDesign.h"

#include <QAbstractAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

QString reply(int points)
{
    QString text = QStringLiteral("<statgroup><vtype>2</vtype><type>10</type><data>");
    for (int n = 0; n < points; ++n)
        text += QStringLiteral("<dpoint><time>%1</time><mean>%2</mean><min>%3</min><max>%4</max>"
                               "</dpoint>")
                    .arg(1797292800 + n * 3600)
                    .arg(n + 1)
                    .arg(n)
                    .arg(n + 2);
    return text + QStringLiteral("</data></statgroup>");
}

// The chart the chart module drew.
QChart *chartOf(const TChartView &view)
{
    auto *drawn = qobject_cast<QChartView *>(view.chartWidget());
    return drawn ? drawn->chart() : nullptr;
}

class TChartViewTest : public ::testing::Test
{
protected:
    void SetUp() override { setDesign(0); }
    void TearDown() override
    {
        setDesign(0); // as it was: the tests change the scheme too
        baseState().fullScreenHost = nullptr;
        baseState().fullScreenView = nullptr;
        baseState().onEndFullScreen = nullptr;
    }

    FakeKanzo kanzo;
    TChartStatisticsController controller;
};

TEST_F(TChartViewTest, PeriodButtonsSwitchTheSeries)
{
    TChartView view(nullptr, 12);
    view.resize(700, 400);
    view.setExtra(QStringLiteral("EID=12,EIW=13,EJD=22"));
    view.show();
    view.doLayout();
    ChartPeriodButton *day = view.periodButton(1);
    ChartPeriodButton *week = view.periodButton(2);
    EXPECT_FALSE(day->isHidden());
    EXPECT_FALSE(week->isHidden());
    for (int period : {0, 3, 4})
        EXPECT_TRUE(view.periodButton(period)->isHidden()) << period;
    EXPECT_GT(week->x(), day->x()); // right-aligned, week rightmost
    EXPECT_NE(day->fill(), 0u);
    EXPECT_EQ(week->fill(), 0u);

    QTest::mouseClick(week, Qt::LeftButton);
    EXPECT_EQ(view.sid, 13);
    EXPECT_EQ(view.options().Y2sid, -1);
    EXPECT_EQ(view.stats(), controller.find(13));
    EXPECT_EQ(kanzo.statistics.last().sid, 13);
    EXPECT_EQ(controller.find(12)->senderCount(), 0);
    EXPECT_NE(week->fill(), 0u);

    QTest::mouseClick(day, Qt::LeftButton);
    EXPECT_EQ(view.options().Y2sid, 22);
    EXPECT_EQ(view.stats2(), controller.find(22));
}

TEST_F(TChartViewTest, ARowWithoutPeriodsShowsNoButtons)
{
    TChartView view(nullptr, 5);
    view.resize(500, 300);
    view.setExtra(QString());
    view.doLayout();
    EXPECT_FALSE(view.showTopRowInCell);
    EXPECT_TRUE(view.topRow()->isHidden());
}

TEST_F(TChartViewTest, RepliesRedrawTheChart)
{
    TChartView view(nullptr, 7);
    view.resize(600, 300);
    view.setExtra(QStringLiteral("showMinMax=yes"));
    EXPECT_EQ(chartOf(view)->series().size(), 1); // the flat line while there is no data
    controller.find(7)->parseXMLString(reply(4));
    EXPECT_EQ(chartOf(view)->series().size(), 5);
    EXPECT_GT(view.xd, 0);
}

TEST_F(TChartViewTest, TitlesAreShownAsPlainText)
{
    TChartView view(nullptr, 7);
    view.title = QStringLiteral("<b>Garden</b>");
    view.styleChart();
    EXPECT_EQ(chartOf(view)->title(), QStringLiteral("&lt;b&gt;Garden&lt;/b&gt;"));
}

TEST_F(TChartViewTest, DoubleClickGoesFullScreenAndBack)
{
    QWidget host;
    baseState().fullScreenHost = &host;
    baseState().kioskMode = true; // no system full screen under the offscreen platform
    QWidget page;
    auto *view = new TChartView(&page, 7);
    view->setExtra(QStringLiteral("EID=7"));
    page.resize(500, 300);
    view->resize(500, 300);
    page.show();
    view->ChartDblClick();
    EXPECT_TRUE(view->fulls);
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(baseState().fullScreenView, view);
    EXPECT_EQ(view->topRow()->parentWidget(), &host);

    ASSERT_TRUE(baseState().onEndFullScreen);
    baseState().onEndFullScreen();
    EXPECT_FALSE(view->fulls);
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(baseState().fullScreenView, nullptr);
    EXPECT_EQ(view->topRow()->parentWidget(), view);

    // A view freed while full screen takes its chart back first.
    view->ChartDblClick();
    delete view;
    EXPECT_TRUE(host.children().isEmpty());
    baseState().kioskMode = false;
}

// Full screen, a classic chart lies on the window's fill (white, black for the dark theme),
// not on the page of its row: its axes' labels, lines and title stand out from that fill, and
// from the page again once back in the row.
TEST_F(TChartViewTest, AFullScreenClassicChartsTextsStandOutFromTheWindowsFill)
{
    struct Case
    {
        const char *options;
        QRgb page;
        QRgb window;
    };
    const Case cases[] = {
        {"EID=7", 0xff202020, 0xffffffff},
        {"EID=7,theme=dark", 0xfff0f0f0, 0xff000000},
    };
    baseState().kioskMode = true; // no system full screen under the offscreen platform
    for (const Case &c : cases) {
        QWidget host;
        baseState().fullScreenHost = &host;
        host.resize(1000, 700);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette fill = page.palette();
        fill.setColor(QPalette::Window, QColor::fromRgba(c.page));
        page.setPalette(fill);
        auto *view = new TChartView(&page, 7);
        view->title = QStringLiteral("Garden");
        view->setExtra(QString::fromLatin1(c.options));
        controller.find(7)->parseXMLString(reply(4));
        page.resize(500, 300);
        view->resize(500, 300);
        page.show();
        const auto expectTextsStandOutFrom = [&](QRgb under, const char *where) {
            const QChart *chart = chartOf(*view);
            ASSERT_TRUE(chart);
            EXPECT_FALSE(chart->title().isEmpty()) << c.options << where;
            EXPECT_GE(ContrastRatio(chart->titleBrush().color().rgba(), under), textContrast)
                << c.options << where;
            for (const QAbstractAxis *axis : chart->axes()) {
                EXPECT_TRUE(axis->labelsVisible()) << c.options << where;
                EXPECT_GE(ContrastRatio(axis->labelsColor().rgba(), under), textContrast)
                    << c.options << where;
                EXPECT_GE(ContrastRatio(axis->linePenColor().rgba(), under), textContrast)
                    << c.options << where;
            }
        };
        view->ChartDblClick();
        ASSERT_TRUE(view->fulls);
        expectTextsStandOutFrom(c.window, " full screen");
        view->ChartDblClick();
        ASSERT_FALSE(view->fulls);
        expectTextsStandOutFrom(c.page, " in the row");
        delete view;
    }
    baseState().kioskMode = false;
}

TEST_F(TChartViewTest, WithoutHostWindowDoubleClickChangesNothing)
{
    TChartView view(nullptr, 7);
    view.ChartDblClick();
    EXPECT_FALSE(view.fulls);
}

// A chart on a plan smaller than its design's keeps its texts readable: it leaves out its
// title, then its value axes' labels, before its time labels, and fills its room. Where there
// is room it looks as it does in a row.
TEST_F(TChartViewTest, ASmallChartLeavesOutTitleAndValueLabelsBeforeItsTimeLabels)
{
    struct Case
    {
        QSize size;
        qreal scale;
        bool roomy;      // title and value labels shown
        bool timeLabels; // too low for a readable one beside the curve: none
    } const cases[] = {
        {{700, 400}, 1, true, true},     {{700, 400}, 0.9, true, true},
        {{300, 160}, 0.5, true, true},   {{150, 100}, 0.36, false, true},
        {{108, 72}, 0.32, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << " at " << c.scale);
        TChartView view(nullptr, 7);
        view.title = QStringLiteral("Outside temperature today");
        view.setExtra(QString());
        view.setContentScale(c.scale);
        view.resize(c.size);
        view.show();
        controller.find(7)->parseXMLString(reply(48));
        view.doLayout();
        QChart *chart = chartOf(view);
        ASSERT_NE(chart, nullptr);
        const QList<QAbstractAxis *> times = chart->axes(Qt::Horizontal);
        const QList<QAbstractAxis *> values = chart->axes(Qt::Vertical);
        ASSERT_FALSE(times.isEmpty());
        ASSERT_FALSE(values.isEmpty());
        const bool valueLabels = values.first()->labelsVisible();
        EXPECT_EQ(chart->title().isEmpty(), !c.roomy);
        if (c.roomy)
            EXPECT_TRUE(valueLabels);
        if (!valueLabels)
            EXPECT_TRUE(chart->title().isEmpty()) << "the title goes first";
        // The time axis keeps readable labels, at least one, where it has room for them.
        EXPECT_EQ(times.first()->labelsVisible(), c.timeLabels);
        EXPECT_GE(static_cast<QCategoryAxis *>(times.first())->categoriesLabels().size(), 1);
        EXPECT_GE(QFontInfo(times.first()->labelsFont()).pixelSize() * view.drawnScale() + 0.01,
                  smallestReadablePixels());
        // Drawn to fill its room, not more.
        const auto *drawing = qobject_cast<QChartView *>(view.chartWidget());
        EXPECT_NEAR(drawing->sceneRect().width() * drawing->transform().m11(), drawing->width(), 1);
        EXPECT_NEAR(drawing->sceneRect().height() * drawing->transform().m22(), drawing->height(),
                    1);
    }
}

} // namespace

TEST_F(TChartViewTest, WithoutTheChartModuleTheRowSaysSoAndKeepsItsButtons)
{
    setDesign(1); // the chart's own opaque background lies under the note
    setProgramModuleMissing(QStringLiteral("orvix_charts"), true);
    TChartView view(nullptr, 7);
    setProgramModuleMissing(QStringLiteral("orvix_charts"), false);
    auto *note = qobject_cast<QLabel *>(view.chartWidget());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), Translate(QStringLiteral("Charts cannot be shown.")));

    view.resize(600, 300);
    view.title = QStringLiteral("Garden");
    view.setExtra(QStringLiteral("EID=7,EIW=8"));
    view.show();
    controller.find(7)->parseXMLString(reply(4));
    view.doLayout();
    EXPECT_TRUE(note->isVisible());
    EXPECT_GT(note->width(), 0);
    // Readable on what the chart would be drawn on, in every scheme, light and dark.
    for (int scheme = 0; scheme <= 6; ++scheme) {
        for (const bool dark : {false, true}) {
            setDesign(1, scheme, dark);
            view.styleChart();
            const QRgb text = note->palette().color(QPalette::WindowText).rgba();
            EXPECT_GE(ContrastRatio(text, getCellBGColor()), 3.0) << scheme << " " << dark;
        }
    }
    EXPECT_GE(QFontInfo(note->font()).pixelSize(), smallestReadablePixels());
    EXPECT_FALSE(view.periodButton(1)->isHidden());
    QTest::mouseClick(view.periodButton(2), Qt::LeftButton);
    EXPECT_EQ(view.sid, 8);
}

TEST_F(TChartViewTest, AxisTextsGrowWithTheChartUpToTwiceAndNeverBelowReadable)
{
    TChartView view(nullptr, 7);
    view.setExtra(QString());
    controller.find(7)->parseXMLString(reply(4));
    const auto labelPixels = [&view](QSize size) {
        view.resize(size);
        view.doLayout();
        const QList<QAbstractAxis *> axes = chartOf(view)->axes(Qt::Vertical);
        return axes.isEmpty() ? 0 : QFontInfo(axes.first()->labelsFont()).pixelSize();
    };
    const int row = labelPixels({380, 290});
    EXPECT_GE(row, smallestReadablePixels());
    const int large = labelPixels({1400, 1050});
    EXPECT_GT(large, row);
    EXPECT_EQ(large, qMax(24, smallestReadablePixels())) << "twice the row's 12 pixels";
    EXPECT_EQ(labelPixels({4000, 3000}), large) << "no more than twice";
    EXPECT_GE(labelPixels({120, 90}), smallestReadablePixels());
}
