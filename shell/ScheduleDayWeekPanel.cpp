/*
 * Shows a schedule's times in a day or a week calendar and edits them through a menu and a popup
 * laid over the panel. A click notes the entry or the hour, the menu picks what to do, and the
 * popup's boxes write straight into the time; OK then settles new and removed times.
 * popupTimeEditItem is the time in hand, owned by the schedule or by m_newTime.
 * TimeEditPopupchanging silences the box handlers while code fills the boxes, and timesrebuild
 * marks that the calendar entries must be made anew.
 */
#include "shell/ScheduleDayWeekPanel.h"

#include "core/Contrast.h"
#include "core/Localisation.h"
#include "core/SchedulerListItem.h"
#include "model/ThemeChoice.h"
#include "shell/DialogLook.h"
#include "shell/ScheduleFormPlaces.h"
#include "shell/SunOffsetBox.h"
#include "views/TCalView.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr int dayKind = 1;
constexpr int weekKind = 2;

// The index plus one is a time's wday, so Monday is 1. WeekdayCB is filled in this order, and its
// handler relies on it.
const char *const weekdayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                    "Friday", "Saturday", "Sunday"};

QString colour(QRgb argb)
{
    // HexArgb keeps the alpha and writes it first, as Qt style sheets read it: 0xff3a3a3a becomes
    // #ff3a3a3a.
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

QSpinBox *timeBox(QWidget *parent, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, maximum);
    return box;
}

int sortKey(const SchedulerTime &time)
{
    // Wednesday 14:05 gives 3 * 10000 + 14 * 100 + 5 = 31405. Hour and minute together stay below
    // 10000, so the weekday decides first.
    return time.wday * 10000 + time.hour * 100 + time.min;
}

} // namespace

ScheduleDayWeekPanel::ScheduleDayWeekPanel(QWidget *parent)
    : QWidget(parent)
    , WeekCalView(new TCalView(0, this))
    , DayCalView(new TCalView(1, this))
{
    for (TCalView *calendar : {WeekCalView, DayCalView}) {
        calendar->onTimeItemClick = [this](SchedulerTime *time) { TimeItemClick(time); };
        calendar->onTimeClick = [this](int code) { TimeClick(code); };
    }

    TimeItemPopup = new QMenu(this);
    PopupAddItem = TimeItemPopup->addAction(QString());
    PopupChangeItem = TimeItemPopup->addAction(QString());
    PopupDeleteItem = TimeItemPopup->addAction(QString());
    connect(PopupAddItem, &QAction::triggered, this, &ScheduleDayWeekPanel::PopupAddItemClick);
    connect(PopupChangeItem, &QAction::triggered, this,
            &ScheduleDayWeekPanel::PopupChangeItemClick);
    connect(PopupDeleteItem, &QAction::triggered, this,
            &ScheduleDayWeekPanel::PopupDeleteItemClick);

    // The popup's widgets must exist before the next three calls, which place, label and colour
    // them. applyPlaces also fills m_places, which translateTexts needs to lay out the rows.
    buildPopup();
    applyPlaces(scheduleDesignPlaces().dayWeek);
    translateTexts();
    applyLook();
    setKind(weekKind);
}

void ScheduleDayWeekPanel::applyPlaces(const DayWeekPlaces &places)
{
    // Stored first, as placeControls and placePopupRows read their rectangles from m_places.
    m_places = places;
    resize(places.size);
    for (TCalView *calendar : {WeekCalView, DayCalView})
        calendar->setHourHeight(places.hourHeight);
    WeekCalView->setGeometry(places.week);
    DayCalView->setGeometry(places.day);
    placeControls();
    placePopupRows(m_kind == weekKind);
}

ScheduleDayWeekPanel::~ScheduleDayWeekPanel() = default;

