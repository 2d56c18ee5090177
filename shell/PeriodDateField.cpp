/*
 * A line edit holds one bound of a period as a number and keeps text and number in step. Typing
 * passes the key filter and reaches take through typed, a date picked in the calendar goes to take
 * directly, and take is what calls onPeriod. setPeriod changes the number without calling
 * onPeriod. Half-typed text may differ from m_value until showValue writes the value back.
 */
#include "shell/PeriodDateField.h"

#include "core/ProgramClock.h"
#include "core/ScheduleEditing.h"
#include "widgets/BuiltinImages.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

constexpr int calendarIcon = 417;

QIcon calendarButtonIcon()
{
    // Dark on the field's white ground.
    QImage icon = BuiltinImages::builtinIcon(calendarIcon, 32);
    // SourceIn keeps the icon's alpha and replaces its colour, so the shape survives the fill.
    QPainter tint(&icon);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(icon.rect(), QColor(0x30, 0x30, 0x30));
    tint.end();
    return QIcon(QPixmap::fromImage(icon));
}

bool isPeriodCharacter(QChar c)
{
    return c.isDigit() || c == u'*' || c == u'-' || c == u'/' || c == u'.' || c == u' ';
}

} // namespace

PeriodDateField::PeriodDateField(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(periodDateText(0));
    QAction *pick = addAction(calendarButtonIcon(), QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, &PeriodDateField::openCalendar);
    connect(this, &QLineEdit::textEdited, this, &PeriodDateField::typed);
    showValue();
}

void PeriodDateField::setPeriod(int value)
{
    m_value = value;
    // Text that already names the value is left alone, so an owner answering onPeriod with
    // setPeriod does not disturb the typing. Text that names no date gives an empty result, which
    // differs from value, and is replaced.
    if (parsePeriodDate(text()) != value || (value == 0 && !hasFocus()))
        showValue();
}

void PeriodDateField::showValue()
{
    setText(periodDateText(m_value));
}

void PeriodDateField::take(int value)
{
    if (value == m_value)
        return;
    // Set before onPeriod runs, so a handler that reads period() gets the new value.
    m_value = value;
    if (onPeriod)
        onPeriod();
}

void PeriodDateField::typed(const QString &text)
{
    if (const std::optional<int> value = parsePeriodDate(text))
        take(*value);
}

void PeriodDateField::focusInEvent(QFocusEvent *event)
{
    // No date yet: the typing starts on an empty field ("*-*-*" shows as its hint).
    if (m_value == 0)
        clear();
    QLineEdit::focusInEvent(event);
}

void PeriodDateField::focusOutEvent(QFocusEvent *event)
{
    showValue();
    QLineEdit::focusOutEvent(event);
}

void PeriodDateField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        showValue();
        return;
    }
    // Only what a date is written with.
    const QString typedText = event->text();
    // Keys without printable text, such as Backspace, pass on to the line edit.
    if (!typedText.isEmpty() && typedText.front().isPrint() &&
        !std::all_of(typedText.begin(), typedText.end(), isPeriodCharacter))
        return;
    QLineEdit::keyPressEvent(event);
}

QCalendarWidget *PeriodDateField::calendar() const
{
    return m_calendar.data();
}

void PeriodDateField::openCalendar()
{
    delete m_calendar.data();
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setAttribute(Qt::WA_DeleteOnClose);
    // The program's language, whatever it was when this field was made.
    m_calendar->setLocale(QLocale());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // 20260105 splits into 2026, 1 and 5. A part of 0, as in 1224 for "24-12-*", makes the date
    // invalid, and the calendar opens on the current month with no date taken over.
    const QDate shown(m_value / 10000, m_value / 100 % 100, m_value % 100);
    if (shown.isValid()) {
        m_calendar->setSelectedDate(shown);
    } else {
        const QDate today = programClock().now().date();
        m_calendar->setCurrentPage(today.year(), today.month());
    }
    for (auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated}) {
        connect(m_calendar, picked, this, [this](QDate date) {
            take(date.year() * 10000 + date.month() * 100 + date.day());
            showValue();
            m_calendar->close();
        });
    }
    m_calendar->adjustSize();
    // Below the field, or above it where the screen ends.
    QRect place(mapToGlobal(QPoint(0, height())), m_calendar->size());
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.bottom() > room.bottom())
            place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        // The inner max keeps clamp's upper limit from falling below its lower one when the
        // calendar is wider than the screen. With room from 0 to 799 and a width of 300, the left
        // edge stays within 0 to 500.
        place.moveLeft(std::clamp(place.left(), room.left(),
                                  std::max(room.left(), room.right() + 1 - place.width())));
    }
    m_calendar->move(place.topLeft());
    m_calendar->show();
}
