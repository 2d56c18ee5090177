#include "pages/ToLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

ToLabel::ToLabel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void ToLabel::setTextColor(ArgbColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ToLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ToLabel::setAutoWidth()
{
    if (m_text.isEmpty())
        return;
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    resize(qCeil(textWidth) + 10, height());
}

void ToLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QColor::fromRgba(m_color));
    const QString shown = QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shown);
}
