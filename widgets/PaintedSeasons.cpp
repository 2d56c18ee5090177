// The pictures of the start screen: a landscape for each season and the tagline under
// the logo. Landscapes are drawn from a fixed seed, so they look the same on every run.
#include "widgets/PaintedPictures.h"

#include "core/Localisation.h"
#include "widgets/BuiltinFonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTextLayout>
#include <cmath>

namespace {

struct SeasonColours
{
    const char *name;
    QRgb skyTop, skyBottom, farHills, nearHills, specks;
    bool sun;        // a sun low over the hills (summer) rather than a pale disc
    int speckCount;  // blossoms, leaves or snow flakes
    qreal speckSize; // relative to the height
};

// clang-format off
constexpr SeasonColours seasons[] = {
    {"spring", 0xFF9FD3F0, 0xFFF6E3EE, 0xFF8CC07A, 0xFF5FA052, 0xFFF2BDD6, false, 160, 0.012},
    {"summer", 0xFF2F86D1, 0xFFBFE4F7, 0xFF9CB54E, 0xFFCC9E21, 0xFFF7E07A, true, 40, 0.006},
    {"autumn", 0xFF6E8CA8, 0xFFF0C98A, 0xFF9A6A2E, 0xFF7A4A1C, 0xFFB87508, false, 120, 0.016},
    {"winter", 0xFF8EB4D4, 0xFFEAF2F8, 0xFFD6E4EE, 0xFFF7FAFC, 0xFFFFFFFF, false, 220, 0.008},
};
// clang-format on

// Unknown names give no picture.
const SeasonColours *seasonColours(const QString &name)
{
    for (const SeasonColours &season : seasons) {
        if (name == QLatin1String(season.name))
            return &season;
    }
    return nullptr;
}

// A band of rolling hills whose top wanders around level (a share of the height), over the
// steps that reach into across (all of them for a null one): the pixels over across are those
// of the whole band.
QPainterPath hills(QSizeF size, qreal level, qreal swell, qreal phase, const QRect &across)
{
    constexpr int steps = 48;
    const qreal step = size.width() / steps;
    int first = 0;
    int last = steps;
    if (!across.isNull()) {
        first = qBound(0, int(std::floor(across.left() / step)) - 1, steps);
        last = qBound(first, int(std::ceil((across.right() + 1) / step)) + 1, steps);
    }
    QPainterPath path;
    path.moveTo(size.width() * first / steps, size.height());
    for (int i = first; i <= last; ++i) {
        const qreal x = size.width() * i / steps;
        const qreal wave =
            std::sin(phase + 6.0 * i / steps) + 0.4 * std::sin(2.3 * phase + 17.0 * i / steps);
        path.lineTo(x, size.height() * (level - swell * wave));
    }
    path.lineTo(size.width() * last / steps, size.height());
    path.closeSubpath();
    return path;
}

// The smallest rectangle that holds every pixel of ink.
QRect inkedRect(const QImage &ink)
{
    const int width = ink.width();
    QRect inked;
    for (int y = 0; y < ink.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(ink.constScanLine(y));
        int left = 0;
        while (left < width && qAlpha(row[left]) == 0)
            ++left;
        if (left == width)
            continue;
        int right = width - 1;
        while (qAlpha(row[right]) == 0)
            --right;
        inked |= QRect(left, y, right - left + 1, 1);
    }
    return inked;
}

// Black laid over dest at coverage (1 to 255), as the raster engine lays a glyph of text drawn
// in black: full coverage replaces, less mixes in steps of 1/255.
QRgb blackOver(QRgb dest, uint coverage)
{
    if (coverage == 255)
        return 0xff000000;
    const uint keep = 255 - coverage;
    uint redBlue = (dest & 0xff00ff) * keep;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = 0xff0000 * coverage + ((dest >> 8) & 0xff00ff) * keep;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// The ink within inked, laid over shade moved by each step: what drawing the line in black at
// each of those places gives.
void layRim(QImage &shade, const QImage &ink, const QRect &inked, const QList<QPoint> &steps)
{
    for (const QPoint step : steps) {
        const QRect to = inked.translated(step) & shade.rect();
        for (int y = to.top(); y <= to.bottom(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(ink.constScanLine(y - step.y()));
            auto *row = reinterpret_cast<QRgb *>(shade.scanLine(y));
            for (int x = to.left(); x <= to.right(); ++x) {
                if (const uint coverage = qAlpha(from[x - step.x()]))
                    row[x] = blackOver(row[x], coverage);
            }
        }
    }
}

} // namespace

namespace painted {

QImage season(const QString &name, QSize size, const QRect &part)
{
    const SeasonColours *colours = seasonColours(name);
    if (!colours)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QRect drawn = part.isNull() ? image.rect() : part & image.rect();
    const bool whole = drawn == image.rect();
    // Outside the part: opaque, as the whole picture is, so that it is taken for a picture
    // (not for an icon to tint) alike.
    if (!whole)
        image.fill(QColor::fromRgba(colours->skyBottom));
    QPainter p(&image);
    // Every layer within the part gets the pixels the whole picture has there.
    if (!whole)
        p.setClipRect(drawn);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor::fromRgba(colours->skyTop));
    sky.setColorAt(1, QColor::fromRgba(colours->skyBottom));
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(colours->sun ? QColor(0xff, 0xd8, 0x4a) : QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(w * 0.72, h * 0.3), h * 0.09, h * 0.09);
    p.setBrush(QColor::fromRgba(colours->farHills));
    const QRect across = whole ? QRect() : drawn;
    p.drawPath(hills(QSizeF(w, h), 0.62, 0.05, 0.8, across));
    p.setBrush(QColor::fromRgba(colours->nearHills));
    p.drawPath(hills(QSizeF(w, h), 0.78, 0.06, 2.6, across));
    QRandomGenerator random(7);
    p.setBrush(QColor::fromRgba(colours->specks));
    for (int i = 0; i < colours->speckCount; ++i) {
        const QPointF at(random.bounded(w), random.bounded(h));
        const qreal r = h * colours->speckSize * (0.6 + random.bounded(0.8));
        // A speck with no pixel in the part is passed by (its antialiased edge included).
        if (QRectF(at.x() - r - 1, at.y() - r - 1, 2 * r + 2, 2 * r + 2).intersects(drawn))
            p.drawEllipse(at, r, r * 0.8);
    }
    return image;
}

QFont taglineFont(const QString &text, QSize size)
{
    QFont font(BuiltinFonts::displayFamily());
    font.setPixelSize(qMax(1, int(size.height() * 0.34)));
    const qreal room = size.width() * 0.94;
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    if (wide > room)
        font.setPixelSize(qMax(1, int(font.pixelSize() * room / wide)));
    return font;
}

QImage tagline(const QString &language, QSize size)
{
    const QString text = TranslateInto(language, QStringLiteral("Your home at your fingertips"));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = taglineFont(text, size);
    // White letters with a dark rim read on every season's sky, the light summer and winter
    // ones included, where a soft shadow alone left them faint. The rim is the line's black ink
    // laid at whole-pixel steps round a circle, solid in a picture of its own that then lies
    // under the white letters at a fixed strength: the ink is drawn once and moved, a fraction
    // of the cost of drawing (or stroking) the text at every step.
    QTextLayout line(text, font);
    line.beginLayout();
    QTextLine only = line.createLine();
    only.setNumColumns(int(text.size()));
    line.endLayout();
    const QPointF topLeft((size.width() - only.naturalTextWidth()) / 2,
                          (size.height() - only.ascent() - only.descent()) / 2);
    const qreal rim = qMax(1.0, font.pixelSize() * 0.08);
    QList<QPoint> steps;
    constexpr int around = 8;
    for (const qreal reach : {rim, rim / 2}) {
        for (int i = 0; i < around; ++i) {
            const qreal angle = 2 * M_PI * i / around;
            steps.append(QPoint(qRound(reach * std::cos(angle)), qRound(reach * std::sin(angle))));
        }
    }
    QImage ink(size, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        QPainter s(&ink);
        s.setRenderHint(QPainter::TextAntialiasing);
        s.setPen(Qt::black);
        line.draw(&s, topLeft);
    }
    QImage shade(size, QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    layRim(shade, ink, inkedRect(ink), steps);
    p.setOpacity(150 / 255.0);
    p.drawImage(0, 0, shade);
    p.setOpacity(1);
    p.setPen(Qt::white);
    line.draw(&p, topLeft);
    return image;
}

} // namespace painted
