/*
 * Paints a picture over its widget and reports the colour that lies under a given area. Setting
 * the picture averages a band along each of its edges; painting and backdropAt then use the same
 * picture area and edge colours, so the reported colour follows what is drawn beside the picture
 * as well as on it. Changes are announced from the event loop, several in a row as one notice.
 */
#include "pages/BackgroundPicture.h"

#include "widgets/BitmapRoutines.h"

#include <QPainter>
#include <QTimer>

std::optional<QRectF> BackgroundPictureArea(int mode, QSizeF cover, QSize bitmap)
{
    if (bitmap.width() <= 0 || bitmap.height() <= 0 || cover.width() < 1 || cover.height() < 1)
        return std::nullopt;
    const qreal W = cover.width();
    const qreal H = cover.height();
    const qreal bw = bitmap.width();
    const qreal bh = bitmap.height();
    const qreal rw = W / bw;
    const qreal rh = H / bh;
    switch (mode) {
    // Scales by the smaller ratio, so the whole picture shows: 200 × 100 on a cover of 400 × 800
    // has the ratios 2 and 8 and gets 400 × 200 at y 300.
    case 2: {
        if (rh > rw) {
            const qreal h = qMin(rw * bh, H);
            return QRectF(0, (H - h) / 2, W, h);
        }
        const qreal w = qMin(rh * bw, W);
        return QRectF((W - w) / 2, 0, w, H);
    }
    case 3:
        if (rw > rh) {
            const qreal h = qMin(rw * bh, H);
            return QRectF(0, (H - h) / 2, W, h);
        }
        return QRectF(0, 0, qMin(rh * bw, W), H);
    // Keeps the bitmap's own size; one larger than the cover gets a negative offset and loses the
    // same amount on opposite sides.
    case 5:
        return QRectF((W - bw) / 2, (H - bh) / 2, bw, bh);
    default:
        return QRectF(0, 0, W, H);
    }
}

BackgroundPicture::BackgroundPicture(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BackgroundPicture::setPicture(const QImage &picture, int mode)
{
    m_picture = picture;
    m_mode = mode;
    if (!picture.isNull()) {
        // A band of a sixteenth of the picture: one odd line at the very edge does not decide.
        const int w = picture.width();
        const int h = picture.height();
        const int bandX = qMax(1, w / 16);
        const int bandY = qMax(1, h / 16);
        const auto edge = [&picture](const QRect &band) {
            // Edge colours are made opaque; a band without an average becomes black.
            return averageColorIn(picture, band).value_or(0) | 0xFF000000;
        };
        m_edges[Left] = edge(QRect(0, 0, bandX, h));
        m_edges[Top] = edge(QRect(0, 0, w, bandY));
        m_edges[Right] = edge(QRect(w - bandX, 0, bandX, h));
        m_edges[Bottom] = edge(QRect(0, h - bandY, w, bandY));
    }
    update();
    // Announced for a null picture too, since taking the picture away changes the backdrop.
    announceLater();
}

void BackgroundPicture::place(const QRect &where)
{
    setGeometry(where);
    // Without a picture it lies under nothing: the followers need not look again (on a page
    // of thousands of rows that means looking through all of them at every scroll).
    if (!m_picture.isNull())
        announceLater();
}

void BackgroundPicture::announceLater()
{
    if (m_announcing)
        return;
    m_announcing = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the notice, so that a change made while the followers react schedules
        // another one.
        m_announcing = false;
        notifyBackdropChanged(*this);
    });
}

QRectF BackgroundPicture::pictureArea() const
{
    return BackgroundPictureArea(m_mode, size(), m_picture.size()).value_or(QRectF(rect()));
}

std::optional<BackgroundPicture::Side> BackgroundPicture::sideOutside(QPointF point) const
{
    const QRectF area = pictureArea();
    // Left and right are tested before top and bottom because paintEvent fills the sides at full
    // height: a corner has the side's colour.
    if (point.x() < area.left())
        return Left;
    if (point.x() > area.right())
        return Right;
    if (point.y() < area.top())
        return Top;
    if (point.y() > area.bottom())
        return Bottom;
    return std::nullopt;
}

std::optional<ArgbColor> BackgroundPicture::backdropAt(const QRect &area) const
{
    if (m_picture.isNull() || width() < 1 || height() < 1)
        return std::nullopt;
    if (m_mode == 4)
        return averageColorInTiles(m_picture, area);
    // The centre decides for the whole area, even for one that lies partly over the picture.
    if (const auto side = sideOutside(QRectF(area).center()))
        return m_edges[*side];
    return averageColorDrawn(m_picture, pictureArea(), area);
}

void BackgroundPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (m_mode == 4) {
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(m_picture));
        return;
    }
    const QRectF area = pictureArea();
    const qreal W = width();
    const qreal H = height();
    // The room beside the picture: the sides at full height, then above and below it.
    const auto fill = [&painter](const QRectF &strip, ArgbColor colour) {
        // A picture that reaches or passes the widget's edge leaves a strip of zero or negative
        // size there, which is skipped.
        if (strip.width() > 0 && strip.height() > 0)
            painter.fillRect(strip, QColor::fromRgba(colour));
    };
    fill(QRectF(0, 0, area.left(), H), m_edges[Left]);
    fill(QRectF(area.right(), 0, W - area.right(), H), m_edges[Right]);
    fill(QRectF(area.left(), 0, area.width(), area.top()), m_edges[Top]);
    fill(QRectF(area.left(), area.bottom(), area.width(), H - area.bottom()), m_edges[Bottom]);
    painter.drawImage(area, m_picture);
}