void ScheduleDayWeekPanel::buildPopup()
{
    // This widget covers the whole panel, with the card Panel8 in its middle, so that clicks
    // beside the card do not reach the calendars underneath.
    TimeEditPopupPanel = new QWidget(this);
    // The style sheet in applyLook finds this widget and Panel8 by their object names; a name
    // changed here must change there too.
    TimeEditPopupPanel->setObjectName(QStringLiteral("TimeEditPopupPanel"));
    TimeEditPopupPanel->setAttribute(Qt::WA_StyledBackground);
    Panel8 = new QFrame(TimeEditPopupPanel);
    Panel8->setObjectName(QStringLiteral("Panel8"));

    ActionLabel = new QLabel(Panel8);
    ActionCB3 = new QComboBox(Panel8);
    Label16 = new QLabel(Panel8);
    WeekdayCB = new QComboBox(Panel8);
    WhenLabel = new QLabel(Panel8);
    When2CB = new QComboBox(Panel8);
    HourLabel = new QLabel(Panel8);
    HourSB2 = timeBox(Panel8, 23);
    MinuteLabel = new QLabel(Panel8);
    MinuteSB2 = timeBox(Panel8, 59);
    DiffLabel = new QLabel(Panel8);
    DiffSB2 = new SunOffsetBox(Panel8);
    OKTimeButton = new QPushButton(Panel8);
    OKTimeButton->setDefault(true);
    TimeEditPopupPanel->hide();

    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ActionCB3, changed, this, &ScheduleDayWeekPanel::ActionCB3Change);
    connect(WeekdayCB, changed, this, &ScheduleDayWeekPanel::WeekdayCBChange);
    connect(When2CB, changed, this, &ScheduleDayWeekPanel::When2CBChange);
    // Hour and minute share one handler, which reads both boxes whichever of them changed.
    connect(HourSB2, &QSpinBox::valueChanged, this, &ScheduleDayWeekPanel::HourSBChange);
    connect(MinuteSB2, &QSpinBox::valueChanged, this, &ScheduleDayWeekPanel::HourSBChange);
    connect(DiffSB2, &QSpinBox::valueChanged, this, &ScheduleDayWeekPanel::DiffSBChange);
    connect(OKTimeButton, &QPushButton::clicked, this, &ScheduleDayWeekPanel::OKTimeButtonClick);
}

// Without the weekday row the rows below it move up, and the popup is one row lower.
void ScheduleDayWeekPanel::placePopupRows(bool withWeekday)
{
    const TimePopupPlaces &p = m_places.timePopup;
    const int up = withWeekday ? 0 : p.rowStep;
    const int labelWidth = popupLabelWidth();
    const int listLeft = p.firstLabel.left() + labelWidth + 8;
    const std::pair<QLabel *, QComboBox *> rows[] = {
        {ActionLabel, ActionCB3}, {Label16, WeekdayCB}, {WhenLabel, When2CB}};
    for (int row = 0; row < 3; ++row) {
        // Only the third row moves up, into the place of the hidden weekday row: with a first top
        // of 10 and a step of 30, "When" stands at 70 with the weekday and at 40 without it.
        const int y = p.firstLabel.top() + row * p.rowStep - (row == 2 ? up : 0);
        rows[row].first->setGeometry(p.firstLabel.left(), y, labelWidth, p.rowHeight);
        rows[row].second->setGeometry(listLeft, y, p.listRight - listLeft, p.rowHeight);
    }
    // Hour and offset share one place, which works because ShowTimeEditPopup shows one or the
    // other: the offset for a time bound to the sun, the hour otherwise.
    for (QLabel *label : {HourLabel, DiffLabel})
        label->setGeometry(p.timeLabel.translated(0, -up));
    HourSB2->setGeometry(p.timeBox.translated(0, -up));
    DiffSB2->setGeometry(p.timeBox.translated(0, -up));
    MinuteLabel->setGeometry(p.timeLabel.translated(0, p.rowStep - up));
    MinuteSB2->setGeometry(p.timeBox.translated(0, p.rowStep - up));
    OKTimeButton->setGeometry(p.okButton.translated(0, -up));
    Panel8->resize(p.window.width(), p.window.height() - up);
    Panel8->move((width() - Panel8->width()) / 2, (height() - Panel8->height()) / 2);
}

