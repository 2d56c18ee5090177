/*
 * Wraps each paragraph greedily, measuring the whole candidate line rather than adding up word
 * widths.
 */
#include "widgets/MessageLines.h"

#include <QStringList>

namespace {

// The longest start of word that fits room, at least one letter.
qsizetype fittingLength(const QString &word, const std::function<qreal(const QString &)> &width,
                        int room)
{
    // Starting at one letter makes every pass of the caller's loop shorten the word, even when no
    // letter fits.
    qsizetype length = 1;
    while (length < word.size() && width(word.left(length + 1)) <= room)
        ++length;
    return length;
}

} // namespace

QString messageLines(const QString &text, const std::function<qreal(const QString &)> &width,
                     int room)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (width(longer) <= room) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            while (width(word) > room) {
                const qsizetype fits = fittingLength(word, width, room);
                // With room for 8 letters, "/home/user/docs" breaks into "/home/", "user/" and
                // "docs". A slash at index 0 is passed over, as it would stand alone on a line.
                const qsizetype slash = word.lastIndexOf(QLatin1Char('/'), fits - 1);
                const qsizetype piece = slash > 0 ? slash + 1 : fits;
                lines << word.left(piece);
                word.remove(0, piece);
            }
            // The rest stays open, so following words can join it.
            line = word;
        }
        // An empty paragraph adds an empty line, which keeps blank lines.
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
