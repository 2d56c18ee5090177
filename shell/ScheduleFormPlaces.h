#pragma once

#include <QRect>
#include <QSize>
#include <array>

// Where the schedule editor's controls stand in the room it has. Where the room holds more than
// the design, the design grown as far as the room allows, at most until its buttons are
// columnButtonHeight high, its texts at their normal size (growingFactor); otherwise, where the
// width allows, its design: the list, or a schedule's name and kind above the standard panel
// (clock, date boxes and calendar beside one another, enabling and target side by side) or the
// day and week panel, and Delete, Cancel and OK under them. Narrower, one column at the
// controls' normal size that scrolls vertically, every button at least columnButtonHeight high:
// the list fills the room above the buttons; a schedule shows its pieces one under the other.
// Each panel's places are in its own coordinates.

// The enabling panel: how a schedule is enabled.
struct EnablingPlaces
{
    QSize size;
    QRect mode, objectName, changeObject, invert, fromLabel, from, toLabel, to;
};

// The target panel: what a schedule or an action does.
struct TargetPlaces
{
    QSize size;
    QRect title, changeButton, name, verb, onOff, number, colour;
    QRect slider, sliderNumber, edit, choice, valueButton;
};

// The standard panel: date, time, weekdays, and the enabling and target panels.
struct StandardPlaces
{
    QSize size;
    QRect calendar, clock, plus12;
    int calendarButtonHeight = 0; // the calendar's month and year buttons; 0: their own
    std::array<QRect, 3> sun;     // fixed time, sunrise, sunset
    // Year, month, day, hour, minute; the offset takes the minute's row.
    std::array<QRect, 5> labels, boxes;
    std::array<QRect, 7> days; // by weekday bit: 0 Sunday ... 6 Saturday
    QRect enabling, target;
    EnablingPlaces enablingPanel;
    TargetPlaces targetPanel;
};

// The time popup of day and week schedules: its window and its rows.
struct TimePopupPlaces
{
    QSize window;
    int rowStep = 25;
    int rowHeight = 22;
    int labelWidth = 104;
    QRect firstLabel; // "Action"; the lists start right of the label column
    int listRight = 353;
    QRect timeLabel, timeBox; // hour (and the offset) in the row after "When"
    QRect okButton;           // below the rows, with the weekday row shown
};

// The day and week panel: the calendar of the kind, the action list and the enabling panel.
struct DayWeekPlaces
{
    QSize size;
    QRect week, day;
    QRect weekActions, dayActions;
    QRect weekEnabling, dayEnabling;
    int actionRowHeight = 25;
    int hourHeight = 15; // the calendars' hour rows
    TimePopupPlaces timePopup;
    QRect popupAround; // what the time popup is centred on; empty: the panel
};

// The popup of an action: its window over the editor and its pieces.
struct ActionPopupPlaces
{
    QRect window; // in the editor's content (one column: see ScheduleFormPlaces::inView)
    QRect nameLabel, nameEdit;
    std::array<QRect, 6> colours;
    QRect target, deleteButton, okButton;
    TargetPlaces targetPanel;
};

struct ScheduleFormPlaces
{
    bool oneColumn = false;
    QSize content;
    QRect list;
    QRect detail;
    QRect nameLabel, nameEdit, typeLabel, kinds;
    QPoint kindPanel; // where the standard or the day and week panel starts in the detail
    QRect deleteButton, cancel, ok;
    // The two choosers; one column places them where the user looks (see inView).
    QRect targetChooser, enablingChooser;
    StandardPlaces standard;
    DayWeekPlaces dayWeek;
    ActionPopupPlaces actionPopup;

    // A window over the editor (the action popup, a chooser) where the user looks: in one
    // column at the top of the part of the content in view, else at its place.
    QRect inView(const QRect &place, const QRect &shown) const;
};

// The editor's design size: narrower widths get one column.
constexpr QSize schedulesDesignSize(548, 488);
constexpr int columnButtonHeight = 40;

// What the editor shows, for the height of its content.
enum class ScheduleShown { List, Standard, DayWeek };

// The places for a width; room is the height the editor has (the list fills it in one
// column).
ScheduleFormPlaces scheduleFormPlaces(int width, int room, ScheduleShown shown);
// The design's places, which the panels start with.
const ScheduleFormPlaces &scheduleDesignPlaces();