void ScheduleDayWeekPanel::translateTexts()
{
    // Clearing and filling a combo box changes its current index. Without the flag, the handlers
    // would write those passing indexes into the time in hand, such as weekday 1 after the first
    // name is added.
    TimeEditPopupchanging = true;
    PopupAddItem->setText(Translate(QStringLiteral("Add")));
    PopupChangeItem->setText(Translate(QStringLiteral("Change")));
    PopupDeleteItem->setText(Translate(QStringLiteral("Delete")));
    ActionLabel->setText(Translate(QStringLiteral("Action")));
    Label16->setText(Translate(QStringLiteral("Weekday")));
    WhenLabel->setText(Translate(QStringLiteral("When")));
    HourLabel->setText(Translate(QStringLiteral("Hour")));
    MinuteLabel->setText(Translate(QStringLiteral("Minute")));
    DiffLabel->setText(Translate(QStringLiteral("+/- minutes")));
    OKTimeButton->setText(Translate(QStringLiteral("OK")));
    // Comes after the label texts, since the width of the label column is measured from them.
    placePopupRows(m_kind == weekKind);
    WeekdayCB->clear();
    for (const char *name : weekdayNames)
        WeekdayCB->addItem(Translate(QLatin1String(name)));
    When2CB->clear();
    When2CB->addItems({Translate(QStringLiteral("On time")),
                       Translate(QStringLiteral("On sunrise")),
                       Translate(QStringLiteral("On sunset"))});
    TimeEditPopupchanging = false;
}

// The label column widens to its longest label ("Giorno della settimana"); the lists beside it
// keep the popup's right margin.
int ScheduleDayWeekPanel::popupLabelWidth() const
{
    const TimePopupPlaces &p = m_places.timePopup;
    int width = p.labelWidth;
    for (const QLabel *label : {ActionLabel, Label16, WhenLabel})
        width = std::max(width, label->fontMetrics().horizontalAdvance(label->text()) + 2);
    // The labels get at most half of the span from their left edge to the lists' right edge: with
    // edges at 10 and 250, a label that needs 132 gets 120.
    return std::min(width, (p.listRight - p.firstLabel.left()) / 2);
}

// The popup's card takes the theme's colours in design one and the dark grey of the classic
// editors otherwise; the rest of the panel takes the look of the form that hosts it.
void ScheduleDayWeekPanel::applyLook()
{
    // ShowTimeEditPopup calls this at each opening, so a changed theme shows at the latest when
    // the popup opens again.
    const bool one = getDesign() == 1;
    const QRgb card = one ? getCellBGColor() : 0xff3a3a3a;
    const QRgb text = one ? getTextColor() : 0xffffffff;
    const QRgb buttonBack = one ? getButtonBGColor() : 0xff555555;
    const QRgb buttonText = ReadableTextColor(one ? getButtonFGColor() : 0xffffffff, buttonBack);
    TimeEditPopupPanel->setStyleSheet(
        QStringLiteral("#TimeEditPopupPanel { background: rgba(0, 0, 0, 120); }"
                       "#Panel8 { background: %1; border-radius: 8px; }"
                       "QLabel { color: %2; background: transparent; }"
                       "QPushButton { background: %3; color: %4; border: %5;"
                       " border-radius: 4px; padding: 2px 6px; }")
            .arg(colour(card), colour(text), colour(buttonBack), colour(buttonText),
                 one ? buttonBorder(buttonBack, card, card) : QStringLiteral("none")));
}

void ScheduleDayWeekPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cover is no part of a layout, so it has to follow the panel's size here, and the card is
    // centred anew.
    TimeEditPopupPanel->setGeometry(rect());
    Panel8->move((width() - Panel8->width()) / 2, (height() - Panel8->height()) / 2);
}

void ScheduleDayWeekPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
}

void ScheduleDayWeekPanel::setSchedule(SchedulerListItem *schedule, int sunrise, int sunset)
{
    TimeItemPopup->hide();
    TimeEditPopupPanel->hide();
    // The time in hand may belong to the schedule being left, so the pointer must not survive the
    // switch.
    forgetEditedTime();
    selectSli = schedule;
    sunrisetime = sunrise;
    sunsettime = sunset;
    timesrebuild = true;
    firsttimeweek = true;
    // rebuildCalendar does nothing without a schedule, so the old entries are cleared here, in
    // both calendars, as the hidden one may still hold some.
    if (!selectSli) {
        WeekCalView->removeAllItems();
        DayCalView->removeAllItems();
        WeekCalView->updateLayout();
        DayCalView->updateLayout();
        return;
    }
    rebuildShown();
}

void ScheduleDayWeekPanel::setKind(int stype)
{
    // Choosing the week view while it is already shown does not bring another setTo8h; coming from
    // another kind does.
    if (stype == weekKind && m_kind != weekKind)
        firsttimeweek = true;
    m_kind = stype;
    WeekCalView->setVisible(stype == weekKind);
    DayCalView->setVisible(stype == dayKind);
    placeControls();
    // A rebuild fills just the calendar of the current kind, so the one that now appears may hold
    // outdated entries.
    timesrebuild = true;
    rebuildShown();
}

