/*
 * Renders a window into an image while noting each readable text and icon together with the colour
 * beneath it, so that contrast can be measured. QPainter sends its state changes and drawing
 * commands to InkEngine, which repeats them on a second painter that owns the real drawing on the
 * recorder's image. Because the image is built up command by command, sampling it just before a
 * text or picture is drawn gives the true background. inksOf runs the whole path and then drops
 * what belongs to disabled controls.
 */
#include "InkRecorder.h"

#include "widgets/BitmapRoutines.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace {

// The average colour of the picture within rect, ignoring alpha (the picture is opaque).
ArgbColor averageIn(const QImage &image, const QRect &rect)
{
    // The top byte is forced to FF, so 0x80102030 becomes 0xFF102030. Where there is no average,
    // opaque white stands in, the colour the recorder starts with.
    const std::optional<ArgbColor> average = averageColorIn(image, rect);
    return average ? (*average | 0xFF000000) : 0xFFFFFFFF;
}

// Texts and pictures drawn fainter than this are shadows, rims, disabled controls and
// decorations behind others: they are not there to be read.
constexpr qreal faint = 0.6;

// A font sized in points reports a pixel size of -1 and is converted at 96 dots per inch: 18 pt
// gives 24 px and is large in any weight, 14 pt gives 18.67 px and is large only when bold.
bool largeText(const QFont &font, qreal scale)
{
    const qreal pixels =
        (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72) * scale;
    return pixels >= 24 || (pixels >= 18.6 && font.weight() >= QFont::Bold);
}

} // namespace

// Draws every command on the recorder's image through a painter of its own, noting the
// texts and icons before they are drawn.
class InkEngine : public QPaintEngine
{
public:
    // AllFeatures keeps QPainter from emulating features itself, so commands arrive here as they
    // were painted. Only the reference is stored, as the recorder is still under construction at
    // this point.
    explicit InkEngine(InkRecorder &device)
        : QPaintEngine(AllFeatures)
        , m_device(device)
    {}

    // The device passed in is ignored: the second painter always works on the recorder's image.
    bool begin(QPaintDevice *) override { return m_painter.begin(&m_device.m_image); }
    bool end() override { return m_painter.end(); }
    Type type() const override { return User; }

    // Copies only what changed; everything else stays as it was in the second painter, which
    // therefore must not be altered elsewhere without being put back.
    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            m_painter.setTransform(state.transform());
        if (dirty & DirtyPen)
            m_painter.setPen(state.pen());
        if (dirty & DirtyBrush)
            m_painter.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            m_painter.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyFont)
            m_painter.setFont(state.font());
        if (dirty & DirtyBackground)
            m_painter.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            m_painter.setBackgroundMode(state.backgroundMode());
        // A clip is read in the coordinates of the transform in force when it is set, so the
        // transform has to be copied before it.
        if (dirty & DirtyClipRegion)
            m_painter.setClipRegion(state.clipRegion(), state.clipOperation());
        if (dirty & DirtyClipPath)
            m_painter.setClipPath(state.clipPath(), state.clipOperation());
        // Setting a clip also switches clipping on, so the flag is copied after the region and
        // path.
        if (dirty & DirtyClipEnabled)
            m_painter.setClipping(state.isClipEnabled());
        if (dirty & DirtyHints)
            m_painter.setRenderHints(state.renderHints());
        if (dirty & DirtyCompositionMode)
            m_painter.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            m_painter.setOpacity(state.opacity());
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text().trimmed();
        // Pen alpha and painter opacity multiply: 0.8 with 0.7 gives 0.56, below faint, so such a
        // text is drawn but not noted.
        const qreal strength = m_painter.pen().color().alphaF() * m_painter.opacity();
        // The point is the start of the baseline. With y 100, ascent 12 and descent 3 the text
        // covers 88 to 103.
        const QRect rect = visible(
            QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        if (!text.isEmpty() && !rect.isEmpty() && strength >= faint) {
            // Sampled before the text is drawn, or its own pixels would be mixed into the
            // background.
            const ArgbColor under = averageIn(m_device.m_image, rect);
            const QColor pen = m_painter.pen().color();
            // The colour as seen: the pen's alpha, scaled by the opacity, goes into the top byte
            // and the result is laid over the background. A solid pen at opacity 0.8 gets 204, or
            // 0xCC.
            const ArgbColor ink = CompositeColor(
                (pen.rgba() & 0x00FFFFFF) | ArgbColor(pen.alpha() * m_painter.opacity()) << 24,
                under);
            // The vertical scale of the transform: a 12 px font drawn at twice its size counts as
            // 24 px and needs only largeContrast.
            const qreal scale = m_painter.transform().m22();
            m_device.m_inks.append({text, rect, ink, under,
                                    largeText(item.font(), scale) ? largeContrast : textContrast});
        }
        m_painter.drawTextItem(p, item);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override
    {
        noteIcon(r, image, sr);
        m_painter.drawImage(r, image, sr, flags);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        noteIcon(r, pm.toImage(), sr);
        m_painter.drawPixmap(r, pm, sr);
    }

    // Tiled pictures are drawn but not noted as icons.
    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &s) override
    {
        m_painter.drawTiledPixmap(r, pixmap, s);
    }
    void drawPath(const QPainterPath &path) override { m_painter.drawPath(path); }
    // PolylineMode is an open line without a fill. ConvexMode falls to the odd-even rule, which
    // fills a convex shape just as the winding rule does.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        const QBrush brush = m_painter.brush();
        if (mode == PolylineMode)
            m_painter.setBrush(Qt::NoBrush);
        if (mode == PolylineMode)
            m_painter.drawPolyline(points, count);
        else
            m_painter.drawPolygon(points, count,
                                  mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        // updateState sends changes only, so a brush left cleared would be missing from later
        // shapes.
        m_painter.setBrush(brush);
    }
    void drawRects(const QRectF *rects, int count) override { m_painter.drawRects(rects, count); }
    void drawLines(const QLineF *lines, int count) override { m_painter.drawLines(lines, count); }
    void drawEllipse(const QRectF &r) override { m_painter.drawEllipse(r); }
    void drawPoints(const QPointF *points, int count) override
    {
        m_painter.drawPoints(points, count);
    }

