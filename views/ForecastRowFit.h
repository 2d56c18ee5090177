#pragma once

#include <QList>
#include <functional>

// How a forecast row shows its columns so that every text stands whole and apart from its
// neighbours: which form of its temperature and of its time or weekday lines (0 the full one,
// then shorter ones) and how many columns, from the left.
struct ForecastRowFit
{
    int valueForm = 0;
    int whenForm = 0;
    int columns = 4;
};

// A line's text widths: widths[form][column], forms from the longest to the shortest.
using ForecastTextWidths = QList<QList<qreal>>;

// The longest forms that fit every shown column, in as many of the columns as can show one
// of each line's forms; room(columns) is the width a text may take in a row of that many
// columns. Where not even one column fits, one column with the shortest forms.
ForecastRowFit fitForecastRow(const ForecastTextWidths &values, const ForecastTextWidths &whens,
                              const std::function<qreal(int columns)> &room);
