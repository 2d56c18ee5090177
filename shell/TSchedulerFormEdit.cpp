// TSchedulerForm: editing the working copy: its kind, date, time, weekdays, enabling, target
// and value, and the actions of day and week schedules.
#include "shell/TSchedulerForm.h"

#include "shell/ScheduleDayWeekPanel.h"

#include "cells/ColorSwatch.h"
#include "cells/TColorTempPopupForm.h"
#include "cells/TColorWheelPopupForm.h"
#include "cells/TJalzPopupForm.h"
#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"
#include "shell/PeriodDateField.h"
#include "shell/ScheduleEnablingPanel.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/ScheduleTargetPanel.h"
#include "shell/TorvixSceneController.h"
#include "widgets/BuiltinImages.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

namespace {

// Applies each edit of the schedule editor to the working copy selectSli and refreshes the
// controls that depend on it. Handlers write the copy and mark it through setChanged, while
// initselect, SBupdating, DiffChanging and onupdateselectsli stop controls filled by code from
// being taken for user input. Target and value edits go through currentTarget, which picks the
// action in the open popup or else the schedule itself, so both share the same handlers. A new
// action waits in m_newAction until the popup's OK appends it to the copy. Nothing here sends to
// the gateway.
constexpr int sunriseHour = 253;
constexpr int sunsetHour = 254;
// UpdateActionList offers the "Add action" row only while the schedule has fewer actions than
// this.
constexpr int maxActions = 5;
// A bit in the options of a part of type 36: options 3 has it set, options 1 does not.
constexpr int slatsOption = 2;
// In the order of colourButtons: the button at index n is checked for the name at index n.
const char *const colourNames[6] = {"red", "blue", "yellow", "green", "orange", "purple"};

// Builds the picture name from the colour, so "blue" looks up "colorblueS".
QIcon colourIcon(const QString &colour)
{
    QImage picture =
        BuiltinImages::namedPicture(QStringLiteral("color") + colour + QLatin1Char('S'), {25, 25});
    if (picture.isNull())
        picture = BuiltinImages::namedPicture(QStringLiteral("colorredS"),
                                              {25, 25}); // an unknown one is red
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace

bool TSchedulerForm::actionPopupOpen() const
{
    // Tests the popup's own hidden state, which does not depend on whether its parents are on
    // screen.
    return !ActionEditPopupPanel->isHidden();
}

// Leaves selectAction and m_newAction alone, since the OK and Delete handlers still work on them
// after this call.
void TSchedulerForm::closeActionPopup()
{
    ActionEditPopupPanel->hide();
    SelectItemPanel->hide();
}

// Kinds

void TSchedulerForm::setKind(int stype)
{
    // Also ends the round trip when showKindControls checks the button of the kind already set.
    if (onupdateselectsli || !selectSli || selectSli->stype == stype)
        return;
    if (stype != 0 && !weeknday) {
        // Puts the check mark back on the kind the copy still has, as the click has already moved
        // it.
        showKindControls(); // the gateway has no day and week schedules
        return;
    }
    auto &times = selectSli->times;
    if (stype == 0) {
        times.clear(); // the actions stay
    } else if (stype == 1) {
        // A day schedule keeps only the times of weekday 1 and stores them under 0. From week
        // times on days 1, 1 and 3, two remain, both with wday 0.
        std::erase_if(times, [](const auto &time) { return time->wday != 1; });
        for (const auto &time : times)
            time->wday = 0;
    } else {
        // The single day's times all land on weekday 1; the other days start empty.
        for (const auto &time : times)
            time->wday = 1;
    }
    selectSli->stype = stype;
    if (stype == 0) {
        // Filling the boxes must not write back: for a sun time they show 0, which would replace
        // the stored hour.
        initselect = true;
        loadStandardControls();
        initselect = false;
        updateActionPanel();
    }
    showKindControls();
    setChanged(true);
}

void TSchedulerForm::showKindControls()
{
    // Without a working copy the standard controls are shown.
    const int stype = selectSli ? selectSli->stype : 0;
    for (int n = 0; n < 3; ++n)
        kindButtons[size_t(n)]->setChecked(n == stype);
    DetailPanelStandard->setVisible(stype == 0);
    DetailPanelDayWeek->setVisible(stype != 0);
    if (stype != 0) {
        // The calendar shows the working copy's times and places the enabling controls and
        // the action list for its kind.
        DetailPanelDayWeek->setSchedule(selectSli.get(), sunrisetime, sunsettime);
        DetailPanelDayWeek->setKind(stype);
    }
    relayout(); // one column is as tall as the kind's pieces
}

void TSchedulerForm::rebuildCalendar()
{
    DetailPanelDayWeek->rebuild();
}

// Date and time

void TSchedulerForm::loadStandardControls()
{
    const SchedulerListItem &e = *selectSli;
    ScheduleStandardPanel &p = *DetailPanelStandard;
    // Year 0 is shown as the year before the current one: if m_currentYear is 2024, the box shows
    // 2023. DaySBChange reads such a year as open.
    p.YearSB->setValue(e.year == 0 ? m_currentYear - 1 : e.year);
    p.MonthSB->setValue(e.month);
    p.DaySB->setValue(e.day);
    const QDate date(e.year, e.month, e.day);
    // A date with an open part, such as day 0, is not valid, and the calendar then keeps the day
    // it shows.
    if (date.isValid()) {
        SBupdating = true;
        p.SchedC->setSelectedDate(date);
        SBupdating = false;
    }
    // Sun times store their offset in the minute with 128 as zero: 158 means 30 minutes after and
    // 98 means 30 before.
    if (e.hour == sunriseHour || e.hour == sunsetHour) {
        p.showTimeKind(e.hour == sunriseHour ? 1 : 2);
        // Set before the box, because DiffSBChange compares the new value with olddiff.
        olddiff = e.minute - 128;
        p.DiffSB->setValue(olddiff);
        p.HourSB->setValue(0);
        p.MinuteSB->setValue(0);
    } else {
        p.showTimeKind(0);
        olddiff = 0;
        p.DiffSB->setValue(0);
        p.HourSB->setValue(e.hour);
        p.MinuteSB->setValue(e.minute);
    }
    p.showWeekdays(shownWeekdays(e.wday));
    // Only moves the clock hands here: both callers hold initselect, so it returns before storing.
    // Otherwise a schedule at sunrise would have its hour 253 replaced by 0.
    HourSBChange();
}

void TSchedulerForm::DaySBChange()
{
    if (initselect || !selectSli)
        return;
    ScheduleStandardPanel &p = *DetailPanelStandard;
    // Keeps SchedCChange from copying the calendar's date over open parts when the date is
    // selected below.
    SBupdating = true;
    const QDate shown = p.SchedC->selectedDate();
    const int year = p.YearSB->value();
    const int month = p.MonthSB->value();
    const int day = p.DaySB->value();
    // Open parts are filled from the calendar for display only. With m_currentYear 2024 and the
    // calendar on 10 May 2024, boxes of 2023, 0 and 20 select 20 May 2024.
    const QDate date(year < m_currentYear ? shown.year() : year, month <= 0 ? shown.month() : month,
                     day <= 0 ? shown.day() : day);
    if (date.isValid())
        p.SchedC->setSelectedDate(date);
    // The box values are stored as they stand, open parts included, even if they form no valid
    // date.
    selectSli->year = year;
    selectSli->month = month;
    selectSli->day = day;
    SBupdating = false;
    setChanged(true);
}

void TSchedulerForm::SchedCChange()
{
    if (SBupdating || initselect)
        return;
    // Read once before the boxes are set, because DaySBChange can move the calendar while only
    // some of them hold the new date.
    const QDate date = DetailPanelStandard->SchedC->selectedDate();
    DetailPanelStandard->YearSB->setValue(date.year());
    DetailPanelStandard->MonthSB->setValue(date.month());
    DetailPanelStandard->DaySB->setValue(date.day());
}

void TSchedulerForm::HourSBChange()
{
    ScheduleStandardPanel &p = *DetailPanelStandard;
    const int hour = p.HourSB->value();
    const int minute = p.MinuteSB->value();
    // A negative hour or minute is open, so that hand stays where it is while the copy below still
    // stores the negative value.
    p.Clock->setTime(hour < 0 ? p.Clock->hour() : hour, minute < 0 ? p.Clock->minute() : minute);
    if (initselect || !selectSli)
        return;
    selectSli->hour = hour;
    selectSli->minute = minute;
    // Set directly and not through setChanged, so this handler by itself does not close an open
    // chooser.
    fchanged = true;
}

void TSchedulerForm::ClockTap(double x, double y)
{
    const std::optional<ClockTime> time = clockTapTime(x, y);
    // A tap that gives no time, or comes without an open schedule, changes nothing.
    if (!time || !selectSli)
        return;
    DetailPanelStandard->HourSB->setValue(time->hour);
    DetailPanelStandard->MinuteSB->setValue(time->minute);
    // Called outright because a spin box reports only a changed value. If the boxes already showed
    // the tapped time, the copy would otherwise keep its old hour.
    HourSBChange();
    setChanged(true);
}

void TSchedulerForm::Button1Click()
{
    QSpinBox *hour = DetailPanelStandard->HourSB;
    // Moves a morning hour to the afternoon: 3 becomes 15, while 15 stays.
    if (hour->value() < 12)
        hour->setValue(hour->value() + 12);
}

void TSchedulerForm::SunButtonClick(int kind)
{
    if (!selectSli)
        return;
    setChanged(true);
    ScheduleStandardPanel &p = *DetailPanelStandard;
    p.showTimeKind(kind);
    if (kind == 0) {
        selectSli->hour = 0;
        p.HourSB->setValue(0);
        p.MinuteSB->setValue(0);
        // For a sun time the boxes already show 0 and report no change, so this call is what
        // replaces the old offset in the copy's minute.
        HourSBChange();
        return;
    }
    // The reset to 0 must not pass through DiffSBChange, which would correct it against the
    // previous offset; olddiff is brought in line just after.
    DiffChanging = true;
    p.DiffSB->setValue(0);
    DiffChanging = false;
    olddiff = 0;
    // Only the hour marks the sun time here. The offset stays in DiffSB until Save reads it.
    selectSli->hour = kind == 1 ? sunriseHour : sunsetHour;
}

void TSchedulerForm::DiffSBChange()
{
    if (DiffChanging)
        return;
    // setValue below reports a change again; the flag stops that second call.
    DiffChanging = true;
    QSpinBox *box = DetailPanelStandard->DiffSB;
    // The correction needs the previous offset as well as the new one, so olddiff must follow each
    // value the box takes.
    const int value = correctedOffset(box->value(), olddiff);
    box->setValue(value);
    olddiff = value;
    if (!initselect)
        setChanged(true);
    DiffChanging = false;
}

void TSchedulerForm::WeekdayClick(int bit)
{
    if (!selectSli)
        return;
    setChanged(true);
    selectSli->wday = toggledWeekday(selectSli->wday, bit);
    DetailPanelStandard->showWeekdays(shownWeekdays(selectSli->wday));
}

// Enabling

void TSchedulerForm::showEnabling()
{
    // Both panels are filled although one kind shows at a time, so changing the kind finds them up
    // to date.
    DetailPanelStandard->Panel3->showEnabling(selectSli.get());
    Panel1->showEnabling(selectSli.get());
}

void TSchedulerForm::EnabledCBChange(int index)
{
    if (!selectSli)
        return;
    SchedulerListItem &e = *selectSli;
    switch (index) {
    case 0:
    case 1:
        // The first two entries run opposite to the stored value: index 0 stores 1 and index 1
        // stores 0.
        e.enabled = index == 0 ? 1 : 0;
        e.enabledComponent = -1;
        e.enabledOptions = 0;
        e.sceneItemEnable = nullptr;
        break;
    case 2:
        e.enabled = 2;
        // A part chosen earlier stays linked, so picking this entry again does not lose it.
        if (!e.sceneItemEnable)
            e.enabledComponent = -1; // "Select action" until one is chosen
        break;
    case 3:
        e.enabled = 3;
        e.enabledComponent = -2;
        e.enabledOptions = 0;
        e.sceneItemEnable = nullptr;
        break;
    default:
        return;
    }
    showEnabling();
    setChanged(true);
}

void TSchedulerForm::ChangeObjectButtonClick()
{
    // There is no chooser until all three lists have loaded.
    if (!scde)
        return;
    scde->setToMainItem();
    scde->doLayout();
    SelectItemPanel->hide();
    placeWindows();
    SelectItemPanelEN->show();
    SelectItemPanelEN->raise();
}

void TSchedulerForm::EnableItemSelect(SceneListItem *item)
{
    if (!item || !selectSli)
        return;
    // This entry leads back to the list above and is no part to choose.
    if (item->rtype == -1 && item->id == 0) {
        scde->goBackList();
        return;
    }
    selectSli->enabled = 2;
    selectSli->enabledOptions = 0;
    selectSli->enabledComponent = item->id;
    selectSli->sceneItemEnable = item;
    showEnabling();
    setChanged(true);
}

void TSchedulerForm::InvertCBChange(bool inverted)
{
    if (!selectSli)
        return;
    selectSli->enabledOptions = inverted ? 1 : 0;
    showEnabling();
    setChanged(true);
}

void TSchedulerForm::PeriodChange(ScheduleEnablingPanel *source)
{
    if (!selectSli)
        return;
    // The period is taken from the panel that was edited; showEnabling then brings the other one
    // in line.
    selectSli->fromdd = source->from->period();
    selectSli->todd = source->to->period();
    showEnabling();
    setChanged(true);
}

// Targets and values

std::optional<ScheduleTarget> TSchedulerForm::currentTarget()
{
    // The result refers to the fields of the action or schedule itself, so assigning through it
    // changes the working copy at once. It must be fetched again after either could have been
    // closed or replaced.
    if (actionPopupOpen() && selectAction)
        return targetOf(*selectAction);
    if (selectSli)
        return targetOf(*selectSli);
    return std::nullopt;
}

ScheduleTargetPanel *TSchedulerForm::currentTargetPanel() const
{
    return actionPopupOpen() ? Panel5 : DetailPanelStandard->Panel2;
}

void TSchedulerForm::ChangeActionButtonClick()
{
    if (!scdi)
        return;
    scdi->setToMainItem();
    scdi->doLayout();
    SelectItemPanelEN->hide();
    placeWindows();
    SelectItemPanel->show();
    SelectItemPanel->raise();
}

void TSchedulerForm::ActionItemSelect(SceneListItem *item)
{
    if (!item || !selectSli)
        return;
    // An action without a name takes that of the chosen item; a name already typed is kept.
    if (actionPopupOpen() && ActionNameEdit->text().isEmpty())
        ActionNameEdit->setText(item->name);
    // currentTarget has a value here because selectSli was tested above. When chooseTarget refuses
    // the item, the chooser goes back a list and stays open.
    if (!chooseTarget(*currentTarget(), item)) {
        scdi->goBackList();
        return;
    }
    updateActionPanel();
    // Also closes the chooser, which ends the selection.
    setChanged(true);
}

void TSchedulerForm::updateActionPanel()
{
    currentTargetPanel()->showTarget(currentTarget());
    if (!actionPopupOpen() && selectSli)
        DeleteButton->setEnabled(selectSli->nr != unsavedNr);
}

void TSchedulerForm::ActionChoiceChange(int index)
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t || index < 0)
        return;
    // The same list serves two ways of storing: componentID -10 keeps the entry's text, a positive
    // one its index, so the third entry gives ivalue 2.
    if (t->componentID == -10)
        t->commandval = currentTargetPanel()->choice->itemText(index);
    else if (t->componentID > 0)
        t->ivalue = index;
    else
        return;
    setChanged(true);
}

