#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>

class QCalendarWidget;

// A bound of a schedule's period (year * 10000 + month * 100 + day, 0 for a part or the whole
// means every), shown and typed as day-month-year ("5-1-2026", "24-12-*", "*-*-*"). The
// value follows the typing as soon as the text names a date; leaving the field (Tab, Return, a
// click elsewhere) shows the value again, so a text that names no date goes back to the
// date before it. The calendar button beside the text picks a date instead, in the
// program's language.
class PeriodDateField : public QLineEdit
{
public:
    explicit PeriodDateField(QWidget *parent = nullptr);

    // Shows a value (the text stays while it already names that value: the user is typing it).
    void setPeriod(int value);
    int period() const { return m_value; }
    // The calendar open now, or nullptr.
    QCalendarWidget *calendar() const;
    void openCalendar();

    // The user changed the value (typed or picked).
    std::function<void()> onPeriod;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void typed(const QString &text);
    void take(int value);
    void showValue();

    int m_value = 0;
    QPointer<QCalendarWidget> m_calendar;
};
