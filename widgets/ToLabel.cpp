/*
 * Paints one text, set by fitText for the label's current size and font. The setters for text,
 * alignment, wrapping and shrinking drop the stored fit through refit and ask for a repaint;
 * fitted works it out again when painting or a query next needs it. A new colour only repaints,
 * since it has no part in the fit.
 */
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
    setText(text, QString());
}

void ToLabel::setText(const QString &caption, const QString &value)
{
    const QString text = caption + value;
    // The split counts as well as the text: "Time 12" with the value "12" is trimmed differently
    // from the same text without a value.
    if (text == m_text && value.size() == m_valueLength)
        return;
    m_text = text;
    m_valueLength = value.size();
    refit();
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
    refit();
}

void ToLabel::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    refit();
}

void ToLabel::setShrinkToFit(bool on)
{
    if (on == m_shrink)
        return;
    m_shrink = on;
    refit();
}

void ToLabel::refit()
{
    m_fitted.reset();
    update();
}

const FittedText &ToLabel::fitted() const
{
    // A hidden label is resized without a resize event: the size and font are checked here.
    if (!m_fitted || m_fittedFor.size != size() || m_fittedFor.font != font()) {
        m_fittedFor = {size(), font()};
        m_fitted = fittedIn(size());
    }
    return *m_fitted;
}

FittedText ToLabel::fittedIn(const QSize &size) const
{
    return fitText(font(), m_text, size, {m_wordWrap, m_shrink, m_valueLength});
}

void ToLabel::setAutoWidth()
{
    if (m_text.isEmpty())
        return;
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    // Rounded up before the margin is added, so no fraction of the text is lost: 80.2 gives 81 +
    // 10 = 91.
    resize(qCeil(textWidth) + 10, height());
}

ToLabel::TextFit ToLabel::textFit() const
{
    return fitted().fit;
}

QFont ToLabel::shownFont() const
{
    return fitted().font;
}

void ToLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    const FittedText &shown = fitted();
    painter.setFont(shown.font);
    const int flags = int(m_alignment) | shown.flags;
    // Only the part the text covers, cut to the label, goes into the choice of the pen colour,
    // which may therefore differ from m_color.
    const QRect drawn = painter.fontMetrics().boundingRect(rect(), flags, shown.text) & rect();
    painter.setPen(QColor::fromRgba(readableTextOn(*this, m_color, drawn)));
    painter.drawText(rect(), flags, shown.text);
}