void TSchedulerForm::ActionTextChange(const QString &text)
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t || t->componentID != -10)
        return;
    t->commandval = text;
    setChanged(true);
}

void TSchedulerForm::ActionNumberChange(double value)
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t || t->componentID < 1)
        return;
    t->fvalue = value;
    setChanged(true);
}

void TSchedulerForm::ActionSliderChange(double value)
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t)
        return;
    if (t->componentID > 0) {
        // A part gets both forms, since the field that counts depends on its type: 21.6 gives
        // fvalue 21.6 and ivalue 22.
        t->fvalue = value;
        t->ivalue = int(std::lround(value));
    } else if (t->componentID == -10 && t->sceneItem && t->sceneItem->rtype == 2) {
        t->ivalue = int(std::lround(value));
        // The text is made from the rounded number, so 21.6 is stored as "22"; type 3 below keeps
        // the fraction.
        t->commandval = QString::number(t->ivalue);
    } else if (t->componentID == -10 && t->sceneItem && t->sceneItem->rtype == 3) {
        t->fvalue = value;
        t->commandval = FloatToStrDot(value);
    } else {
        return;
    }
    setChanged(true);
}

void TSchedulerForm::ActionSwitchChange(bool on)
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t || t->componentID <= 0)
        return;
    t->ivalue = on ? 1 : 0;
    setChanged(true);
}

