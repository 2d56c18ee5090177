#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The energy-manager dialog's decisions on what the gateway sends.

// The chart page as the dialog shows it: the gateway's HTML in a page of its own, every
// "<!-- INSERT -->" replaced by the colour script; the blank white page for an empty text.
QString semDialogChartPage(const QString &htmlraw);
// The script that gives the chart page's own scripts their colours.
QString semDialogColourScript();

// The phase button: hidden unless the page holds "<!-- GRID3 -->"; then it offers the other
// view than the one shown ("<!-- SPLIT -->": split phases shown).
struct SEMPhaseButton
{
    bool shown = false;
    bool splitShown = false; // the page shows split phases: the button offers combined ones
};
SEMPhaseButton semPhaseButton(const QString &htmlraw);

// One row of the list: an element object with a whole, unsigned "id".
struct SEMListRow
{
    quint64 id = 0;
    QString json; // the element's own JSON text, as the gateway sent it
};

// What an element-list reply does to the list kept: a text that begins with "[" replaces it
// (with none when it is no JSON array); any other text, the empty one of a failed request
// among them, keeps it. Ids are read from the text itself as unsigned 64-bit numbers, as a
// JSON reader would round those past 2^53; elements without such an id are left out and
// logged.
struct SEMListUpdate
{
    bool replaces = false;
    std::optional<QList<SEMListRow>> rows;
};
SEMListUpdate semListUpdate(const QString &text);

// Where the dialog's pieces lie in its content: the list of elements and the chart side by side
// with the buttons below; where the chart would be too narrow to read (a narrow window), the
// chart under the list, both as wide as the content.
struct SEMFormPlaces
{
    QRect list;
    QRect chart;
    QRect phaseButton;
    QRect okButton;
};
SEMFormPlaces semFormPlaces(QSize content);
// The dialog's size in a room: its design size, grown alike in both directions where the room
// is larger (up to half as large again), so that a large window shows the chart's writing larger.
QSize semDialogSize(QSize design, QSize room);
