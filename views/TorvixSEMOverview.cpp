/*
 * Paints the energy flows of a house and animates them. Values and options come in through the
 * setters, which store them, pick the arrow style again and decide whether the timer must run;
 * each timer tick advances one shared step and asks for a repaint. Painting changes no state: it
 * works out the geometry from the laid-out size, scales the painter to the view, and then draws
 * pictures, arrows, battery and texts in that order. The arrows and the battery's pulse both read
 * the same step, so they move in time with each other.
 */
#include "views/TorvixSEMOverview.h"

#include "model/ThemeChoice.h"
#include "model/TorvixPageComponent.h"
#include "widgets/Backdrop.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// With 16 steps one full cycle takes 16 × 60 = 960 ms.
constexpr int stepMs = 60;
constexpr int stepsPerCycle = 16;
constexpr ArgbColor batteryGives = 0xFFE0524A;
constexpr ArgbColor batteryTakes = 0xFF45B152;
constexpr qreal homeDiscOpacity = 0.22;

QFont sizedFont(qreal pointSize)
{
    QFont font = getDefaultFont();
    font.setPointSizeF(pointSize);
    return font;
}

// Fits the picture into the box without distorting it and centres it: a 200 × 100 picture in a 50
// × 50 box becomes 50 × 25, with 12.5 left free above and below. A null picture or an empty box
// draws nothing.
void drawPicture(QPainter &p, const QRectF &box, const QString &name, ArgbColor color)
{
    const QImage picture = TLocalImages::imageNamedOfColor(name, color);
    if (picture.isNull() || box.isEmpty())
        return;
    QSizeF size = picture.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                        size.width(), size.height());
    p.drawImage(target, picture);
}

} // namespace

TorvixSEMOverview::TorvixSEMOverview(TorvixPageComponent *pc, QWidget *parent)
    : QWidget(parent)
    , m_pc(pc)
{
    // Clicks and taps pass through to the widget underneath, so the host handles them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(stepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step wraps from 15 to 0; paintArrow and paintBattery rely on it staying below
        // stepsPerCycle.
        m_phase = (m_phase + 1) % stepsPerCycle;
        update();
    });
    if (pc && !pc->currentSValue().isEmpty())
        setValue(pc->currentSValue());
    // Runs even without a cached value, because it sets the colours and, through updateViewData,
    // the arrow style.
    updateViewColors();
}

void TorvixSEMOverview::setExtra(const QString &optionText)
{
    m_options = readSEMOverviewOptions(optionText);
    updateViewData();
}

void TorvixSEMOverview::setValue(const QString &value)
{
    // The present values go in as the starting point of the read. A text that cannot be read
    // leaves both them and the node's cached text as they were.
    if (const std::optional<SEMEnergyValues> read = readSEMEnergyValues(value, m_values)) {
        m_values = *read;
        if (m_pc)
            m_pc->setCurrentSValue(value);
    }
    updateViewData();
}

void TorvixSEMOverview::updateViewData()
{
    // The arrow style depends on fgColor as well as on the design, so a host that changes fgColor
    // has to go through here or through updateViewColors.
    const bool one = getDesign() == 1;
    m_style = semArrowStyle(one, getDesignScheme(), fgColor);
    followAnimation();
    update();
}

void TorvixSEMOverview::setDrawnSize(const QSizeF &size)
{
    if (size == m_drawnSize)
        return;
    m_drawnSize = size;
    update();
}

void TorvixSEMOverview::updateViewColors()
{
    if (getDesign() == 1) {
        m_picture = getIconColor();
        m_text = getValueTextColor();
    } else {
        m_picture = m_text = fgColor;
    }
    updateViewData();
}