private:
    // The part of a rectangle (painter coordinates) that shows on the picture.
    QRect visible(const QRectF &rect) const
    {
        // Mapped to image pixels and rounded outwards. A clip that is no rectangle counts with its
        // bounding box, and what lies off the image comes back empty.
        QRect shown = m_painter.transform().mapRect(rect).toAlignedRect();
        if (m_painter.hasClipping())
            shown &= m_painter.transform().mapRect(m_painter.clipBoundingRect()).toAlignedRect();
        return shown & m_device.m_image.rect();
    }

    // A small picture of one colour is an icon: it must stand out from what it is drawn on.
    void noteIcon(const QRectF &r, const QImage &image, const QRectF &sr)
    {
        const QRect rect = visible(r);
        // The limits apply to the part that shows, with 8 and 160 both still accepted: an icon
        // clipped to 6 px wide is skipped.
        if (m_painter.opacity() < faint || rect.width() < 8 || rect.height() < 8 ||
            rect.width() > 160 || rect.height() > 160)
            return;
        // Cut to the source part first, so that the rest of a larger picture cannot add other
        // colours.
        const std::optional<ArgbColor> ink = monochromeInk(image.copy(sr.toAlignedRect()));
        if (!ink)
            return;
        const ArgbColor under = averageIn(m_device.m_image, rect);
        // The ink's own top byte is masked off and replaced by the painter's opacity.
        const ArgbColor seen =
            CompositeColor((*ink & 0x00FFFFFF) | ArgbColor(255 * m_painter.opacity()) << 24, under);
        m_device.m_inks.append({QStringLiteral("icon"), rect, seen, under, largeContrast});
    }

    InkRecorder &m_device;
    QPainter m_painter;
};

InkRecorder::InkRecorder(QSize size, int dpi)
    : m_image(size, QImage::Format_ARGB32_Premultiplied)
    , m_dpi(dpi)
    , m_engine(std::make_unique<InkEngine>(*this))
{
    // A new QImage holds undefined pixels; without the fill the first averages would be
    // meaningless.
    m_image.fill(Qt::white);
}

// Defined here because destroying the unique_ptr needs the complete QPaintEngine type.
InkRecorder::~InkRecorder() = default;

// The recorder keeps ownership, and every painter gets the same engine.
QPaintEngine *InkRecorder::paintEngine() const
{
    return m_engine.get();
}

int InkRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_image.width();
    case PdmHeight:
        return m_image.height();
    case PdmWidthMM:
        // 960 px at 96 dpi give 254 mm.
        return qRound(m_image.width() * 25.4 / m_dpi);
    case PdmHeightMM:
        return qRound(m_image.height() * 25.4 / m_dpi);
    case PdmNumColors:
        // The colours of a 32-bit depth are more than an int can count.
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt divides this value by the same scale, so it stands for a ratio of 1.
        return int(devicePixelRatioFScale());
    }
    return 0;
}

QList<Ink> inksOf(QWidget &window, QImage *picture)
{
    // Taking the window's own resolution keeps fonts sized in points as large as the window itself
    // draws them.
    InkRecorder recorder(window.size(), window.logicalDpiX());
    window.render(&recorder);
    if (picture)
        *picture = recorder.image();
    // Disabled controls are greyed out on purpose.
    QList<QRect> disabled;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        // Rectangles are mapped to the window, the coordinates the inks are recorded in.
        if (widget->isVisible() && !widget->isEnabled())
            disabled << QRect(widget->mapTo(&window, QPoint()), widget->size());
    }
    QList<Ink> inks;
    for (const Ink &ink : recorder.inks()) {
        // The centre decides: with a disabled control from x 100 to 179, an ink centred at 140 is
        // dropped, while one centred at 190 stays even if its edge reaches in.
        if (std::none_of(disabled.begin(), disabled.end(),
                         [&ink](const QRect &r) { return r.contains(ink.rect.center()); }))
            inks << ink;
    }
    return inks;
}
