#include "widgets/ToLabel.h"

#include "widgets/Backdrop.h"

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
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    resize(qCeil(textWidth) + 10, height());
}

ToLabel::TextFit ToLabel::textFit() const
{
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(m_text) <= width())
        return TextFit::OneLine;
    if (m_wordWrap) {
        const QRect wrapped =
            metrics.boundingRect(rect(), int(m_alignment) | Qt::TextWordWrap, m_text);
        if (wrapped.height() <= height() && wrapped.width() <= width())
            return TextFit::Wrapped;
    }
    return TextFit::Trimmed;
}

void ToLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QRect drawn = metrics.boundingRect(rect(), int(m_alignment), m_text) & rect();
    painter.setPen(QColor::fromRgba(readableTextOn(*this, m_color, drawn)));
    if (textFit() == TextFit::Wrapped) {
        painter.drawText(rect(), int(m_alignment) | Qt::TextWordWrap, m_text);
        return;
    }
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shown);
}
