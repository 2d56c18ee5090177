/*
 * Draws subscribed statistics series as a time chart and keeps its colours, fonts and layout in
 * step with its size and background. Data runs from the statistics controller through newData() to
 * updateData(), which builds a plan, draws it on the surface and hands over to doLayout(). Layout
 * goes the other way too: when the new size changes the text scale or the way bars are drawn,
 * doLayout() calls updateData() again. The two end because updateData() records the width and text
 * scale it drew for before it calls doLayout(). Full screen moves the chart widget and the button
 * row to the host window, and placeHost() tells the rest where they now belong.
 */
#include "views/TChartView.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/ProgramClock.h"
#include "gateway/TChartStatisticsController.h"
#include "views/ChartDrawing.h"
#include "views/ChartPeriodButton.h"
#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/FullScreenViews.h"
#include "widgets/PaintedPictures.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int fullScreenLayoutDelayMs = 100;
constexpr int slotWidth = 50;
constexpr QRgb classicSelectedButton = 0xff00afed;

const char *const classicPictures[] = {"cal_hour", "cal_day", "cal_week", "cal_month", "cal_year"};
// The letters on the period buttons are the first letters of the periods' names in the user's
// language.
const char *const periodLetterKeys[] = {"Period letter hour", "Period letter day",
                                        "Period letter week", "Period letter month",
                                        "Period letter year"};

// A period button's calendar sheet with its letter, tinted unless color is 0.
QImage periodPicture(const QString &name, int period, ArgbColor color)
{
    // A picture that cannot be loaded comes back as a null image, so the button gets no letter
    // either. The letter is written before the tint, so that both take the same colour.
    QImage sheet = TLocalImages::getResourceImage(name);
    if (sheet.isNull())
        return sheet;
    writePeriodLetter(sheet, Translate(QLatin1String(periodLetterKeys[period])));
    if (color != 0)
        colorBitmap(sheet, color);
    return sheet;
}

// The local wall-clock time counted as if it were UTC: the time base of the series' points.
qint64 wallClockSeconds()
{
    // Date and time are taken as they read on the local clock and only relabelled as UTC. At 14:00
    // in a zone two hours ahead, the result is that of 14:00 UTC, 7200 more than the real epoch
    // seconds.
    const QDateTime now = programClock().now();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

QRgb classicText(bool dark)
{
    return dark ? 0xffffffff : 0xff000000;
}

} // namespace

TChartView::TChartView(QWidget *owner, int sid)
    : QWidget(owner)
    , sid(sid)
{
    if (IChartModule *module = chartModule()) {
        m_surface = module->createSurface(this);
        m_chartWidget = m_surface->widget();
    } else {
        auto *note = new QLabel(Translate(QStringLiteral("Charts cannot be shown.")), this);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        m_chartWidget = note;
    }
    // A scroll area receives its mouse events on its viewport, so a filter on the area itself
    // would miss the double click.
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(m_chartWidget))
        scrolled->viewport()->installEventFilter(this);
    else
        m_chartWidget->installEventFilter(this);

    m_toprow = new QWidget(this);
    m_toprow->hide();
    for (int period = 0; period < 5; ++period) {
        auto *button = new ChartPeriodButton(m_toprow);
        // The period is captured by value, so each button keeps its own index after the loop has
        // moved on.
        button->clicked = [this, period] { onButtonClick(period); };
        m_buttons[size_t(period)] = button;
    }
    styleChart();
    // Last: a series that already holds its points redraws the chart at once.
    if (TChartStatisticsController *controller = ChartStatistics())
        m_stats = controller->getStatisticsData(sid, this);
}

TChartView::~TChartView()
{
    // Leaving full screen first brings the chart widget back from the host window, so that it is
    // destroyed with this view and does not stay behind there.
    if (fulls)
        endFullScreen();
    unsubscribe();
}

bool TChartView::designOne() const
{
    return getDesign() == 1;
}

void TChartView::setExtra(const QString &text)
{
    readChartOptions(text, m_options);
    styleChart();
    updateData();
}

void TChartView::styleChart()
{
    // Remembered so that backdropChanged() can tell whether the colours would come out differently
    // at all.
    m_styledOn = chartUnder();
    fitTitleFont();
    if (!m_surface) {
        QPalette note = m_chartWidget->palette();
        note.setColor(QPalette::WindowText, QColor::fromRgba(chartText()));
        m_chartWidget->setPalette(note);
        return;
    }
    m_surface->setBackground(chartFill());
    placeTexts();
}

