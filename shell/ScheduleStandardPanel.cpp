/*
 * Builds the date, time and weekday controls of one schedule with the clock face, and places,
 * labels, shows or hides them on request. The constructor creates all children first and then runs
 * applyPlaces with the design's places and retranslate, so the panel is complete before its owner
 * touches it. showTimeKind and showWeekdays push the schedule's state into the buttons. Nothing is
 * connected here: the owner listens to the public controls and to the clock's onTap. The two inner
 * panels get their places and texts through this one.
 */
#include "shell/ScheduleStandardPanel.h"

#include "core/Localisation.h"
#include "core/LocalisedNames.h"
#include "shell/ScheduleEnablingPanel.h"
#include "shell/ScheduleFormPlaces.h"
#include "shell/ScheduleTargetPanel.h"
#include "widgets/BuiltinImages.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtMath>

namespace {

// Side of the square in which the dial is drawn and taps are reported, whatever size the widget
// has.
constexpr int faceSize = 200;
constexpr int iconNumbers[3] = {403, 392, 391}; // clock, sunrise, sunset

// The lowest value stands for "*", so callers pass one below the first real value: 0 for months
// and days, but -1 for hours and minutes, where 0 is real. For the year it is the year before the
// current one.
QSpinBox *spinBox(QWidget *parent, int lowest, int highest)
{
    auto *box = new QSpinBox(parent);
    box->setRange(lowest, highest);
    box->setSpecialValueText(QStringLiteral("*")); // the lowest value: every year, month ...
    return box;
}

} // namespace

ScheduleClock::ScheduleClock(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ScheduleClock::setTime(int hour, int minute)
{
    m_hour = hour;
    m_minute = minute;
    update();
}

void ScheduleClock::mousePressEvent(QMouseEvent *event)
{
    // The inverse of the painter's scale. On a clock 100 pixels wide the factor is 2, so a tap at
    // (50, 50) reports (100, 100), the centre. The cast matters: in integers 200 / 150 would be 1.
    const double scale = double(faceSize) / std::min(width(), height());
    if (onTap)
        onTap(event->position().x() * scale, event->position().y() * scale);
}

void ScheduleClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = std::min(width(), height());
    painter.scale(size / faceSize, size / faceSize);
    // Comes after the scaling, so 100 counts in face units and the origin is the dial's centre at
    // every widget size.
    painter.translate(100, 100);
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 3));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(QPointF(0, 0), 96, 96);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    for (int hour = 1; hour <= 12; ++hour) {
        // Angles run clockwise from twelve, hence the sine for x and the negated cosine for y,
        // which grows downwards. Hour 3 gives a quarter turn and the point (76, 0), right of the
        // centre.
        const double angle = hour * M_PI / 6;
        const QPointF at(76 * std::sin(angle), -76 * std::cos(angle));
        painter.drawText(QRectF(at.x() - 14, at.y() - 12, 28, 24), Qt::AlignCenter,
                         QString::number(hour));
    }
    const auto hand = [&](double turns, double length, double thickness) {
        painter.setPen(QPen(ink, thickness, Qt::SolidLine, Qt::RoundCap));
        const double angle = turns * 2 * M_PI;
        painter.drawLine(QPointF(0, 0),
                         QPointF(length * std::sin(angle), -length * std::cos(angle)));
    };
    // The hour hand creeps on with the minutes: 15:30 gives (3 + 0.5) / 12, about 0.29 of a turn.
    // Dividing by 60.0 keeps the fraction.
    hand((m_hour % 12 + m_minute / 60.0) / 12, 48, 6);
    hand(m_minute / 60.0, 70, 4);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(0, 0), 5, 5);
}

ScheduleStandardPanel::ScheduleStandardPanel(int currentYear, QWidget *parent)
    : QWidget(parent)
    , SchedC(new QCalendarWidget(this))
    , Clock(new ScheduleClock(this))
    , Button1(new QPushButton(QStringLiteral("+12"), this))
    , yearLabel(new QLabel(this))
    , monthLabel(new QLabel(this))
    , dayLabel(new QLabel(this))
    , hourLabel(new QLabel(this))
    , minuteLabel(new QLabel(this))
    , YearSB(spinBox(this, currentYear - 1, currentYear + 20))
    , MonthSB(spinBox(this, 0, 12))
    , DaySB(spinBox(this, 0, 31))
    , HourSB(spinBox(this, -1, 23))
    , MinuteSB(spinBox(this, -1, 59))
    , Label8(new QLabel(this))
    , DiffSB(new QSpinBox(this))
    , Panel3(new ScheduleEnablingPanel(this))
    , Panel2(new ScheduleTargetPanel(this))
{
    setObjectName(QStringLiteral("DetailPanelStandard"));
    SchedC->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    SchedC->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    SchedC->setGridVisible(false);
    Button1->setObjectName(QStringLiteral("hourButton"));
    for (int n = 0; n < 3; ++n) {
        sunButtons[size_t(n)] = new QPushButton(this);
        sunButtons[size_t(n)]->setCheckable(true);
        // Exclusive among the auto-exclusive buttons of the same parent, which are just these
        // three: checking one unchecks the others, as showTimeKind relies on. The weekday buttons
        // are checkable without it, so they combine freely.
        sunButtons[size_t(n)]->setAutoExclusive(true);
        sunButtons[size_t(n)]->setObjectName(QStringLiteral("sunButton"));
        sunButtons[size_t(n)]->setIcon(
            QIcon(QPixmap::fromImage(BuiltinImages::builtinIcon(iconNumbers[n], 36))));
    }
    DiffSB->setRange(-120, 120);
    DiffSB->setSingleStep(15);
    // The spin box's own accessor for its editor is protected, so the editor is looked up as a
    // child.
    DiffSB->findChild<QLineEdit *>()->setReadOnly(true); // the offset only steps
    for (int n = 0; n < 7; ++n) {
        auto *day = new QPushButton(this);
        day->setCheckable(true);
        day->setObjectName(QStringLiteral("dayButton"));
        day->setFocusPolicy(Qt::NoFocus);
        dayButtons[size_t(n)] = day;
    }
    Button1->setFocusPolicy(Qt::NoFocus);
    // Has to follow the loops above: both calls go through sunButtons and dayButtons, whose
    // pointers are not set before.
    applyPlaces(scheduleDesignPlaces().standard);
    retranslate();
}