void TSchedulerForm::ActionColourClick()
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t || !t->sceneItem)
        return;
    const QPointer<TSchedulerForm> self(this);
    if (t->sceneItem->rtype == 1) {
        ColorTempPopupBinding binding;
        binding.title = t->sceneItem->name;
        binding.onCTChange = [self](int which, int value) {
            // The popup may still be open after the action or schedule has changed or the form has
            // gone, so the target is looked up at each change and not captured.
            const std::optional<ScheduleTarget> target =
                self ? self->currentTarget() : std::nullopt;
            if (!target || target->componentID <= 0)
                return;
            (which == 1 ? target->ivalue : target->rvalue) = value;
            self->setChanged(true);
            self->updateActionPanel();
        };
        TColorTempPopupForm *popup = TColorTempPopupForm::open(binding);
        popup->setValue(1, t->ivalue);
        // Values up to 99 are not taken as a colour temperature and open the popup at 3500; 2700
        // is passed on as it is.
        popup->setValue(3, t->rvalue <= 99 ? 3500 : t->rvalue);
        return;
    }
    TColorWheelPopupForm::Opening opening;
    opening.colour = currentTargetPanel()->colour->color();
    opening.onColorPick = [self](ArgbColor colour) {
        const std::optional<ScheduleTarget> target = self ? self->currentTarget() : std::nullopt;
        if (!target || target->componentID < 1)
            return;
        // Splits the colour into its bytes: 0x00FF8040 gives 255, 128 and 64. The swatch below
        // gets it with full alpha, so it never looks transparent.
        target->rvalue = int(colour >> 16 & 0xFF);
        target->gvalue = int(colour >> 8 & 0xFF);
        target->bvalue = int(colour & 0xFF);
        self->currentTargetPanel()->colour->setColor(colour | 0xFF000000u);
        self->setChanged(true);
    };
    TColorWheelPopupForm::open(opening);
}

