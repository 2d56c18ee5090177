#pragma once

#include "core/ColorRoutines.h"
#include "gateway/TChartStatistics.h"
#include "views/ChartAxes.h"
#include "views/ChartPlan.h"
#include "widgets/Backdrop.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <array>

class ChartPeriodButton;
class IChartSurface;

// A statistics series of the gateway as a time chart (lines, a min-to-max band, stacked
// bars), optionally with a second series on a second Y axis, with a row of period buttons
// that switch the statistics ids and a full-screen display on double click. The graph cell
// of a list page and the graph icon of a floor plan host it: they set title, fgColor and
// showTopRowInCell, pass the option text to setExtra, call refreshData on every value
// refresh and doLayout after a resize. Main thread only.
class TChartView : public QWidget, public BackdropFollower, public IStatisticsView
{
    Q_OBJECT
public:
    // Subscribes to series sid (which may ask the gateway at once).
    TChartView(QWidget *owner, int sid);
    ~TChartView() override;

    void setExtra(const QString &text);
    // Title, fonts, background and colours for the current design.
    void styleChart();
    // Draws the chart series from what the subscribed series hold (asks nothing).
    void updateData();
    // The series received a reply.
    void newData() override;
    // Asks the statistics controller to refresh the series when they are due.
    void refreshData();
    // Places the period buttons and sets the time axis' label spacing.
    void doLayout();
    // The chart's margins in the view at this scale: a floor plan lays its chart out in the
    // plan's scale (its texts keep their readable size, and the chart leaves out those it has
    // no room for). 1 by default; full screen always at 1.
    void setContentScale(qreal scale);
    // Toggles full screen on the full-screen host window, when there is one.
    void ChartDblClick();
    // Called through the host window to leave full screen.
    void endFullScreen();

    int sid;
    QString title;
    ArgbColor fgColor = 0;
    bool showTopRowInCell = true;
    // Design one shows the title in the chart too (a floor plan's chart has no caption above
    // it); otherwise only in full screen, below the row's own caption.
    bool titleInDesignOne = false;
    bool fulls = false;
    double xd = 0; // the time axis' label spacing now set, in days

    const ChartOptions &options() const { return m_options; }
    const ChartPlan &plan() const { return m_plan; }
    TChartStatistics *stats() const { return m_stats; }
    TChartStatistics *stats2() const { return m_stats2; }
    // What draws the chart: the chart module's surface, or a note that charts cannot be shown
    // when that module cannot be loaded.
    QWidget *chartWidget() const { return m_chartWidget; }
    QWidget *topRow() const { return m_toprow; }
    ChartPeriodButton *periodButton(int period) const { return m_buttons[size_t(period)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void backdropChanged() override;

private:
    bool designOne() const;
    // The chart's own background, see-through in the classic design by its options.
    ArgbColor chartFill() const;
    // What the chart's texts and lines are drawn on, and the text colour that stands out there.
    ArgbColor chartUnder() const;
    ArgbColor chartText() const;
    void onButtonClick(int period);
    void unsubscribe();
    void subscribeSecond();
    // Where the chart and the row are placed: the host window in full screen, else the view.
    QWidget *placeHost() const;
    void placeChart(int topMargin, int bottomMargin);
    void placeButtons(QWidget *host, float scale);
    // The title at its size in the chart's text scale, made smaller where it would not fit.
    void fitTitleFont();
    // The chart's texts placed around its curves for its size, with the time labels' spacing.
    void placeTexts();
    float textScale() const;
    // The chart's scale now: the content scale, or 1 in full screen.
    qreal drawScale() const;
    QSize chartSize() const { return m_chartWidget->size(); }

    ChartOptions m_options;
    ChartPlan m_plan;
    QPointer<TChartStatistics> m_stats;
    QPointer<TChartStatistics> m_stats2;
    IChartSurface *m_surface = nullptr; // owned by m_chartWidget
    QWidget *m_chartWidget = nullptr;
    ChartFonts m_fonts;
    bool m_bars = false;      // the stacked bars are drawn as bars
    int m_drawnWidth = -1;    // of the chart when its series were last drawn
    ArgbColor m_styledOn = 0; // what lay under the chart when its colours were chosen
    float m_drawnTextScale = 0;
    qreal m_contentScale = 1;
    QWidget *m_toprow = nullptr;
    std::array<ChartPeriodButton *, 5> m_buttons{};
};
