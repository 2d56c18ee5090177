#include "pages/BackgroundPicture.h"

#include "pages/BitmapRoutines.h"

#include <QPainter>
#include <QTimer>

std::optional<QRectF> PlaceBackgroundPicture(int mode, QSizeF visible, qreal pageHeight,
                                             QSize bitmap, qreal scrollOffset,
                                             const QRectF &current)
{
    if (bitmap.width() <= 0 || bitmap.height() <= 0 || visible.width() < 1 || visible.height() < 1)
        return std::nullopt;
    const qreal W = visible.width();
    const qreal H = qMax(visible.height(), pageHeight);
    const qreal bw = bitmap.width();
    const qreal bh = bitmap.height();
    const qreal rw = W / bw;
    const qreal rh = H / bh;
    if (mode == 2) {
        if (rh > rw) {
            const qreal h = qMin(rw * bh, H);
            return QRectF(0, (H - h) / 2, W, h);
        }
        const qreal w = qMin(rh * bw, W);
        return QRectF((W - w) / 2, scrollOffset, w, H);
    }
    if (mode == 3) {
        if (rw > rh) {
            const qreal h = qMin(rw * bh, H);
            return QRectF(0, scrollOffset + (H - h) / 2, W, h);
        }
        return QRectF(0, scrollOffset, qMin(rh * bw, W), H);
    }
    return QRectF(current.x(), scrollOffset, current.width(), current.height());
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
    update();
    announceLater();
}

void BackgroundPicture::place(const QRect &where)
{
    setGeometry(where);
    announceLater();
}

void BackgroundPicture::announceLater()
{
    if (m_announcing)
        return;
    m_announcing = true;
    QTimer::singleShot(0, this, [this] {
        m_announcing = false;
        notifyBackdropChanged(*this);
    });
}

std::optional<ArgbColor> BackgroundPicture::backdropAt(const QRect &area) const
{
    if (m_picture.isNull() || width() < 1 || height() < 1)
        return std::nullopt;
    switch (m_mode) {
    case 4:
        return averageColorInTiles(m_picture, area);
    case 5: {
        QRect centred(QPoint(), m_picture.size());
        centred.moveCenter(rect().center());
        return averageColorIn(m_picture, area.translated(-centred.topLeft()));
    }
    default:
        return averageColorDrawn(m_picture, rect(), area);
    }
}

void BackgroundPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    switch (m_mode) {
    case 4:
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(m_picture));
        break;
    case 5: {
        QRect centred(QPoint(), m_picture.size());
        centred.moveCenter(rect().center());
        painter.drawImage(centred, m_picture);
        break;
    }
    default:
        painter.drawImage(rect(), m_picture);
        break;
    }
}