// The colours depend on what lies under the chart, which may have changed while the view was
// hidden, so they are chosen again before the series are redrawn.
void TChartView::showEvent(QShowEvent *)
{
    styleChart();
    updateData();
}

void TChartView::backdropChanged()
{
    // Texts and lines take their colours from what lies under the chart.
    if (chartUnder() == m_styledOn)
        return;
    styleChart();
    updateData();
}

ArgbColor TChartView::chartFill() const
{
    if (designOne())
        return getCellBGColor();
    // Two neighbouring styles share an opacity: 0 and 1 are see-through, 2 and 3 half opaque, 4
    // and above opaque. Style 3 on the dark theme gives 0x80111111.
    const int opacityStep = m_options.bgStyle / 2;
    const ArgbColor alpha = opacityStep <= 0 ? 0 : opacityStep == 1 ? 0x80000000 : 0xFF000000;
    return alpha | (m_options.themeDark ? 0x111111 : 0xFFFFFF);
}

ArgbColor TChartView::chartUnder() const
{
    // Full screen, the chart lies on the host window's fill, not on the row's page.
    const QWidget *host = placeHost();
    const ArgbColor below =
        host == this ? backdropBelow(*this, rect()) : backdropUnder(*host, host->rect());
    // Texts and lines must stand out from what is really seen, so a see-through fill is first
    // blended with the colour below it.
    return CompositeColor(chartFill(), below);
}

ArgbColor TChartView::chartText() const
{
    // The page's text colour, where it stands out from what the chart is drawn on.
    const ArgbColor page = designOne() ? getValueTextColor()
                           : fgColor   ? fgColor
                                       : classicText(m_options.themeDark);
    return contrastingOnBackdrop(page, chartUnder(), textContrast);
}

// Needs a surface and a first series and does nothing without them. The second series is optional:
// its pointer may be null when the plan is built.
void TChartView::updateData()
{
    if (!m_stats || !m_surface)
        return;
    subscribeSecond();
    ChartColours colours;
    ChartLook look;
    look.designOne = designOne();
    look.scale = getUiScale();
    look.bgStyle = m_options.bgStyle;
    // The text scale and the width are noted here because doLayout(), called at the end, compares
    // them with the current ones. If they were not kept, a changed size would send the two methods
    // round without end.
    m_drawnTextScale = textScale();
    const auto sized = [](float pixels) {
        QFont font = getDefaultFont();
        // A font's pixel size must be above zero, hence the floor of 1 for a very small chart.
        font.setPixelSize(qMax(1, qRound(pixels)));
        return atLeastReadableSize(font);
    };
    m_fonts.label = sized(12 * m_drawnTextScale);
    m_fonts.axisTitle = sized(16 * m_drawnTextScale);
    m_drawnWidth = chartSize().width();
    const ArgbColor under = chartUnder();
    const ArgbColor text = chartText();
    if (look.designOne) {
        colours = {contrastingOnBackdrop(getChartColor(), under, largeContrast),
                   contrastingOnBackdrop(getSubTextColor(), under, largeContrast), text};
    } else {
        const ArgbColor second = m_options.themeDark ? 0xff90ee90u : 0xff006400u;
        colours = {text, contrastingOnBackdrop(second, under, largeContrast), text};
    }
    look.text = colours.text;
    m_plan = buildChartPlan(m_options, *m_stats, m_stats2.data(), colours, wallClockSeconds());
    // The decision is kept in a member as well, since placeTexts() needs it later to lay out the
    // axes for the same kind of drawing.
    look.bars = m_bars = chartDrawsBars(m_plan, m_drawnWidth);
    m_surface->draw(m_plan, look);
    xd = 0;
    doLayout();
}

void TChartView::newData()
{
    xd = 0;
    updateData();
}

void TChartView::refreshData()
{
    if (m_stats)
        m_stats->updateIfRequired();
    // A second series that could not be had earlier, or whose object has gone since, is asked for
    // again here. One already held is merely refreshed.
    if (m_options.Y2sid >= 0 && !m_stats2)
        subscribeSecond();
    else if (m_stats2)
        m_stats2->updateIfRequired();
}

void TChartView::subscribeSecond()
{
    // A negative id means no second series. The test for one already held makes the method
    // harmless to call on each redraw.
    if (m_options.Y2sid < 0 || m_stats2)
        return;
    if (TChartStatisticsController *controller = ChartStatistics())
        m_stats2 = controller->getStatisticsData(m_options.Y2sid, this);
}

