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
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QTest>
#include <cmath>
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

// A text as the chart draws it: the chart's own texts and any the chart library draws.
struct DrawnText
{
    QString text;
    QRectF box; // in the chart's widget
    QFont font;
    QRgb colour = 0;
};

QList<DrawnText> drawnTexts(const TChartView &view)
{
    QList<DrawnText> texts;
    auto *drawing = qobject_cast<QChartView *>(view.chartWidget());
    if (!drawing)
        return texts;
    for (const QGraphicsItem *item : drawing->scene()->items()) {
        if (!item->isVisible())
            continue;
        DrawnText drawn;
        if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item)) {
            drawn = {simple->text(), {}, simple->font(), simple->brush().color().rgba()};
        } else if (const auto *rich = dynamic_cast<const QGraphicsTextItem *>(item)) {
            drawn = {rich->toPlainText(), {}, rich->font(), rich->defaultTextColor().rgba()};
        } else {
            continue;
        }
        if (drawn.text.isEmpty())
            continue;
        drawn.box = drawing->mapFromScene(item->sceneBoundingRect()).boundingRect();
        texts << drawn;
    }
    return texts;
}

// The drawn texts on each side of the curves: the value axes' labels left and right of them
// and the time axis' labels below them (the axes' titles not counted).
struct AxisTexts
{
    QList<DrawnText> left, right, below, other;
};

AxisTexts axisTexts(const TChartView &view, const QStringList &titles)
{
    AxisTexts sides;
    const QRectF plot = chartOf(view)->plotArea();
    for (const DrawnText &t : drawnTexts(view)) {
        if (titles.contains(t.text))
            sides.other << t;
        else if (t.box.right() <= plot.left() + 1)
            sides.left << t;
        else if (t.box.left() >= plot.right() - 1)
            sides.right << t;
        else if (t.box.top() >= plot.bottom() - 1)
            sides.below << t;
        else
            sides.other << t;
    }
    return sides;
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

// The lines that bound a minimum-to-maximum band go with the chart they were drawn for: a row
// whose chart is redrawn on every reply does not grow for as long as the program runs.
TEST_F(TChartViewTest, ARedrawFreesTheLinesOfTheBandsItReplaces)
{
    TChartView view(nullptr, 7);
    view.resize(600, 300);
    view.setExtra(QStringLiteral("showMinMax=yes"));
    controller.find(7)->parseXMLString(reply(4));
    QList<QPointer<QLineSeries>> bounds;
    for (QAbstractSeries *series : chartOf(view)->series()) {
        if (auto *band = qobject_cast<QAreaSeries *>(series))
            bounds << band->upperSeries() << band->lowerSeries();
    }
    ASSERT_FALSE(bounds.isEmpty());
    controller.find(7)->parseXMLString(reply(5));
    for (const QPointer<QLineSeries> &line : bounds)
        EXPECT_TRUE(line.isNull());
}

TEST_F(TChartViewTest, TitlesAreShownAsPlainText)
{
    TChartView view(nullptr, 7);
    view.resize(600, 300);
    view.title = QStringLiteral("<b>Garden</b>");
    view.setExtra(QString());
    controller.find(7)->parseXMLString(reply(4));
    view.styleChart();
    const QList<DrawnText> texts = drawnTexts(view);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const DrawnText &t) {
        return t.text == QStringLiteral("<b>Garden</b>");
    }));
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
            const AxisTexts sides = axisTexts(*view, {});
            EXPECT_TRUE(std::any_of(sides.other.begin(), sides.other.end(),
                                    [](const DrawnText &t) { return t.text == "Garden"; }))
                << c.options << where;
            EXPECT_FALSE(sides.left.isEmpty()) << c.options << where;
            EXPECT_FALSE(sides.below.isEmpty()) << c.options << where;
            for (const DrawnText &t : drawnTexts(*view))
                EXPECT_GE(ContrastRatio(t.colour, under), textContrast)
                    << c.options << where << " " << t.text.toStdString();
            for (const QAbstractAxis *axis : chart->axes())
                EXPECT_GE(ContrastRatio(axis->linePenColor().rgba(), under), textContrast)
                    << c.options << where;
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
// title, then its value axes' labels, before its time labels, and fills its room unscaled.
// Where there is room it looks as it does in a row.
TEST_F(TChartViewTest, ASmallChartLeavesOutTitleAndValueLabelsBeforeItsTimeLabels)
{
    struct Case
    {
        QSize size;
        qreal scale;
        bool title, valueLabels, timeLabels;
    } const cases[] = {
        {{700, 400}, 1, true, true, true},      {{700, 400}, 0.9, true, true, true},
        {{300, 160}, 0.5, true, true, true},    {{200, 110}, 0.4, false, true, true},
        {{240, 80}, 0.4, false, false, true},   {{150, 100}, 0.36, false, true, true},
        {{108, 60}, 0.32, false, false, false},
    };
    const QString title = QStringLiteral("Outside temperature today");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << " at " << c.scale);
        TChartView view(nullptr, 7);
        view.title = title;
        view.setExtra(QString());
        view.setContentScale(c.scale);
        view.resize(c.size);
        view.show();
        controller.find(7)->parseXMLString(reply(48));
        view.doLayout();
        const AxisTexts sides = axisTexts(view, {title});
        EXPECT_EQ(!sides.other.isEmpty(), c.title);
        EXPECT_EQ(!sides.left.isEmpty(), c.valueLabels);
        EXPECT_EQ(!sides.below.isEmpty(), c.timeLabels);
        for (const QList<DrawnText> *labels : {&sides.left, &sides.below})
            EXPECT_NE(labels->size(), 1);
        for (const DrawnText &t : drawnTexts(view))
            EXPECT_GE(QFontInfo(t.font).pixelSize(), smallestReadablePixels())
                << t.text.toStdString();
        // Drawn to fill its room, not more, and not scaled.
        const auto *drawing = qobject_cast<QChartView *>(view.chartWidget());
        EXPECT_TRUE(drawing->transform().isIdentity());
        EXPECT_EQ(drawing->sceneRect().size().toSize(), drawing->size());
        EXPECT_TRUE(view.rect().contains(drawing->geometry()));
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

