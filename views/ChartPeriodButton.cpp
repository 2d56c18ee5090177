/*
 * Paints a rounded square from what setLook last stored and runs clicked on a left release.
 */
#include "views/ChartPeriodButton.h"

#include "widgets/Backdrop.h"

#include <QMouseEvent>
#include <QPainter>

ChartPeriodButton::ChartPeriodButton(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ChartPeriodButton::setLook(QRgb fill, QRgb stroke, qreal radius, const QImage &picture)
{
    m_fill = fill;
    m_stroke = stroke;
    m_radius = radius;
    m_picture = picture;
    update();
}

void ChartPeriodButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel inwards on each side, so that the one pixel wide outline is not cut at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_stroke ? QPen(QColor::fromRgba(m_stroke), 1) : QPen(Qt::NoPen));
    p.setBrush(m_fill ? QBrush(QColor::fromRgba(m_fill)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, m_radius, m_radius);
    if (!m_picture.isNull())
        drawReadableIcon(p, *this, box, m_picture, m_fill);
}

void ChartPeriodButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the button and released outside runs nothing. An unset clicked is
    // skipped, as calling it would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked)
        clicked();
}
