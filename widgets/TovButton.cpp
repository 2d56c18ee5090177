/*
 * Draws a rounded button with a label laid over its whole area and turns a press and release into
 * clicked(). The press goes to m_click, and the signal is emitted only when m_click accepts the
 * release against the button's rectangle. setLook affects the painted body and outline, not the
 * label.
 */
#include "widgets/TovButton.h"

#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QPainter>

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

void TovButton::setLook(const Look &look)
{
    m_look = look;
    update();
}

void TovButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(m_look.outline), m_look.outlineWidth));
    painter.setBrush(QColor::fromRgba(m_look.fill));
    // The outline is drawn inside the button.
    const qreal inset = m_look.outlineWidth / 2;
    // Qt centres a pen on its path, so an outline of width 1 needs an inset of 0.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            m_look.cornerRadius, m_look.cornerRadius);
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
