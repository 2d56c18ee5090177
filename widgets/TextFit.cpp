#include "widgets/TextFit.h"

#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

constexpr QChar softHyphen(0x00AD);
// Letters kept together at each end of a word broken between letters.
constexpr int lettersAtEnds = 2;

// The sizes to try, from the font's own down to its floor. Text does not shrink exactly with
// its size (glyphs snap to pixels), so sizes in between are tried in small steps.
QList<QFont> sizesToTry(const QFont &font, bool shrink)
{
    QList<QFont> fonts{font};
    if (!shrink)
        return fonts;
    const qreal step = font.pixelSize() > 0 ? 1.0 / font.pixelSize() : textShareStep;
    for (qreal share = 1 - step; share > smallestTextShare + 0.001; share -= step)
        fonts << fontAtShare(font, share);
    fonts << fontAtShare(font, smallestTextShare);
    return fonts;
}

bool fitsOnLines(const QFontMetrics &metrics, const QString &text, const QSize &room)
{
    const QRect wrapped =
        metrics.boundingRect(QRect(QPoint(), room), Qt::AlignLeft | Qt::TextWordWrap, text);
    return wrapped.width() <= room.width() && wrapped.height() <= room.height();
}

// text with a soft hyphen between the letters of every word wider than width: line breaking
// may then end a line inside such a word, and shows the hyphen where it does.
QString withBreaksInLongWords(const QString &text, const QFontMetrics &metrics, int width)
{
    QString out;
    const QStringList words = text.split(QLatin1Char(' '));
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString &word = words[w];
        if (w > 0)
            out += QLatin1Char(' ');
        if (metrics.horizontalAdvance(word) <= width) {
            out += word;
            continue;
        }
        // Letters are whole graphemes: a letter with its accents stays one.
        QList<qsizetype> bounds;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < word.size();
             at = finder.toNextBoundary())
            bounds << at;
        qsizetype from = 0;
        for (qsizetype i = 0; i < bounds.size(); ++i) {
            const qsizetype at = bounds[i];
            out += word.mid(from, at - from);
            from = at;
            const bool nearEnd = i < lettersAtEnds - 1 || i >= bounds.size() - lettersAtEnds + 1;
            if (!nearEnd && word[at - 1].isLetter() && word[at].isLetter())
                out += softHyphen;
        }
        out += word.mid(from);
    }
    return out;
}

} // namespace

QFont fontAtShare(QFont font, qreal share)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * share)));
    else
        font.setPointSizeF(font.pointSizeF() * share);
    return font;
}

qreal shareOfSize(const QFont &shown, const QFont &full)
{
    if (full.pixelSize() > 0)
        return qreal(shown.pixelSize()) / full.pixelSize();
    return full.pointSizeF() > 0 ? shown.pointSizeF() / full.pointSizeF() : 1.0;
}

FittedText fitText(const QFont &font, const QString &text, const QSize &room, TextFitRules rules)
{
    const QList<QFont> fonts = sizesToTry(font, rules.shrink);
    for (const QFont &tried : fonts) {
        const QFontMetrics metrics(tried);
        if (metrics.horizontalAdvance(text) <= room.width())
            return {TextFit::OneLine, tried, text, Qt::TextSingleLine};
        if (rules.wordWrap && fitsOnLines(metrics, text, room))
            return {TextFit::Wrapped, tried, text, Qt::TextWordWrap};
    }
    const QFont &smallest = fonts.last();
    const QFontMetrics metrics(smallest);
    const qsizetype valueLength = std::clamp<qsizetype>(rules.valueLength, 0, text.size());
    const QString caption = text.left(text.size() - valueLength);
    const QString value = text.right(valueLength);
    if (rules.wordWrap) {
        const QString broken = withBreaksInLongWords(caption, metrics, room.width()) + value;
        if (broken != text && fitsOnLines(metrics, broken, room))
            return {TextFit::Broken, smallest, broken, Qt::TextWordWrap};
    }
    // The blanks between caption and value stay, so that the ellipsis does not touch the value.
    qsizetype head = caption.size();
    while (valueLength > 0 && head > 0 && caption[head - 1].isSpace())
        --head;
    const QString kept = caption.mid(head) + value;
    const int captionRoom = room.width() - metrics.horizontalAdvance(kept);
    return {TextFit::Trimmed, smallest,
            metrics.elidedText(caption.left(head), Qt::ElideRight, std::max(0, captionRoom)) + kept,
            Qt::TextSingleLine};
}
