/*
 * Draws a text in one colour, wrapped if that is switched on and the result fits, else on one line
 * cut with an ellipsis. The setters only store and ask for a repaint; the choice is made anew at
 * each paint from the current size and font.
 */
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

void ToLabel::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    update();
}

void ToLabel::setAutoWidth()
{
    if (m_text.isEmpty())
        return;
    // A text 41.3 pixels wide gives a width of 42 + 10 = 52. The width does not follow later
    // texts: call this again after setText.
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    resize(qCeil(textWidth) + 10, height());
}

void ToLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QColor::fromRgba(m_color));
    const QFontMetrics metrics(font());
    if (m_wordWrap && metrics.horizontalAdvance(m_text) > width()) {
        const int flags = int(m_alignment) | Qt::TextWordWrap;
        const QRect wrapped = metrics.boundingRect(rect(), flags, m_text);
        // Wrapped text that is too high, or has a word wider than the label, falls through to the
        // single line.
        if (wrapped.height() <= height() && wrapped.width() <= width()) {
            painter.drawText(rect(), flags, m_text);
            return;
        }
    }
    const QString shown = QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shown);
}