void ScheduleDayWeekPanel::hostControls(QWidget *enablingPanel, QWidget *actionsList)
{
    Panel1 = enablingPanel;
    ActionsLB = actionsList;
    for (QWidget *control : {enablingPanel, actionsList}) {
        // Either control may be null. The panel becomes the parent and thereby the owner that
        // deletes the control. Qt hides a widget that gets a new parent, hence the show().
        if (control) {
            control->setParent(this);
            control->show();
        }
    }
    placeControls();
}

void ScheduleDayWeekPanel::placeControls()
{
    const bool day = m_kind == dayKind;
    if (Panel1)
        Panel1->move((day ? m_places.dayEnabling : m_places.weekEnabling).topLeft());
    if (ActionsLB)
        ActionsLB->setGeometry(day ? m_places.dayActions : m_places.weekActions);
    // A control that was just given this parent is stacked on top; without the raise it would lie
    // over the open popup.
    TimeEditPopupPanel->raise();
}

void ScheduleDayWeekPanel::rebuild()
{
    timesrebuild = true;
    rebuildShown();
}

bool ScheduleDayWeekPanel::timePopupShown() const
{
    // isHidden() tells whether the popup itself was hidden, so an open popup counts as shown even
    // while the form around it is not on screen; isVisible() would say no then.
    return !TimeEditPopupPanel->isHidden();
}

void ScheduleDayWeekPanel::rebuildShown()
{
    if (m_kind == weekKind)
        RebuildWeekView();
    else if (m_kind == dayKind)
        RebuildDayView();
}

void ScheduleDayWeekPanel::RebuildDayView()
{
    rebuildCalendar(DayCalView, false);
}

void ScheduleDayWeekPanel::RebuildWeekView()
{
    rebuildCalendar(WeekCalView, true);
}

void ScheduleDayWeekPanel::rebuildCalendar(TCalView *calendar, bool week)
{
    if (!selectSli)
        return;
    // One flag serves both calendars. While it is unset, the entries stay and just the layout is
    // brought up to date.
    if (timesrebuild) {
        SortTimes();
        calendar->sunsettime = sunsettime;
        calendar->sunrisetime = sunrisetime;
        calendar->removeAllItems();
        const int actions = int(selectSli->actions.size());
        for (const auto &time : selectSli->times) {
            TCalItem *item = calendar->addItem();
            // The day view puts every entry on weekday 1, whatever the time's own wday says.
            item->wday = week ? time->wday : 1;
            item->hour = time->hour;
            item->minute = time->min;
            item->sunset = time->sunset;
            item->sunrise = time->sunrise;
            item->mindiff = time->diffmin;
            item->action = time->action;
            // A bare pointer to a time the schedule owns. Sorting leaves it valid, as it moves the
            // owners and not the times, but a removal does not; TimeItemClick therefore checks it
            // with ownsTime.
            item->stime = time.get();
            // Actions count from 1: with three of them, 1 to 3 are valid and action 3 reads index
            // 2. Any other number gives an entry with colour 0 and no name.
            if (time->action >= 1 && time->action <= actions) {
                const SchedulerAction &action = *selectSli->actions[size_t(time->action - 1)];
                item->color = getActionColor(action.color, 1);
                item->actionname = action.name;
                if (action.continues)
                    item->continues = getActionColor(action.color, 2);
            } else {
                item->color = 0;
                item->actionname.clear();
            }
        }
        timesrebuild = false;
        if (week && firsttimeweek) {
            firsttimeweek = false;
            calendar->setTo8h();
        }
    }
    calendar->updateLayout();
}

void ScheduleDayWeekPanel::SortTimes()
{
    if (!selectSli)
        return;
    auto &times = selectSli->times;
    // The sun's times are handed to every time before the sort; the sort key and the calendar
    // entries read weekday, hour and minute after that.
    for (const auto &time : times)
        time->updateTime(sunrisetime, sunsettime);
    // Stable, so times with the same weekday, hour and minute keep their order from one rebuild to
    // the next.
    std::stable_sort(times.begin(), times.end(),
                     [](const auto &a, const auto &b) { return sortKey(*a) < sortKey(*b); });
}