// A series of the statistics type (tens: time scale, units: 0 means, 1 totals) with points
// an hour apart whose means (and totals) run from low to high and back.
QString seriesReply(int type, int points, double low, double high)
{
    QString text = QStringLiteral("<statgroup><vtype>2</vtype><type>%1</type><data>").arg(type);
    for (int n = 0; n < points; ++n) {
        const double v = low + (high - low) * (0.5 + 0.5 * std::sin(n / 4.0));
        text += QStringLiteral("<dpoint><time>%1</time><mean>%2</mean><min>%3</min><max>%4</max>"
                               "<total>%2</total></dpoint>")
                    .arg(1797292800 + n * 3600)
                    .arg(v)
                    .arg(v - 1)
                    .arg(v + 1);
    }
    return text + QStringLiteral("</data></statgroup>");
}

// The charts as drawn, in both designs, in a row of the narrow frame of a wide window, a row
// of the default window and full screen: a temperature band over about 17 to 23 (tenths with
// factor 0.1), a bar chart of totals in the thousands and a chart with two value axes. Every
// drawn text stands whole (no "…") inside the chart, apart from every other, and each axis
// shows at least two labels.
TEST_F(TChartViewTest, DrawnAxisLabelsAreWholeApartAndAtLeastTwoPerAxis)
{
    struct Kind
    {
        const char *what;
        const char *options;
        QString reply, second;
    } const kinds[] = {
        {"band", "factor=0.1,showMinMax=yes,yname=C2B043", seriesReply(10, 48, 170, 230), {}},
        {"totals", "bar=yes,yname=6B5768", seriesReply(11, 24, 400, 12500), {}},
        {"two axes", "2ndSID=8,use2ndYAxes=yes,yname=6B5768,Y2yname=6B5768",
         seriesReply(10, 48, 0, 1.5), seriesReply(10, 48, 0, 4)},
    };
    const QSize sizes[] = {{270, 230}, {360, 280}, {1400, 800}};
    for (const int design : {0, 1})
        for (const Kind &kind : kinds)
            for (const QSize &size : sizes) {
                SCOPED_TRACE(testing::Message() << kind.what << " design " << design << " "
                                                << size.width() << "x" << size.height());
                setDesign(design);
                TChartView view(nullptr, 7);
                view.title = QStringLiteral("Energy use today");
                view.resize(size);
                view.setExtra(QString::fromLatin1(kind.options));
                view.show();
                controller.find(7)->parseXMLString(kind.reply);
                if (!kind.second.isEmpty())
                    controller.find(8)->parseXMLString(kind.second);
                view.doLayout();
                const QRectF widget(QPointF(), view.chartWidget()->size());
                const QList<DrawnText> texts = drawnTexts(view);
                for (qsizetype a = 0; a < texts.size(); ++a) {
                    const DrawnText &t = texts[a];
                    EXPECT_FALSE(t.text.contains(QChar(0x2026)) || t.text.contains("..."))
                        << t.text.toStdString();
                    EXPECT_TRUE(widget.adjusted(-1, -1, 1, 1).contains(t.box))
                        << t.text.toStdString() << " " << t.box.x() << "," << t.box.y() << " "
                        << t.box.width() << "x" << t.box.height() << " in " << widget.width() << "x"
                        << widget.height();
                    for (qsizetype b = a + 1; b < texts.size(); ++b)
                        EXPECT_FALSE(t.box.adjusted(1, 1, -1, -1).intersects(texts[b].box))
                            << t.text.toStdString() << " and " << texts[b].text.toStdString();
                }
                const AxisTexts sides = axisTexts(view, {"\u00B0C", "kWh", "Energy use today"});
                EXPECT_GE(sides.left.size(), 2);
                EXPECT_GE(sides.below.size(), 2);
                EXPECT_EQ(sides.right.size() >= 2, !kind.second.isEmpty());
            }
}

TEST_F(TChartViewTest, AxisTextsGrowWithTheChartUpToTwiceAndNeverBelowReadable)
{
    TChartView view(nullptr, 7);
    view.setExtra(QString());
    view.show();
    controller.find(7)->parseXMLString(reply(4));
    const auto labelPixels = [&view](QSize size) {
        view.resize(size);
        view.doLayout();
        const AxisTexts sides = axisTexts(view, {});
        const QList<DrawnText> labels = sides.left + sides.below;
        return labels.isEmpty() ? 0 : QFontInfo(labels.first().font).pixelSize();
    };
    const int row = labelPixels({380, 290});
    EXPECT_GE(row, smallestReadablePixels());
    const int large = labelPixels({1400, 1050});
    EXPECT_GT(large, row);
    EXPECT_EQ(large, qMax(24, smallestReadablePixels())) << "twice the row's 12 pixels";
    EXPECT_EQ(labelPixels({4000, 3000}), large) << "no more than twice";
    // A small chart shows the texts it has room for at the readable size, not smaller ones.
    view.resize(300, 120);
    view.doLayout();
    const QList<DrawnText> small = drawnTexts(view);
    EXPECT_FALSE(small.isEmpty());
    for (const DrawnText &t : small)
        EXPECT_GE(QFontInfo(t.font).pixelSize(), smallestReadablePixels()) << t.text.toStdString();
}