void ScheduleStandardPanel::applyPlaces(const StandardPlaces &places)
{
    resize(places.size);
    SchedC->setGeometry(places.calendar);
    for (QToolButton *button : SchedC->findChildren<QToolButton *>())
        button->setMinimumHeight(places.calendarButtonHeight);
    Clock->setGeometry(places.clock);
    Button1->setGeometry(places.plus12);
    for (size_t n = 0; n < 3; ++n)
        sunButtons[n]->setGeometry(places.sun[n]);
    // Same order as the rows of StandardPlaces; the two arrays and the places are matched by index
    // alone.
    const std::array<QLabel *, 5> labels{yearLabel, monthLabel, dayLabel, hourLabel, minuteLabel};
    const std::array<QSpinBox *, 5> boxes{YearSB, MonthSB, DaySB, HourSB, MinuteSB};
    for (size_t row = 0; row < 5; ++row) {
        labels[row]->setGeometry(places.labels[row]);
        boxes[row]->setGeometry(places.boxes[row]);
    }
    // The offset takes the minute's row.
    Label8->setGeometry(places.labels[4]);
    // Sharing the rectangle works because showTimeKind shows either the minute box or the offset.
    DiffSB->setGeometry(places.boxes[4]);
    for (size_t bit = 0; bit < 7; ++bit)
        dayButtons[bit]->setGeometry(places.days[bit]);
    Panel3->applyPlaces(places.enablingPanel);
    Panel3->move(places.enabling.topLeft());
    // Panel2 takes its size from targetPanel; of the target rectangle only the corner counts here.
    Panel2->applyPlaces(places.targetPanel);
    Panel2->move(places.target.topLeft());
}

// Looks up each text again from its English key, so it can be called after every change of
// language.
void ScheduleStandardPanel::retranslate()
{
    yearLabel->setText(Translate(QStringLiteral("Year")));
    monthLabel->setText(Translate(QStringLiteral("Month")));
    dayLabel->setText(Translate(QStringLiteral("Day")));
    hourLabel->setText(Translate(QStringLiteral("Hour")));
    minuteLabel->setText(Translate(QStringLiteral("Minute")));
    Label8->setText(Translate(QStringLiteral("+/- minutes")));
    for (int n = 0; n < 7; ++n)
        dayButtons[size_t(n)]->setText(ShortDayName(n + 1));
    const char *tips[3] = {"On time", "On sunrise", "On sunset"};
    for (int n = 0; n < 3; ++n)
        sunButtons[size_t(n)]->setToolTip(Translate(QLatin1String(tips[n])));
    Panel3->retranslate();
    Panel2->retranslate();
}

void ScheduleStandardPanel::showTimeKind(int kind)
{
    // Any kind but 0 counts as a sun time, which has an offset instead of an hour and a minute.
    const bool fixed = kind == 0;
    for (QWidget *w : {static_cast<QWidget *>(Clock), static_cast<QWidget *>(Button1),
                       static_cast<QWidget *>(HourSB), static_cast<QWidget *>(MinuteSB),
                       static_cast<QWidget *>(hourLabel), static_cast<QWidget *>(minuteLabel)})
        w->setVisible(fixed);
    Label8->setVisible(!fixed);
    DiffSB->setVisible(!fixed);
    // The clamp keeps the index inside the array: kind 5 would check the sunset button.
    sunButtons[size_t(std::clamp(kind, 0, 2))]->setChecked(true);
}

void ScheduleStandardPanel::showWeekdays(int mask)
{
    // Sets all seven, so days missing from the mask are unchecked. Mask 34 (2 + 32) checks bits 1
    // and 5, Monday and Friday.
    for (int bit = 0; bit < 7; ++bit)
        dayButtons[size_t(bit)]->setChecked(mask & (1 << bit));
}