bool ScheduleDayWeekPanel::ownsTime(const SchedulerTime *time) const
{
    if (!selectSli || !time)
        return false;
    // Compares addresses without following the pointer, so it can be asked about a time that has
    // already been deleted. Callers must read the time's fields only after a yes.
    return std::any_of(selectSli->times.begin(), selectSli->times.end(),
                       [time](const auto &own) { return own.get() == time; });
}

void ScheduleDayWeekPanel::removeTime(const SchedulerTime *gone)
{
    auto &times = selectSli->times;
    // Erasing the owner destroys the time, so callers must drop their own pointers to it. The
    // schedule must be set when this is called.
    times.erase(std::remove_if(times.begin(), times.end(),
                               [gone](const auto &time) { return time.get() == gone; }),
                times.end());
}

void ScheduleDayWeekPanel::forgetEditedTime()
{
    popupTimeEditItem = nullptr;
    // Destroys a new time that was never accepted. Once OKTimeButtonClick has moved it into the
    // schedule, m_newTime is empty and nothing is deleted.
    m_newTime.reset();
}

void ScheduleDayWeekPanel::openMenu(bool onEntry)
{
    // A time runs one of the actions: without any, none can be added.
    PopupAddItem->setEnabled(selectSli && !selectSli->actions.empty());
    // Change and delete need a time in hand; a click on a free hour brings just its code.
    PopupChangeItem->setEnabled(onEntry);
    PopupDeleteItem->setEnabled(onEntry);
    TimeItemPopup->popup(QCursor::pos());
}

void ScheduleDayWeekPanel::TimeItemClick(SchedulerTime *time)
{
    // The calendar may still show a time the schedule no longer has.
    if (!ownsTime(time) || timePopupShown())
        return;
    forgetEditedTime();
    popupTimeEditItem = time;
    // Weekday * 100 + hour, the form PopupAddItemClick takes apart, so that "Add" also works from
    // an entry: Wednesday at 14 h is 314.
    popupTimeEditTime = time->wday * 100 + time->hour;
    openMenu(true);
}

void ScheduleDayWeekPanel::TimeClick(int code)
{
    if (!selectSli || timePopupShown())
        return;
    forgetEditedTime();
    popupTimeEditTime = code;
    openMenu(false);
}

void ScheduleDayWeekPanel::PopupAddItemClick()
{
    if (!selectSli)
        return;
    // The new time stays outside the schedule until OK, with -1 as its sdid; dropping it before
    // then leaves the schedule's times as they were.
    m_newTime = std::make_unique<SchedulerTime>();
    SchedulerTime &time = *m_newTime;
    time.sdid = -1;
    time.action = 1;
    // In the week view 314 splits into weekday 3 and hour 14; in the day view the weekday part is
    // ignored and 0 is stored.
    time.wday = m_kind == weekKind ? popupTimeEditTime / 100 : 0;
    time.hour = popupTimeEditTime % 100;
    popupTimeEditItem = m_newTime.get();
    TimeEditPopupchanging = false;
    ShowTimeEditPopup();
}

void ScheduleDayWeekPanel::PopupChangeItemClick()
{
    TimeEditPopupchanging = false;
    ShowTimeEditPopup();
}

void ScheduleDayWeekPanel::PopupDeleteItemClick()
{
    if (!selectSli || !popupTimeEditItem)
        return;
    removeTime(popupTimeEditItem);
    // Comes right after the removal, which has destroyed the time that popupTimeEditItem still
    // points to.
    forgetEditedTime();
    setChanged();
    timesrebuild = true;
    rebuildShown();
}

