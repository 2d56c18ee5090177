#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QSpinBox;
class ScheduleEnablingPanel;
class ScheduleTargetPanel;
struct StandardPlaces;

// An analogue clock face showing a time; a tap on the dial reports where it was, in the
// coordinates of a 200 by 200 face.
class ScheduleClock : public QWidget
{
public:
    explicit ScheduleClock(QWidget *parent = nullptr);
    void setTime(int hour, int minute);
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

    std::function<void(double x, double y)> onTap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_hour = 0;
    int m_minute = 0;
};

// The controls of a standard schedule: the date (calendar and year, month and day boxes,
// "*" for every), the time (clock, "+12", hour and minute boxes, "*" for every), the fixed,
// sunrise and sunset buttons with the sun offset, and the weekday buttons (Monday to
// Sunday). It holds the enabling and target panels of the entry. Only the controls: the
// schedule editor handles their changes.
class ScheduleStandardPanel : public QWidget
{
public:
    explicit ScheduleStandardPanel(int currentYear, QWidget *parent = nullptr);

    void retranslate();
    void applyPlaces(const StandardPlaces &places);
    // Fixed time (0), sunrise (1) or sunset (2): which time controls show.
    void showTimeKind(int kind);
    // The weekday buttons of a mask (bit 0 Sunday).
    void showWeekdays(int mask);

    QCalendarWidget *SchedC;
    ScheduleClock *Clock;
    QPushButton *Button1; // "+12"
    QLabel *yearLabel, *monthLabel, *dayLabel, *hourLabel, *minuteLabel;
    QSpinBox *YearSB, *MonthSB, *DaySB, *HourSB, *MinuteSB;
    std::array<QPushButton *, 3> sunButtons; // fixed time, sunrise, sunset
    QLabel *Label8;                          // "+/- minutes"
    QSpinBox *DiffSB;
    std::array<QPushButton *, 7> dayButtons; // bit 0 (Sunday) to bit 6 (Saturday)
    ScheduleEnablingPanel *Panel3;
    ScheduleTargetPanel *Panel2;
};