void TorvixSEMOverview::followAnimation()
{
    // Production and battery power count only when their option is on; otherwise a value stored
    // for a part that is not drawn would keep the timer running with nothing to move.
    const bool flows = m_values.A != 0 || (m_options.hasProd && m_values.B != 0) ||
                       (m_options.hasBat && m_values.C != 0);
    if (flows && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

void TorvixSEMOverview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A value that came while the view was hidden did not start the timer, so the decision is made
    // again here.
    followAnimation();
}

void TorvixSEMOverview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

// The list has two to five entries and its positions shift with the options: without production,
// the battery level is at index 2 instead of 3.
QStringList TorvixSEMOverview::texts() const
{
    QStringList lines{semConsumptionText(m_values.F), semPowerText(m_values.A)};
    if (m_options.hasProd)
        lines << semPowerText(m_values.B);
    if (m_options.hasBat) {
        const float level = semBatteryLevel(m_values.D, m_values.E);
        lines << semLevelText(level) << semPowerText(m_values.C);
    }
    return lines;
}

void TorvixSEMOverview::paintArrow(QPainter &p, const QRectF &band, int direction) const
{
    if (direction == 0 || band.width() < 4)
        return;
    // Chevrons running across the band; each fades in at the start and out at the end.
    const qreal h = band.height() * 0.6;
    // The gap follows the band's height but is at least 8 units. A band 20 high gives h = 12 and a
    // gap of 10.8.
    const qreal spacing = qMax<qreal>(h * 0.9, 8);
    // Over one cycle the row moves by exactly one gap, so the jump from step 15 back to 0 does not
    // show. At step 8 with a gap of 10.8 the shift is 5.4.
    const qreal shift = spacing * m_phase / stepsPerCycle;
    const QColor color = QColor::fromRgba(semArrowColor(m_style));
    QPen pen(color, qMax<qreal>(2, h / 5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.save();
    p.setClipRect(band);
    // Starts one gap before the band and ends one gap after it, so chevrons slide in and out at
    // the clipped edges instead of popping up.
    for (qreal x = -spacing + shift; x < band.width() + spacing; x += spacing) {
        // x counts along the direction of flow; for a flow to the left it is mirrored, so the same
        // loop and fade serve both directions.
        const qreal along = direction > 0 ? x : band.width() - x;
        // Zero at or beyond either end and 1 from one gap inwards, which makes the opacity run
        // from 0.25 to 1.
        const qreal fade = qBound<qreal>(0, qMin(x, band.width() - x) / spacing, 1);
        QColor c = color;
        c.setAlphaF(0.25 + 0.75 * fade);
        pen.setColor(c);
        p.setPen(pen);
        const qreal tip = band.x() + along;
        const qreal back = tip - direction * h / 2;
        const qreal mid = band.center().y();
        QPainterPath chevron;
        chevron.moveTo(back, mid - h / 2);
        chevron.lineTo(tip, mid);
        chevron.lineTo(back, mid + h / 2);
        p.drawPath(chevron);
    }
    p.restore();
}

void TorvixSEMOverview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF laidOut = laidOutSize();
    if (laidOut.isEmpty())
        return;
    // Everything below is in laid-out units: a view of 200 × 100 laid out at 400 × 200 is painted
    // at half size. The check above keeps this from dividing by zero.
    p.scale(width() / laidOut.width(), height() / laidOut.height());
    const SEMOverviewGeometry geo =
        semOverviewGeometry(laidOut.width(), laidOut.height(), m_options.hasProd, getUiScale());
    // Texts and pictures stand out from what the overview is drawn on.
    const ArgbColor under = backdropBelow(*this, rect());
    const ArgbColor picture = contrastingOnBackdrop(m_picture, under, largeContrast);

    drawPicture(p, geo.usageIcon, QStringLiteral("sem_usage"), picture);
    drawPicture(p, geo.gridIcon, QStringLiteral("sem_grid"), picture);
    // The disc lies faintly behind the house, in the house's colour.
    p.setOpacity(homeDiscOpacity);
    drawPicture(p, geo.homeDisc, QStringLiteral("sem_home_bg"), picture);
    // Without this reset the house and all that follows would be painted as faintly as the disc.
    p.setOpacity(1);
    // The house lies on the disc.
    const ArgbColor disc =
        CompositeColor((picture & 0x00FFFFFF) | ArgbColor(255 * homeDiscOpacity) << 24, under);
    // The disc's colour is worked out as it appears on screen, with alpha 56 (255 × 0.22, cut to a
    // whole number) over the backdrop, and the house is contrasted against that result.
    drawPicture(p, geo.homeIcon, QStringLiteral("sem_home"),
                contrastingOnBackdrop(picture, disc, largeContrast));
    paintArrow(p, geo.gridArrowIcon, gridDirection());
    if (m_options.hasProd) {
        drawPicture(p, geo.prodIcon,
                    m_options.hasWind ? QStringLiteral("sem_prod_turbine")
                                      : QStringLiteral("sem_prod_solar"),
                    picture);
        paintArrow(p, geo.prodArrowIcon, productionDirection());
    }
    if (m_options.hasBat)
        paintBattery(p, geo.batteryIcon, under, picture);
    paintTexts(p, geo, laidOut, drawnScale(), under);
}

QSizeF TorvixSEMOverview::laidOutSize() const
{
    return m_drawnSize.isEmpty() ? QSizeF(size()) : m_drawnSize;
}

qreal TorvixSEMOverview::drawnScale() const
{
    const QSizeF laidOut = laidOutSize();
    // The two axes may be scaled differently; the smaller factor is taken, so the text size is
    // judged by the tighter axis.
    return laidOut.isEmpty() ? 1 : qMin(width() / laidOut.width(), height() / laidOut.height());
}

SEMPaintedTexts TorvixSEMOverview::paintedTexts() const
{
    const QSizeF laidOut = laidOutSize();
    return paintedTexts(
        semOverviewGeometry(laidOut.width(), laidOut.height(), m_options.hasProd, getUiScale()),
        laidOut, drawnScale());
}

SEMPaintedTexts TorvixSEMOverview::paintedTexts(const SEMOverviewGeometry &geo,
                                                const QSizeF &laidOut, qreal scale) const
{
    // Turns a point size into the pixels the default font really gets on this screen.
    const auto pixels = [](qreal points) {
        return qreal(QFontInfo(sizedFont(points)).pixelSize());
    };
    const SEMTextSlots slots =
        semTextSlots(geo, m_values, m_options, pixels(13), pixels(12), pixels(11));
    // Laid-out units: the painter scales them.
    const auto font = [](qreal pixels) {
        QFont font = getDefaultFont();
        // Rounds up just as paintTexts does, so the widths measured here belong to the font that
        // is painted. A pixel size must be at least 1.
        font.setPixelSize(qMax(1, qCeil(pixels)));
        return font;
    };
    return semPaintedTexts(
        slots, geo, laidOut, scale, smallestReadablePixels(),
        [&font](const QString &text, qreal pixels) {
            return QFontMetricsF(font(pixels)).horizontalAdvance(text);
        },
        [&font](qreal pixels) { return QFontMetricsF(font(pixels)).height(); });
}

void TorvixSEMOverview::paintTexts(QPainter &p, const SEMOverviewGeometry &geo,
                                   const QSizeF &laidOut, qreal scale, ArgbColor under) const
{
    p.setPen(QColor::fromRgba(contrastingOnBackdrop(m_text, under, textContrast)));
    const SEMPaintedTexts texts = paintedTexts(geo, laidOut, scale);
    // The index is the text's slot, which is why empty slots are skipped here rather than removed
    // from the array: the usage text is recognised by its position and aligned left, the others
    // are centred.
    for (size_t n = 0; n < texts.size(); ++n) {
        const SEMPaintedText &text = texts[n];
        if (text.text.isEmpty())
            continue;
        QFont font = getDefaultFont();
        font.setPixelSize(qMax(1, qCeil(text.pixels)));
        p.setFont(font);
        p.drawText(text.box, (n == SEMUsage ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                   text.text);
    }
}

void TorvixSEMOverview::paintBattery(QPainter &p, const QRectF &box, ArgbColor under,
                                     ArgbColor picture) const
{
    const float level = semBatteryLevel(m_values.D, m_values.E);
    // No power flows, so the battery is drawn steadily in the picture colour, without reading the
    // step.
    if (m_values.C == 0) {
        drawPicture(p, box, semBatteryPicture(level), picture);
        return;
    }
    // A battery that gives (red) or takes (green) power pulses with its bars.
    // Even at its faintest the pulse stands out from what lies under it.
    ArgbColor bars = m_values.C > 0 ? batteryGives : batteryTakes;
    // Alpha 0x8C is 140 of 255, about the 0.55 at which the pulse is faintest. The demanded
    // contrast rises by 1 per round until the blended colour stands out enough; it stops at 21,
    // the highest ratio two colours can have.
    for (double needed = largeContrast;
         ContrastRatio(CompositeColor((bars & 0xFFFFFF) | 0x8C000000, under), under) <
             largeContrast &&
         needed < 21;
         needed += 1)
        bars = ContrastingColor(bars, under, needed);
    QColor pulse = QColor::fromRgba(bars);
    // Falls from 1 at step 0 to 0 at step 8 and climbs again to 0.875 at step 15, so the opacity
    // swings between 1 and 0.55 without a jump.
    const qreal wave = qAbs(m_phase - stepsPerCycle / 2) / qreal(stepsPerCycle / 2);
    pulse.setAlphaF(0.55 + 0.45 * wave);
    drawPicture(p, box, QStringLiteral("sem_bat_s") + QString::number(semBatteryBars(level)),
                pulse.rgba());
}