void ScheduleDayWeekPanel::ShowTimeEditPopup()
{
    if (!selectSli || !popupTimeEditItem || TimeEditPopupchanging)
        return;
    // Filling the boxes answers none of their change handlers: showing a time never changes it.
    TimeEditPopupchanging = true;
    const SchedulerTime &time = *popupTimeEditItem;
    applyLook();
    ActionCB3->clear();
    for (const auto &action : selectSli->actions)
        ActionCB3->addItem(action->name);
    // Action 0 or a number past the end selects nothing. The time keeps its number, as the handler
    // is silenced here.
    ActionCB3->setCurrentIndex(time.action - 1 < ActionCB3->count() ? time.action - 1 : -1);
    const bool week = m_kind == weekKind;
    WeekdayCB->setCurrentIndex(time.wday >= 1 && time.wday <= 7 ? time.wday - 1 : -1);
    WeekdayCB->setVisible(week);
    Label16->setVisible(week);
    placePopupRows(week);
    const bool sun = time.sunrise || time.sunset;
    // Sunset comes first, so a time with both flags set is shown as one on sunset.
    When2CB->setCurrentIndex(time.sunset ? 2 : time.sunrise ? 1 : 0);
    DiffSB2->setValue(sun ? time.diffmin : 0);
    HourSB2->setValue(time.hour);
    MinuteSB2->setValue(time.min);
    DiffLabel->setVisible(sun);
    DiffSB2->setVisible(sun);
    for (QWidget *fixed : {static_cast<QWidget *>(HourLabel), static_cast<QWidget *>(HourSB2),
                           static_cast<QWidget *>(MinuteLabel), static_cast<QWidget *>(MinuteSB2)})
        fixed->setVisible(!sun);
    TimeEditPopupchanging = false;
    TimeEditPopupPanel->setGeometry(rect());
    TimeEditPopupPanel->show();
    TimeEditPopupPanel->raise();
}

void ScheduleDayWeekPanel::When2CBChange()
{
    if (TimeEditPopupchanging || !popupTimeEditItem)
        return;
    const int index = When2CB->currentIndex();
    popupTimeEditItem->sunrise = index == 1;
    popupTimeEditItem->sunset = index == 2;
    // The popup is filled again because the choice decides whether it offers hour and minute or
    // the offset.
    ShowTimeEditPopup();
}

void ScheduleDayWeekPanel::ActionCB3Change()
{
    if (TimeEditPopupchanging || !popupTimeEditItem)
        return;
    // With nothing selected the index is -1 and the action becomes 0, a value on which
    // OKTimeButtonClick drops the time.
    popupTimeEditItem->action = ActionCB3->currentIndex() + 1;
    ShowTimeEditPopup();
}

void ScheduleDayWeekPanel::WeekdayCBChange()
{
    if (TimeEditPopupchanging || !popupTimeEditItem)
        return;
    popupTimeEditItem->wday = WeekdayCB->currentIndex() + 1;
    ShowTimeEditPopup();
}

void ScheduleDayWeekPanel::HourSBChange()
{
    if (TimeEditPopupchanging || !popupTimeEditItem)
        return;
    // Stored and signalled at each step of a box. The calendar entry stays where it is until the
    // next rebuild.
    popupTimeEditItem->hour = HourSB2->value();
    popupTimeEditItem->min = MinuteSB2->value();
    setChanged();
}

void ScheduleDayWeekPanel::DiffSBChange()
{
    if (TimeEditPopupchanging || !popupTimeEditItem)
        return;
    popupTimeEditItem->diffmin = DiffSB2->value();
}

void ScheduleDayWeekPanel::OKTimeButtonClick()
{
    TimeEditPopupPanel->hide();
    if (!selectSli || !popupTimeEditItem)
        return;
    auto &times = selectSli->times;
    const int actions = int(selectSli->actions.size());
    // A new time is told from an existing one by its address. An existing one already holds its
    // edits, since the box handlers wrote them into it, so it needs nothing more unless its action
    // is gone.
    if (m_newTime && popupTimeEditItem == m_newTime.get()) {
        // A new time joins the times only when it runs one of the actions.
        if (m_newTime->action >= 1 && m_newTime->action <= actions) {
            // The new sdid is one above the highest in use: 3, 7 and 4 give 8, and an empty
            // schedule gives 1.
            int highest = 0;
            for (const auto &time : times)
                highest = std::max(highest, time->sdid);
            m_newTime->sdid = highest + 1;
            // The move leaves m_newTime empty, so it must not be read after this; forgetEditedTime
            // below then clears the pointer without deleting the time.
            times.push_back(std::move(m_newTime));
        }
    } else if (popupTimeEditItem->action <= 0) {
        removeTime(popupTimeEditItem);
    }
    forgetEditedTime();
    setChanged();
    timesrebuild = true;
    rebuildShown();
}

void ScheduleDayWeekPanel::setChanged()
{
    Q_EMIT timesChanged();
}
