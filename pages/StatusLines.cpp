/*
 * Splits pushed status text into lines and fields, dropping lines with fewer than four fields.
 */
#include "pages/StatusLines.h"

#include "core/OptionStrings.h"

#include <QRegularExpression>

QList<StatusLine> parseStatusLines(const QString &text)
{
    // CR LF stands first, so that the pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QList<StatusLine> lines;
    for (const QString &line : text.split(lineBreak)) {
        const QStringList fields = SplitDelimited(QLatin1Char(' '), line);
        if (fields.size() >= 4)
            lines.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3)});
    }
    return lines;
}
