// Scenes of the day and week part of the schedule editor: a week schedule and a day
// schedule in their calendars (fixed, sunrise and sunset times, several actions, bands of
// continuing actions, times sharing an hour) and the time popup over each. The editor's
// action list and enabling panel are stood in for by plain controls of the same size.

#include "ShotContext.h"

#include "core/Localisation.h"
#include "core/SchedulerListItem.h"
#include "shell/ScheduleDayWeekPanel.h"
#include "shell/TMainForm.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>

namespace {

// One action of a sample schedule, copied into a SchedulerAction by schedule(). It has no number
// of its own: its place in the list, counted from 1, is what Time::action refers to.
struct Action
{
    const char *name;
    // Also part of a picture name: Host turns "green" into "colorgreenS", so a new colour needs a
    // picture of that name.
    const char *color;
    bool continues;
};

// One switching time, filled by position in the scenes' lists, so the order of the fields matters.
// {1, 0, 0, 1, false, true, -30} reads as day 1, action 1, sunset with an offset of -30; a fixed
// time stops after the action.
struct Time
{
    // 1 to 7 in the week schedule, 0 throughout the day schedule.
    int wday;
    int hour;
    int min;
    // The action's number, not its index: 2 means the second action. Nothing here checks that it
    // exists.
    int action;
    bool sunrise = false;
    bool sunset = false;
    int diffmin = 0;
};

// Builds the item that the panel shows; kind is 2 for a week and 1 for a day. Actions and times
// are both numbered from 1 in list order, and the times are not sorted, so an index into
// item->times matches the scene's list. The caller owns the result.
std::unique_ptr<SchedulerListItem> schedule(int kind, const std::vector<Action> &actions,
                                            const std::vector<Time> &times)
{
    auto item = std::make_unique<SchedulerListItem>();
    item->stype = kind;
    item->name = QStringLiteral("Living room");
    for (const Action &a : actions) {
        auto action = std::make_unique<SchedulerAction>();
        action->nr = int(item->actions.size()) + 1;
        action->aid = action->nr;
        action->name = QString::fromUtf8(a.name);
        action->color = QString::fromLatin1(a.color);
        action->continues = a.continues;
        item->actions.push_back(std::move(action));
    }
    int sdid = 0;
    for (const Time &t : times) {
        auto time = std::make_unique<SchedulerTime>();
        time->sdid = ++sdid;
        time->wday = t.wday;
        time->hour = t.hour;
        time->min = t.min;
        time->action = t.action;
        time->sunrise = t.sunrise;
        time->sunset = t.sunset;
        time->diffmin = t.diffmin;
        item->times.push_back(std::move(time));
    }
    return item;
}

// The editor's page around the panel, with stand-ins of its action list and enabling panel.
class Host : public QWidget
{
public:
    Host(QWidget *window, const SchedulerListItem &shown)
        : QWidget(window)
    {
        // A plain QWidget subclass paints a style sheet background only with this attribute; the
        // enabling panel below needs it too.
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(QStringLiteral("host"));
        const bool one = getDesign() == 1;
        // HexArgb keeps the alpha value: 0xff3a3a3a becomes "#ff3a3a3a".
        const auto css = [](QRgb argb) { return QColor::fromRgba(argb).name(QColor::HexArgb); };
        setStyleSheet(QStringLiteral("#host { background: %1; }"
                                     "QListWidget, #enabling { background: %2; color: %3;"
                                     " border-radius: 6px; }"
                                     "QLabel { color: %3; }")
                          .arg(css(one ? getThemePageBGColor() : 0xff3a3a3a),
                               css(one ? getCellBGColor() : 0xff2b2b2b),
                               css(one ? getTextColor() : 0xffffffff)));
        resize(549, 401);
        panel = new ScheduleDayWeekPanel(this);
        panel->move(10, 10);

        auto *actions = new QListWidget;
        actions->resize(257, 129);
        actions->setIconSize({20, 20});
        for (const auto &action : shown.actions) {
            actions->addItem(new QListWidgetItem(
                QIcon(QPixmap::fromImage(TLocalImages::getResourceImage(
                    QStringLiteral("color") + action->color + QStringLiteral("S")))),
                action->name));
        }
        auto *enabling = new QWidget;
        enabling->setObjectName(QStringLiteral("enabling"));
        enabling->setAttribute(Qt::WA_StyledBackground);
        enabling->resize(248, 129);
        auto *mode = new QComboBox(enabling);
        mode->addItem(Translate(QStringLiteral("Enabled")));
        mode->setGeometry(8, 8, 232, 24);
        panel->hostControls(enabling, actions);
    }

