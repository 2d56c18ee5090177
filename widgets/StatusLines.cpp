#include "widgets/StatusLines.h"

#include "core/OptionStrings.h"

void ForEachStatusLine(QStringView text, const std::function<void(QStringView line)> &f)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype pos = 0; pos < size; ++pos) {
        const QChar c = text.at(pos);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        f(text.sliced(start, pos - start));
        if (c == QLatin1Char('\r') && pos + 1 < size && text.at(pos + 1) == QLatin1Char('\n'))
            ++pos;
        start = pos + 1;
    }
    if (start < size)
        f(text.sliced(start));
}

QList<StatusLine> parseStatusLines(const QString &text)
{
    QList<StatusLine> lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    ForEachStatusLine(text, [&lines](QStringView line) {
        if (line.contains(QLatin1Char('"'))) { // a quoted field may hold spaces
            const QStringList fields = SplitDelimited(QLatin1Char(' '), line.toString());
            if (fields.size() >= 4)
                lines.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3)});
            return;
        }
        // The first four fields, without a list of them all.
        QStringView fields[4];
        qsizetype start = 0;
        for (QStringView &field : fields) {
            if (start > line.size())
                return;
            const qsizetype end = line.indexOf(QLatin1Char(' '), start);
            field = line.sliced(start, (end < 0 ? line.size() : end) - start);
            start = end < 0 ? line.size() + 1 : end + 1;
        }
        lines.append({fields[0].toString(), fields[1].toString(), fields[2].toString(),
                      fields[3].toString()});
    });
    return lines;
}

QList<StatusLine> sharedStatusLines(const QString &text)
{
    // Comparing costs far less than splitting again for every page; an equal text is kept
    // in place of the last, so the pages after the first find it shared and compare nothing.
    static QString lastText;
    static QList<StatusLine> lastLines;
    if (text.isSharedWith(lastText))
        return lastLines;
    if (text != lastText)
        lastLines = parseStatusLines(text);
    lastText = text;
    return lastLines;
}
