/*
 * Paints a bordered panel with a symbol above a one-line caption, everything sized from the
 * widget's current width and height. The icon and caption are set once at construction;
 * setColors() changes only the two colours and asks for a repaint, and paintEvent() derives the
 * rest afresh.
 */
#include "pages/ViewPlaceholder.h"

#include "pages/BitmapRoutines.h"
#include "pages/BuiltinImages.h"

#include <QPainter>

ViewPlaceholder::ViewPlaceholder(int iconNumber, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_symbol(BuiltinImages::builtinIcon(iconNumber))
    , m_caption(caption)
{
    // Taps reach the icon or cell below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ViewPlaceholder::setColors(ArgbColor panel, ArgbColor text)
{
    m_panel = panel;
    m_text = text;
    update();
}

void ViewPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor edge = QColor::fromRgba(m_text);
    edge.setAlphaF(0.25);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(QColor::fromRgba(m_panel));
    painter.drawRoundedRect(panel, 6, 6);

    // The symbol above the caption, both at half strength: nothing is live here yet.
    const qreal side = qBound<qreal>(12, qMin(width(), height()) * 0.35, 64);
    QFont font = this->font();
    // A ninth of the height, held between 10 and 16 pixels: 100 high gives 11, 200 high gives 16.
    font.setPixelSize(int(qBound<qreal>(10, height() / 9.0, 16)));
    const qreal textHeight = QFontMetricsF(font).height();
    // Centres symbol, 4-pixel gap and caption as one block.
    const qreal top = (height() - side - textHeight - 4) / 2;
    // Colours a copy, so m_symbol stays as loaded and a later setColors() starts from the same
    // image.
    QImage symbol = m_symbol;
    colorBitmap(symbol, m_text);
    painter.setOpacity(0.5);
    painter.drawImage(QRectF((width() - side) / 2, top, side, side), symbol);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(m_text));
    const QRectF line(4, top + side + 4, width() - 8, textHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(m_caption, Qt::ElideRight, line.width()));
}