    // A child of the host, deleted with it; public so that the scenes can call its handlers.
    ScheduleDayWeekPanel *panel;
};

// Shows the schedule over the program's form. The host belongs to the form, but the scene deletes
// it after its pictures. The panel gets the bare address of shown, so the item has to outlive the
// host.
Host &showHost(ShotContext &ctx, SchedulerListItem &shown)
{
    auto *host = new Host(&ctx.form(), shown);
    // Centred across the form; in one narrower than the host x is negative, so at 400 wide it is
    // (400 - 549) / 2 = -74 and both sides are cut off.
    host->move((ctx.form().width() - host->width()) / 2, 40);
    host->panel->setSchedule(&shown, 712, 1824);
    host->panel->setKind(shown.stype);
    host->show();
    host->raise();
    ctx.settle(400);
    return *host;
}

} // namespace

ORVIX_SHOT_SCENE("calendar", "the day and week calendars of the schedule editor with sunrise, "
                             "sunset and fixed times of several actions, and the time popup")
{
    ctx.startDemo(1);
    ctx.settle(400);

    // Day 2 has two sunset times 15 apart with different actions, and day 3 one after sunrise;
    // their hour and minute stay 0.
    auto week = schedule(2,
                         {{"Lights on", "green", true},
                          {"Lights off", "red", true},
                          {"Blinds down", "blue", false},
                          {"Heating eco", "orange", false}},
                         {{1, 6, 30, 1},
                          {1, 8, 0, 2},
                          {1, 0, 0, 1, false, true, -30},
                          {1, 22, 30, 2},
                          {2, 6, 30, 1},
                          {2, 0, 0, 3, false, true, 0},
                          {2, 0, 0, 4, false, true, 15},
                          {3, 0, 0, 3, true, false, 30},
                          {4, 6, 30, 1},
                          {5, 23, 0, 2},
                          {6, 9, 0, 1},
                          {7, 12, 15, 4}});
    Host &weekHost = showHost(ctx, *week);
    ctx.saveWidget(weekHost, QStringLiteral("calendar-week"));
    // Index 3 is the fourth entry, day 1 at 22:30, "Lights off"; an entry inserted before it
    // changes the picture. The click comes first because PopupChangeItemClick takes no time. The
    // menu is hidden by hand, as its handler is called directly.
    weekHost.panel->TimeItemClick(week->times[3].get());
    weekHost.panel->TimeItemPopup->hide();
    weekHost.panel->PopupChangeItemClick();
    ctx.settle(300);
    ctx.saveWidget(weekHost, QStringLiteral("calendar-week-popup"));
    // Takes the week off the form before the day's host is shown, while the schedule still exists.
    delete &weekHost;

    // The two equal 6:00 entries are intended: they share an hour and differ only in their sdid, 4
    // and 5.
    auto day = schedule(1,
                        {{"Path lights on", "yellow", true},
                         {"Path lights off", "purple", true},
                         {"Sprinklers", "blue", false}},
                        {{0, 0, 0, 1, false, true, -15},
                         {0, 23, 0, 2},
                         {0, 0, 0, 2, true, false, 30},
                         {0, 6, 0, 3},
                         {0, 6, 0, 3},
                         {0, 19, 45, 3}});
    Host &dayHost = showHost(ctx, *day);
    ctx.saveWidget(dayHost, QStringLiteral("calendar-day"));
    dayHost.panel->TimeClick(14);
    dayHost.panel->TimeItemPopup->hide();
    dayHost.panel->PopupAddItemClick();
    ctx.settle(300);
    ctx.saveWidget(dayHost, QStringLiteral("calendar-day-popup"));
    delete &dayHost;
}
