/*
 * Turns what the gateway sends into what the dialog shows, without touching a widget: HTML becomes
 * a chart page and a button's state, JSON text becomes list rows, and sizes become rectangles. The
 * functions keep no state between calls. For the list, Qt's parser first checks that the text is a
 * JSON array; the scanner below then walks the same text again and cuts out its elements
 * unconverted. The scanner reports no errors of its own, so it has to run after that check.
 */
#include "shell/SEMFormPolicy.h"

#include "core/NumberRoutines.h"
#include "core/OrvixLog.h"
#include "shell/DialogLook.h"

#include <QJsonDocument>
#include <QSizeF>
#include <algorithm>

namespace {

const QString pageStart =
    QStringLiteral("<HTML><BODY><meta name=\"viewport\" content=\"width=320, shrink-to-fit=YES\">");
const QString pageEnd = QStringLiteral("</BODY></HTML>");

// A scanner over JSON text that is known to be well formed: it finds the extent of values
// without converting them, so numbers keep every digit.
qsizetype skipSpace(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// The index after the string that starts (with its quotation mark) at i.
qsizetype skipString(QStringView text, qsizetype i)
{
    // A backslash takes the character after it along, so an escaped quotation mark does not end
    // the string: in "a\"b" the scan passes the middle mark and returns the index after the last
    // one.
    for (++i; i < text.size() && text[i] != u'"'; ++i) {
        if (text[i] == u'\\')
            ++i;
    }
    return i + 1;
}

// The index after the value that starts at i.
qsizetype skipValue(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return text.size();
    if (text[i] == u'"')
        return skipString(text, i);
    if (text[i] == u'{' || text[i] == u'[') {
        // One counter serves both kinds of bracket, which is enough because well-formed text
        // closes them in matching order. Strings are stepped over whole, so a bracket inside one
        // is not counted: {"a":"}"} ends at its last character.
        int depth = 0;
        while (i < text.size()) {
            const QChar c = text[i];
            if (c == u'"') {
                i = skipString(text, i);
                continue;
            }
            if (c == u'{' || c == u'[')
                ++depth;
            else if ((c == u'}' || c == u']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    // A number, true, false or null has no closing mark of its own, so it runs up to white space,
    // a comma or a closing bracket.
    while (i < text.size() && !text[i].isSpace() && text[i] != u',' && text[i] != u']' &&
           text[i] != u'}')
        ++i;
    return i;
}

// The items of the array or object that starts at the beginning of text: each item's text
// (for an object, the member from its name on).
QList<QStringView> containerItems(QStringView text)
{
    QList<QStringView> items;
    const bool object = text.startsWith(u'{');
    qsizetype i = skipSpace(text, 1);
    while (i < text.size() && text[i] != u']' && text[i] != u'}') {
        const qsizetype start = i;
        // An object's item starts at its name, so the scan passes name, colon and the space around
        // them before it reaches the value: {"id": 7} gives the one item "id": 7.
        if (object)
            i = skipSpace(text, skipSpace(text, skipString(text, i)) + 1); // name and colon
        i = skipValue(text, i);
        // The items are views into the caller's text, which must stay alive as long as they are
        // used.
        items.append(text.mid(start, i - start));
        i = skipSpace(text, i);
        if (i < text.size() && text[i] == u',')
            i = skipSpace(text, i + 1);
        else
            break;
    }
    return items;
}

QList<QStringView> arrayElements(QStringView array)
{
    return containerItems(array);
}

// The text of the value of the object's member name (the last one of that name); empty when
// the element is no object or has no such member.
QStringView topLevelMember(QStringView element, QStringView name)
{
    QStringView found;
    if (!element.startsWith(u'{'))
        return found;
    for (const QStringView member : containerItems(element)) {
        const qsizetype nameEnd = skipString(member, 0);
        // nameEnd lies after the closing mark, so nameEnd - 2 characters from index 1 are the bare
        // name: for "id" nameEnd is 4 and the name 2 long. Escapes are compared as written, not
        // decoded.
        if (member.mid(1, nameEnd - 2) != name)
            continue;
        const qsizetype valueStart = skipSpace(member, skipSpace(member, nameEnd) + 1);
        found = member.mid(valueStart);
    }
    return found;
}

} // namespace

QString semDialogColourScript()
{
    return QStringLiteral("<style>body { background-color: #fff; }; </style><script>\n"
                          "const colors = { production: { fill: '#A2D6A2', stroke: '#3B863B', }, "
                          "aproduction: { fill: '#5b9f5b', stroke: '#236f23' }, fproduction: { "
                          "fill: '#5b9f5b', stroke: '#d9c61c'},"
                          " consumption: {fill: '#92bed2',stroke: '#1e81b0'},aconsumption: "
                          "{fill: '#3b7cb3',stroke: '#154c79'}, tariff: { fill: '#A2D6A200', "
                          "stroke: '#000000', },"
                          " annotation1: { stroke: '#dd4444', text: '#bb1f1f', shadow: "
                          "'#333333', }, annotation2: { stroke: '#774444', text: '#000000', "
                          "shadow: '#333333', }, annotation3: { stroke: '#dd4444', text: "
                          "'#bb1f1f', shadow: '#333333', } };</script>");
}

QString semDialogChartPage(const QString &htmlraw)
{
    if (htmlraw.isEmpty())
        return pageStart + QStringLiteral("<style>body { background-color: #fff; }; </style>") +
               pageEnd;
    QString body = htmlraw;
    body.replace(QLatin1String("<!-- INSERT -->"), semDialogColourScript());
    return pageStart + body + pageEnd;
}

SEMPhaseButton semPhaseButton(const QString &htmlraw)
{
    SEMPhaseButton button;
    button.shown = htmlraw.contains(QLatin1String("<!-- GRID3 -->"));
    // The split marker counts only together with the grid one, so a hidden button never reports
    // split phases.
    button.splitShown = button.shown && htmlraw.contains(QLatin1String("<!-- SPLIT -->"));
    return button;
}

SEMListUpdate semListUpdate(const QString &text)
{
    SEMListUpdate update;
    // The bracket must be the very first character: a text with white space before it keeps the
    // old list.
    if (!text.startsWith(QLatin1Char('[')))
        return update;
    // From here on the old list goes. Rows left without a value mean that the text was no array;
    // an empty list means an array without usable elements.
    update.replaces = true;
    if (!QJsonDocument::fromJson(text.toUtf8()).isArray())
        return update;
    QList<SEMListRow> rows;
    for (const QStringView element : arrayElements(text)) {
        const std::optional<quint64> id = ComponentIdOf(topLevelMember(element, u"id"));
        if (!id) {
            Log(QStringLiteral("Energy manager: an element without a whole unsigned id was "
                               "left out: ") +
                element.left(80).toString());
            continue;
        }
        rows.append({*id, element.toString()});
    }
    update.rows = std::move(rows);
    return update;
}

QSize semDialogSize(QSize design, QSize room)
{
    constexpr qreal largest = 1.5;
    // The tighter direction decides, which keeps the shape: a design of 600 by 400 in a room of
    // 900 by 500 allows 1.5 and 1.25, and becomes 750 by 500. A smaller room gives a factor below
    // 1, and the design size comes back unshrunk. Both sides of the design must be above zero, as
    // they divide.
    const qreal grown = std::min(
        {largest, qreal(room.width()) / design.width(), qreal(room.height()) / design.height()});
    return grown > 1 ? (QSizeF(design) * grown).toSize() : design;
}

SEMFormPlaces semFormPlaces(QSize content)
{
    constexpr int margin = 8;
    constexpr int listWidth = 320;
    constexpr int gap = 9;
    constexpr int narrowestChart = 250;
    constexpr int buttonHeight = dialogButtonHeight;
    constexpr int phaseWidth = 193;
    constexpr int okWidth = 81;
    const int buttonsY = content.height() - margin - buttonHeight;
    const int panelsHeight = std::max(0, buttonsY - 2 * margin);
    SEMFormPlaces places;
    const int width = std::max(0, content.width() - 2 * margin);
    places.okButton = {content.width() - margin - okWidth, buttonsY, okWidth, buttonHeight};
    // The phase button gives way in a narrow window: at a content width of 200, width is 184, and
    // 184 - 81 - 8 leaves it 95 instead of 193, clear of the OK button.
    places.phaseButton = {margin, buttonsY,
                          std::min(phaseWidth, std::max(0, width - okWidth - margin)),
                          buttonHeight};
    // Side by side needs 8 + 320 + 9 + 250 + 8 = 595; at exactly that width the chart gets 595 -
    // 16 - 320 - 9 = 250.
    if (content.width() >= margin + listWidth + gap + narrowestChart + margin) {
        places.list = {margin, margin, listWidth, panelsHeight};
        places.chart = {margin + listWidth + gap, margin,
                        content.width() - 2 * margin - listWidth - gap, panelsHeight};
        return places;
    }
    const int half = std::max(0, (panelsHeight - margin) / 2);
    places.list = {margin, margin, width, half};
    // The chart takes what the halving leaves, so no odd pixel is lost: with panelsHeight 309,
    // half is 150 and the chart 309 - 8 - 150 = 151 high.
    places.chart = {margin, 2 * margin + half, width, panelsHeight - margin - half};
    return places;
}
