#include "views/WeatherPicture.h"

#include "widgets/Backdrop.h"

#include <QPainter>

WeatherPicture::WeatherPicture(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WeatherPicture::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void WeatherPicture::setRotation(qreal degrees)
{
    m_rotation = degrees;
    update();
}

void WeatherPicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_rotation);
    drawReadableIcon(p, *this, QRectF(QPointF(-fitted.width() / 2, -fitted.height() / 2), fitted),
                     m_image);
}
