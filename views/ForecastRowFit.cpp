/*
 * Tries four columns, then fewer, until both lines have a form that fits, so a shorter form is
 * preferred to dropping a column.
 */
#include "views/ForecastRowFit.h"

#include <algorithm>

namespace {

// The first form whose widest text among the first columns fits room; -1 when none does.
int firstFitting(const ForecastTextWidths &forms, int columns, qreal room)
{
    for (int form = 0; form < forms.size(); ++form) {
        const QList<qreal> &widths = forms[form];
        // The cap keeps the end inside the list: four columns with three widths test three. A form
        // without widths fits any room.
        const auto shown = widths.begin() + std::min<qsizetype>(columns, widths.size());
        if (std::all_of(widths.begin(), shown, [room](qreal width) { return width <= room; }))
            return form;
    }
    return -1;
}

} // namespace

ForecastRowFit fitForecastRow(const ForecastTextWidths &values, const ForecastTextWidths &whens,
                              const std::function<qreal(int columns)> &room)
{
    for (int columns = 4; columns >= 1; --columns) {
        const qreal width = room(columns);
        const int value = firstFitting(values, columns, width);
        const int when = firstFitting(whens, columns, width);
        if (value >= 0 && when >= 0)
            return {value, when, columns};
    }
    // Without any forms the index stays 0 instead of becoming -1.
    return {int(std::max<qsizetype>(0, values.size() - 1)),
            int(std::max<qsizetype>(0, whens.size() - 1)), 1};
}
