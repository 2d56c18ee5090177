/*
 * Paints a translucent rounded body and leaves the caption to a child label laid over the whole
 * widget. The label follows each resize, and a mouse press and release pass through m_click, whose
 * answer decides whether clicked() is emitted.
 */
#include "pages/TovButton.h"

#include "pages/ToLabel.h"
#include "pages/oDesign.h"

#include <QPainter>

namespace {

constexpr QRgb bodyFill = 0x669EBEDD;
constexpr QRgb bodyOutline = 0xFFD3D3D3;
constexpr qreal cornerRadius = 7;

} // namespace

TovButton::TovButton(QWidget *parent, const QString &caption, bool scaledFont)
    : QWidget(parent)
    , text(new ToLabel(this))
{
    resize(80, 35);
    text->setFont(scaledFont ? sharedDefaultFont() : sharedFixedSizeFont());
    text->setAlignment(Qt::AlignCenter);
    text->setText(caption);
    text->setGeometry(rect());
}

void TovButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(bodyOutline), 1));
    // fromRgba() keeps the alpha byte; building the QColor straight from the QRgb would make the
    // body opaque.
    painter.setBrush(QColor::fromRgba(bodyFill));
    // The half-pixel inset keeps the whole 1-pixel outline inside the widget: at 80 by 35 the path
    // runs from 0.5 to 79.5 and from 0.5 to 34.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                            cornerRadius);
}

void TovButton::resizeEvent(QResizeEvent *)
{
    text->setGeometry(rect());
}

void TovButton::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void TovButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        Q_EMIT clicked();
}