// Reads the ids now in use, so it must run before sid or Y2sid is changed, or the old series would
// keep this view as a receiver. Clearing m_stats2 lets subscribeSecond() fetch the next one.
void TChartView::unsubscribe()
{
    TChartStatisticsController *controller = ChartStatistics();
    if (!controller)
        return;
    controller->removeSender(sid, this);
    if (m_options.Y2sid >= 0)
        controller->removeSender(m_options.Y2sid, this);
    m_stats2 = nullptr;
}

// Gives up the old series, takes both ids of the period and subscribes anew, in that order. The
// layout before newData() marks the chosen button even when no series came and updateData()
// therefore returns early.
void TChartView::onButtonClick(int period)
{
    unsubscribe();
    sid = m_options.trID1[size_t(period)];
    m_options.Y2sid = m_options.trID2[size_t(period)];
    if (TChartStatisticsController *controller = ChartStatistics())
        m_stats = controller->getStatisticsData(sid, this);
    subscribeSecond();
    doLayout();
    newData();
    doLayout();
}

QWidget *TChartView::placeHost() const
{
    QWidget *host = baseState().fullScreenHost.data();
    // In full screen without a living host the view itself is the answer, so callers need no null
    // check. The cast merely lets a const method hand out a widget that can become a parent.
    return fulls && host ? host : const_cast<TChartView *>(this);
}

void TChartView::doLayout()
{
    const bool one = designOne();
    const float scale = getUiScale();
    // Without a row in the options the flag is cleared for good, not just for this pass.
    if (!m_options.hastoprow)
        showTopRowInCell = false;
    int top = 20;
    const int bottom = one ? 10 : 20;
    if (showTopRowInCell || fulls) {
        // The buttons go first because the classic top margin is read from the row's finished
        // geometry. At scale 1 and full size the row spans 20 to 69, so the chart starts at 74;
        // design one takes 70.
        placeButtons(placeHost(), scale);
        // Classic: the chart and its title start below the buttons.
        top = one ? qRound(70 * scale) : m_toprow->geometry().bottom() + 5;
    } else {
        m_toprow->hide();
    }
    placeChart(top, bottom);
    // Whether bars are drawn as bars depends on the chart's width, the texts' size on its size.
    const bool barsChange = m_options.bar && chartSize().width() != m_drawnWidth;
    // updateData() calls this method again once it has drawn for the new size, and that inner call
    // places the texts, so nothing is left to do here.
    if (m_stats && (barsChange || textScale() != m_drawnTextScale)) {
        updateData();
        return;
    }
    placeTexts();
}

void TChartView::placeTexts()
{
    if (m_plan.series.isEmpty() || !m_surface)
        return;
    // The width is divided into whole slots of 50 pixels to choose the label spacing: a chart 620
    // wide has room for 12.
    xd = chartXUnitDays(m_plan.timetype, chartSize().width() / slotWidth);
    // Design one shows the title in the chart only full screen and on a floor plan.
    const bool titled = !designOne() || fulls || titleInDesignOne;
    const ChartAxesLayout layout =
        layoutChartAxes(m_plan, titled ? title : QString(), xd, chartSize(), m_fonts, m_bars);
    m_surface->setTexts(layout, m_fonts, chartText());
}

void TChartView::placeButtons(QWidget *host, float scale)
{
    const bool one = designOne();
    // setParent() hides a widget, which is why the row is shown again at the end.
    if (m_toprow->parentWidget() != host)
        m_toprow->setParent(host);
    // The row shrinks with a chart too narrow for it, rather than running off its left edge.
    const int room = fulls ? host->width() - 100 : width() - (one ? 0 : 25);
    // In a classic view 225 wide at scale 1, room is 200 but six slots need 300. The factor is
    // 0.667, the pitch 33, and the row 198 wide starting at 2. Below a factor of 0.3 the buttons
    // shrink no further.
    const qreal shrink = qBound(0.3, room / (6 * (one ? 60 : 50) * scale), 1.0);
    const int pitch = qRound((one ? 60 : 50) * scale * shrink);
    m_toprow->setGeometry(room - 6 * pitch, 20, 6 * pitch, qRound(50 * scale * shrink));
    const int side = qRound((one ? 46 : 40) * scale * shrink);
    const int y = one ? 0 : qRound(5 * scale * shrink);
    int placedCount = 0;
    // Filled from the right, longest period first, so that a missing period leaves no gap. Without
    // year and week, month takes slot 5, day slot 4 and hour slot 3. Slot 0 stays empty even with
    // all five.
    for (int period = 4; period >= 0; --period) {
        ChartPeriodButton *button = m_buttons[size_t(period)];
        if (m_options.trID1[size_t(period)] < 0) {
            button->hide();
            continue;
        }
        button->setGeometry((5 - placedCount) * pitch, y, side, side);
        ++placedCount;
        const bool selected = m_options.trID1[size_t(period)] == sid;
        if (one) {
            const QString name = QStringLiteral("design01chartp%1").arg(period + 1);
            button->setLook(
                selected ? getButtonBGSelColor() : getButtonBGColor(), 0, 5 * scale,
                periodPicture(name, period, selected ? getButtonFGSelColor() : getButtonFGColor()));
        } else {
            // Unselected buttons are outlined and drawn in the chart's text colour.
            const ArgbColor text = chartText();
            button->setLook(selected ? classicSelectedButton : 0, text, 3,
                            periodPicture(QString::fromLatin1(classicPictures[period]), period,
                                          selected ? 0xffffffff : text));
        }
        button->show();
    }
    m_toprow->show();
    m_toprow->raise();
}

