#pragma once

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QLocale>
#include <QStringList>
#include <QTableView>
#include <QToolButton>

namespace orvixtest {

// What a calendar shows of its language: the month of its page and the day names over its
// columns, as the user reads them.
inline QStringList calendarTexts(const QCalendarWidget &calendar)
{
    QStringList texts;
    if (const auto *month = calendar.findChild<QToolButton *>("qt_calendar_monthbutton"))
        texts << month->text();
    if (const auto *days = calendar.findChild<QTableView *>()) {
        const QAbstractItemModel *model = days->model();
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->data(model->index(0, column)).toString();
    }
    return texts;
}

// The same as a calendar in that locale shows them on the same page.
inline QStringList calendarTextsIn(const QLocale &locale, const QCalendarWidget &calendar)
{
    QCalendarWidget reference;
    reference.setLocale(locale);
    reference.setHorizontalHeaderFormat(calendar.horizontalHeaderFormat());
    reference.setVerticalHeaderFormat(calendar.verticalHeaderFormat());
    reference.setCurrentPage(calendar.yearShown(), calendar.monthShown());
    return calendarTexts(reference);
}

} // namespace orvixtest
