#pragma once

#include "shell/ScheduleFormPlaces.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class SchedulerListItem;
class SunOffsetBox;
class TCalView;
struct SchedulerTime;

// The day and week part of the schedule editor: the times of a day schedule (kind 1) or a
// week schedule (kind 2) as coloured entries in a day or week calendar, and their editing. A
// click on an entry or an empty hour opens a menu (Add, Change, Delete); Add and Change open
// the time popup (action, weekday, fixed time or sunrise or sunset with an offset), whose
// edits go straight into the time; its OK adds a new time or drops one that lost its action.
// The editor form hosts the panel, lends it its enabling panel and action list, and hears of
// every change of the times through timesChanged. Sun times take their hour and minute from
// the day's sunrise and sunset whenever the calendar is rebuilt; the times are then kept in
// order of weekday, hour and minute. Main thread only.
class ScheduleDayWeekPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleDayWeekPanel(QWidget *parent = nullptr);
    ~ScheduleDayWeekPanel() override;

    // The schedule whose times are shown and edited (not owned; nullptr clears), with the
    // day's sun times as hours × 100 + minutes. Closes the time popup without taking it.
    void setSchedule(SchedulerListItem *schedule, int sunrisetime, int sunsettime);
    // 1 day (the day calendar, the action list beside it), 2 week (the week calendar, the
    // action list under it).
    void setKind(int stype);
    // The form's enabling panel and action list, placed for the kind; the panel becomes their
    // parent.
    void hostControls(QWidget *enablingPanel, QWidget *actionsList);
    // Where the calendars, the hosted controls and the time popup's rows stand.
    void applyPlaces(const DayWeekPlaces &places);
    // Fills the calendar anew from the times (after the actions changed).
    void rebuild();

    // The time popup is open; the form's Cancel then closes it as its OK does.
    bool timePopupShown() const;

    // Handlers.
    void RebuildDayView();
    void RebuildWeekView();
    void TimeItemClick(SchedulerTime *time);
    void TimeClick(int code);
    void PopupAddItemClick();
    void PopupChangeItemClick();
    void PopupDeleteItemClick();
    void When2CBChange();
    void ActionCB3Change();
    void WeekdayCBChange();
    void HourSBChange();
    void DiffSBChange();
    void OKTimeButtonClick();
    // Sun times take their hour and minute from the day's sun times; then the times are
    // sorted by weekday, hour and minute.
    void SortTimes();
    // Fills the time popup from the time being edited and shows it.
    void ShowTimeEditPopup();

    // The time being edited (a new one is not yet among the schedule's times), or nullptr.
    SchedulerTime *editedTime() const { return popupTimeEditItem; }
    // The hour cell clicked last, as weekday × 100 + hour.
    int clickedCell() const { return popupTimeEditTime; }
    int kind() const { return m_kind; }

    TCalView *WeekCalView;
    TCalView *DayCalView;
    QWidget *TimeEditPopupPanel;
    QFrame *Panel8;
    QLabel *ActionLabel;
    QComboBox *ActionCB3;
    QLabel *Label16;
    QComboBox *WeekdayCB;
    QLabel *WhenLabel;
    QComboBox *When2CB;
    QLabel *HourLabel;
    QSpinBox *HourSB2;
    QLabel *MinuteLabel;
    QSpinBox *MinuteSB2;
    QLabel *DiffLabel;
    SunOffsetBox *DiffSB2;
    QPushButton *OKTimeButton;
    QMenu *TimeItemPopup;
    QAction *PopupAddItem;
    QAction *PopupChangeItem;
    QAction *PopupDeleteItem;

Q_SIGNALS:
    void timesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildPopup();
    void placePopupRows(bool withWeekday);
    void translateTexts();
    int popupLabelWidth() const;
    void applyLook();
    void placeControls();
    void rebuildCalendar(TCalView *calendar, bool week);
    void rebuildShown();
    void setChanged();
    bool ownsTime(const SchedulerTime *time) const;
    // Takes that very time out of the schedule's times (and frees it).
    void removeTime(const SchedulerTime *gone);
    void forgetEditedTime();
    void openMenu(bool onEntry);

    DayWeekPlaces m_places;
    SchedulerListItem *selectSli = nullptr;
    int m_kind = 2;
    int sunrisetime = 0;
    int sunsettime = 0;
    bool timesrebuild = true;
    bool firsttimeweek = true;
    bool TimeEditPopupchanging = false;
    int popupTimeEditTime = 0;
    SchedulerTime *popupTimeEditItem = nullptr;
    std::unique_ptr<SchedulerTime> m_newTime; // a time being added, until its OK
    QPointer<QWidget> Panel1;
    QPointer<QWidget> ActionsLB;
};