void TChartView::placeChart(int topMargin, int bottomMargin)
{
    QWidget *host = placeHost();
    if (m_chartWidget->parentWidget() != host) {
        m_chartWidget->setParent(host);
        // A new parent hides the widget and puts it on top of its siblings, so it is shown again
        // and the button row is lifted back over it.
        m_chartWidget->show();
        m_toprow->raise();
    }
    // The margins are the chart's own and shrink and grow with it.
    const qreal s = drawScale();
    const QRect area = host->rect().adjusted(qRound(20 * s), qRound(topMargin * s), -qRound(20 * s),
                                             -qRound(bottomMargin * s));
    // In a host too small for the margins the chart gets an empty rectangle instead of a negative
    // size.
    m_chartWidget->setGeometry(area.width() > 0 && area.height() > 0 ? area : QRect());
    // Comes after the geometry, since the title is fitted to the chart's new width.
    fitTitleFont();
}

void TChartView::setContentScale(qreal scale)
{
    // Zero and negative scales count as 1, so the margins can neither vanish nor turn outwards.
    scale = scale > 0 ? scale : 1;
    if (scale == m_contentScale)
        return;
    m_contentScale = scale;
    doLayout();
}

qreal TChartView::drawScale() const
{
    return fulls ? 1 : m_contentScale;
}

float TChartView::textScale() const
{
    return chartTextScale(chartSize(), getUiScale());
}

void TChartView::fitTitleFont()
{
    // A chart narrower than its title (a small one on a floor plan) takes a smaller title.
    const int smallest = smallestReadablePixels();
    QFont font = getDefaultFont();
    int pixels = qMax(smallest, qRound(18 * textScale()));
    font.setPixelSize(pixels);
    const int room = chartSize().width() - 20;
    // Goes down one pixel at a time until the title fits. It stops at the smallest readable size
    // even if the title is still too wide, and does not start for a chart with no room.
    while (room > 0 && pixels > smallest && QFontMetrics(font).horizontalAdvance(title) > room)
        font.setPixelSize(--pixels);
    m_fonts.title = font;
    if (!m_surface)
        m_chartWidget->setFont(font); // the note that charts cannot be shown
}

void TChartView::ChartDblClick()
{
    QWidget *host = baseState().fullScreenHost.data();
    if (host) {
        if (!fulls) {
            // placeHost(), drawScale() and the title rule all read this flag, so it is flipped
            // before the styling and layout below. The callback holds a guarded pointer because
            // the host window may call it after the view is gone.
            fulls = true;
            enterFullScreen(this, [self = QPointer<TChartView>(this)] {
                if (self)
                    self->endFullScreen();
            });
            QPalette fill = host->palette();
            fill.setColor(QPalette::Window, QColor::fromRgba(designOne() ? getCellBGColor()
                                                             : m_options.themeDark ? 0xff000000
                                                                                   : 0xffffffff));
            host->setPalette(fill);
            host->setAutoFillBackground(true);
        } else {
            // Cleared before leaving, so that a call of endFullScreen() on the way finds nothing
            // left to end and does not toggle back.
            fulls = false;
            leaveFullScreen(this);
            update();
        }
        styleChart();
        doLayout();
    }
    // Lays out once more with the size the host has by then, and does so even without a host. The
    // timer is tied to this view and dies with it.
    QTimer::singleShot(fullScreenLayoutDelayMs, this, &TChartView::doLayout);
}

void TChartView::endFullScreen()
{
    if (fulls)
        ChartDblClick();
}

bool TChartView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched != this) {
        ChartDblClick();
        // The double click is consumed here, so the chart widget does not act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In full screen the chart lies in the host window, so the size of this view has no bearing on
    // it.
    if (!fulls)
        doLayout();
}