void TSchedulerForm::ChangeValueButtonClick()
{
    const std::optional<ScheduleTarget> t = currentTarget();
    if (!t || !t->sceneItem || t->sceneItem->rtype != 36)
        return;
    const bool slats = t->sceneItem->options & slatsOption;
    const QPointer<TSchedulerForm> self(this);
    JalzPopupBinding binding;
    binding.title = t->sceneItem->name;
    binding.onJalzChange = [self, slats](int which, int value) {
        const std::optional<ScheduleTarget> target = self ? self->currentTarget() : std::nullopt;
        // The type is tested again because another target may have been chosen since the popup
        // opened.
        if (!target || !target->sceneItem || target->sceneItem->rtype != 36)
            return;
        (which == 1 ? target->ivalue : target->rvalue) = value;
        self->currentTargetPanel()->showShutterValue(target->ivalue, target->rvalue, slats);
        self->setChanged(true);
    };
    TJalzPopupForm::open(binding, 1, slats ? 1 : 0, t->ivalue, t->rvalue);
}

// Actions

void TSchedulerForm::UpdateActionList()
{
    ActionsLB->clear();
    if (!selectSli)
        return;
    // Runs at each refresh of the list, so the marks follow added and removed actions.
    markContinuingActions(*selectSli);
    for (const auto &action : selectSli->actions)
        ActionsLB->addItem(new QListWidgetItem(colourIcon(action->color), action->name));
    // This extra row comes right after the actions, and ActionsLBItemClick recognises it by its
    // index: with two actions, row 2 adds one.
    if (selectSli->actions.size() < size_t(maxActions))
        ActionsLB->addItem(Translate(QStringLiteral("Add action")));
    for (int row = 0; row < ActionsLB->count(); ++row)
        ActionsLB->item(row)->setSizeHint({0, m_places.dayWeek.actionRowHeight});
}

void TSchedulerForm::ActionsLBItemClick(int row)
{
    if (!selectSli || row < 0)
        return;
    const int count = int(selectSli->actions.size());
    m_newAction.reset();
    if (row < count) {
        selectAction = selectSli->actions[size_t(row)].get();
        ActionEditDeleteButton->setText(Translate(QStringLiteral("Delete")));
    } else {
        // Kept outside the schedule until OK, so cancelling leaves the action list untouched.
        m_newAction = std::make_unique<SchedulerAction>();
        m_newAction->nr = newActionNumber(*selectSli);
        m_newAction->color = newActionColor(count);
        selectAction = m_newAction.get();
        ActionEditDeleteButton->setText(Translate(QStringLiteral("Cancel")));
    }
    closeChoosers();
    placeWindows();
    // The popup must be shown before updateActionPanel, because currentTarget and
    // currentTargetPanel pick the action only while it is open.
    ActionEditPopupPanel->show();
    ActionEditPopupPanel->raise();
    for (int n = 0; n < 6; ++n)
        colourButtons[size_t(n)]->setChecked(selectAction->color == QLatin1String(colourNames[n]));
    ActionNameEdit->setText(selectAction->name);
    updateActionPanel();
}

void TSchedulerForm::ColorClick(const QString &colour)
{
    if (!selectAction)
        return;
    for (int n = 0; n < 6; ++n)
        colourButtons[size_t(n)]->setChecked(colour == QLatin1String(colourNames[n]));
    // Goes straight into the action, so for a listed one the working copy changes before OK. Only
    // the name waits in its edit box until the popup closes.
    selectAction->color = colour;
    setChanged(true);
}

void TSchedulerForm::OKActionButtonClick()
{
    if (!selectAction || !selectSli ||
        (selectAction->componentID == 0 && selectAction->sceneID == 0))
        return; // no target chosen yet: the popup stays
    closeActionPopup();
    if (selectAction->name != ActionNameEdit->text()) {
        selectAction->name = ActionNameEdit->text();
        setChanged(true);
    }
    // appendAction takes over the new action and reports whether the schedule changed; for a
    // listed action m_newAction is null and this step is skipped.
    if (m_newAction && appendAction(*selectSli, std::move(m_newAction)))
        setChanged(true);
    m_newAction.reset();
    // Cleared whatever happened above, since a new action that was not taken in no longer exists.
    selectAction = nullptr;
    UpdateActionList();
    rebuildCalendar();
}

void TSchedulerForm::ActionEditDeleteButtonClick()
{
    closeActionPopup();
    if (selectAction && selectSli) {
        selectAction->name = ActionNameEdit->text();
        if (::removeAction(*selectSli, selectAction))
            setChanged(true);
    }
    // Drops an action that was still being added, which is how the button works as Cancel.
    m_newAction.reset();
    selectAction = nullptr;
    UpdateActionList();
    rebuildCalendar();
}
