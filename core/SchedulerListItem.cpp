/*
 * Builds the two description lines and the colour of a schedule entry from its fields, resolves
 * sun-relative switching times into clock times, and copies entries. The texts are put together
 * anew at each call, so they follow a changed field at once. The first line chains date, weekday
 * and time after the name; the second depends on componentID and takes names from the linked
 * sceneItem, so a scene, script, component or command has no action text until that pointer is
 * set. A componentID of -3 gives a fixed first line, an empty second one and black.
 */
#include "core/SchedulerListItem.h"

#include "core/Localisation.h"
#include "core/LocalisedNames.h"
#include "core/ProgramClock.h"
#include "core/SceneListItem.h"

#include <QLocale>

namespace {

constexpr int minutesPerDay = 24 * 60;

// hour * 100 + minute shifted by an offset, kept within the day.
int shiftedTime(int hourMinute, int offsetMinutes)
{
    // The sum is made in minutes because hour * 100 + minute cannot be added to across an hour:
    // 610 with -15 is 370 - 15 = 355 minutes, which comes back as 555.
    int total = (hourMinute / 100) * 60 + hourMinute % 100 + offsetMinutes;
    // A remainder keeps the sign of a negative number, so a day is added and the remainder taken
    // again: 10 (0:10) with -30 is -20, then 1420, which comes back as 2340.
    total = ((total % minutesPerDay) + minutesPerDay) % minutesPerDay;
    return (total / 60) * 100 + total % 60;
}

// The leading space lets the result follow a word directly.
QString quotedName(const SceneListItem &item)
{
    return QStringLiteral(" '") + item.name + QLatin1Char('\'');
}

} // namespace

quint32 getActionColor(const QString &color, int shade)
{
    struct Shades
    {
        const char *name;
        quint32 fill;
        quint32 tint;
    };
    static constexpr Shades shades[] = {
        {"red", 0xFFFC0D1B, 0xFFF9616A},    {"blue", 0xFF36ADF5, 0xFF7BC7F5},
        {"yellow", 0xFFFCCA43, 0xFFF9DA83}, {"green", 0xFF6CDA4B, 0xFF9DE488},
        {"orange", 0xFFFA9339, 0xFFF8B67D}, {"purple", 0xFFC676DC, 0xFFD6A6E4},
    };
    // Starting at the first row makes red the fallback. The comparison is case-sensitive, so
    // "Blue" also ends up red.
    const Shades *found = &shades[0];
    for (const Shades &entry : shades) {
        if (color == QLatin1String(entry.name))
            found = &entry;
    }
    return shade == 2 ? found->tint : found->fill;
}

// A time with neither sun flag keeps its hour and min; with both set, sunset wins. The result is
// worked out from the sun time and diffmin, not from the old hour and min, so repeated calls do
// not add the offset twice. Sunrise 600 with diffmin -30 gives 530, so hour 5 and min 30.
void SchedulerTime::updateTime(int sunriseTime, int sunsetTime)
{
    if (!sunrise && !sunset)
        return;
    const int time = shiftedTime(sunset ? sunsetTime : sunriseTime, diffmin);
    hour = time / 100;
    min = time % 100;
}

QString SchedulerListItem::getDescString(int line) const
{
    if (line == 1)
        return whenText();
    if (line == 2)
        return actionText();
    return {};
}

QString SchedulerListItem::whenText() const
{
    if (componentID == -3)
        return Translate(QStringLiteral("Change action"));
    const QString head = name + QStringLiteral(" - ");
    // Day and week schedulers end after their kind; the entry's own date and time fields are not
    // shown for them.
    if (stype == 1)
        return head + Translate(QStringLiteral("Day scheduler"));
    if (stype == 2)
        return head + Translate(QStringLiteral("Week scheduler"));
    return head + dateText() + weekdayText() + timeText();
}

QString SchedulerListItem::dateText() const
{
    // A year gone by no longer restricts the entry; it is shown as any year.
    const int shownYear = year < programClock().now().date().year() ? 0 : year;
    QString text;
    if (shownYear > 0)
        text += QString::number(shownYear) + QLatin1Char('-');
    // A "*" holds the place of an open month or day only where a part before it is shown: a coming
    // year with month 0 and day 5 reads year-*-5, while day 5 alone reads just 5.
    if (month != 0)
        text += ShortMonthName(month) + QLatin1Char('-');
    else if (shownYear > 0)
        text += QStringLiteral("*-");
    if (day != 0)
        text += QString::number(day) + QLatin1Char(' ');
    else if (month != 0 && shownYear != 0)
        text += QStringLiteral("* ");
    return text;
}

QString SchedulerListItem::weekdayText() const
{
    if (wday == 0 || wday == 127)
        return {};
    QString text = QStringLiteral("(");
    for (int day = 2; day <= 7; ++day) { // Monday to Saturday, then Sunday
        // Day numbers start at 1 for Sunday, so day n has bit n - 1: Monday is day 2 with value 2.
        // A wday of 65 (64 + 1) lists Saturday, then Sunday.
        if (wday & (1 << (day - 1)))
            text += ShortDayName(day) + QLatin1Char(' ');
    }
    if (wday & 1)
        text += ShortDayName(1) + QLatin1Char(' ');
    return text + QStringLiteral(") ");
}

QString SchedulerListItem::timeText() const
{
    // The hours 253 and 254 count as sun times only with sunenabled set. The minute is then passed
    // on still encoded, not as a minute of the hour.
    if (sunenabled && hour == 253)
        return Translate(QStringLiteral("Sunrise")) + TimeOffsetText(minute);
    if (sunenabled && hour == 254)
        return Translate(QStringLiteral("Sunset")) + TimeOffsetText(minute);
    // The hour is not padded but the minute is: 7 and 5 give "7:05", and -1 with 30 gives "*:30".
    QString text = hour < 0 ? QStringLiteral("*:") : QString::number(hour) + QLatin1Char(':');
    if (minute >= 0 && minute <= 9)
        text += QLatin1Char('0');
    return text + (minute < 0 ? QStringLiteral("*") : QString::number(minute));
}

QString SchedulerListItem::actionText() const
{
    if (stype == 1 || stype == 2 || componentID == -3)
        return {};
    const bool sceneOrScript = componentID == -1 || (componentID >= -8 && componentID <= -5);
    // A scene or script whose item has not been linked gives an empty text; its number is not
    // shown instead.
    if (sceneID > 0 && sceneOrScript)
        return sceneItem ? ComponentTypeName(componentID) + quotedName(*sceneItem) : QString();
    if (componentID > 0)
        return componentActionText();
    if (componentID == -2)
        return Translate(QStringLiteral("Send time/date"));
    if (componentID == -10 && sceneItem) {
        QString text =
            sceneItem->parent ? sceneItem->parent->name + QStringLiteral(" - ") : QString();
        text += sceneItem->name;
        if (!commandval.isEmpty())
            text += QStringLiteral(" (") + commandval + QLatin1Char(')');
        return text;
    }
    return {};
}

QString SchedulerListItem::componentActionText() const
{
    if (!sceneItem)
        return {};
    const QString to = QLatin1Char(' ') + Translate(QStringLiteral("to")) + QLatin1Char(' ');
    // The device type decides how the value is read: ivalue as on or off, percentage or mode,
    // fvalue as a temperature. Other types show their name without a value.
    switch (sceneItem->rtype) {
    case 0:
        return Translate(QStringLiteral("Set switch")) + quotedName(*sceneItem) + QLatin1Char(' ') +
               Translate(ivalue > 0 ? QStringLiteral("on") : QStringLiteral("off"));
    case 1:
        return Translate(QStringLiteral("Set dimmer")) + to + QString::number(ivalue) +
               QLatin1Char('%');
    case 31:
        // Modes outside 1 to 4 are shown under the name of mode 0.
        return Translate(QStringLiteral("Set HVAC mode")) + quotedName(*sceneItem) + to +
               HvacModeName(ivalue >= 1 && ivalue <= 4 ? ivalue : 0);
    case 32:
        return Translate(QStringLiteral("Set temperature")) + quotedName(*sceneItem) + to +
               QLocale().toString(fvalue, 'f', 1) + QStringLiteral(" ºC");
    default:
        return QLatin1Char('\'') + sceneItem->name + QLatin1Char('\'');
    }
}

quint32 SchedulerListItem::getDescColor() const
{
    constexpr quint32 black = 0xFF000000;
    constexpr quint32 darkRed = 0xFF8B0000;
    constexpr quint32 darkGreen = 0xFF004400;
    constexpr quint32 darkGrey = 0xFFA9A9A9;
    constexpr quint32 darkBlue = 0xFF00008B;
    if (componentID == -3)
        return black;
    // With no enabling component the colour follows the enabled state. With one, the entry is dark
    // blue whether enabled is 0 or 1, and only state 3 still greys it.
    if (enabledComponent == -1) {
        switch (enabled) {
        case 0:
            return darkRed;
        case 1:
            return darkGreen;
        case 3:
            return darkGrey;
        default:
            return black;
        }
    }
    return enabled == 3 ? darkGrey : darkBlue;
}

void SchedulerListItem::CopyFrom(const SchedulerListItem &source)
{
    if (&source == this)
        return; // the times and actions would be freed before they were copied
    // The fields are listed by hand, so a field added to the class is copied only if it is added
    // here too. Both scene item pointers are shared with the source, as neither entry owns them.
    sceneItem = source.sceneItem;
    sceneItemEnable = source.sceneItemEnable;
    nr = source.nr;
    name = source.name;
    ivalue = source.ivalue;
    rvalue = source.rvalue;
    gvalue = source.gvalue;
    bvalue = source.bvalue;
    fvalue = source.fvalue;
    command = source.command;
    commandval = source.commandval;
    enabled = source.enabled;
    enabledComponent = source.enabledComponent;
    enabledOptions = source.enabledOptions;
    sceneID = source.sceneID;
    componentID = source.componentID;
    year = source.year;
    month = source.month;
    day = source.day;
    wday = source.wday;
    hour = source.hour;
    minute = source.minute;
    sunenabled = source.sunenabled;
    candelete = source.candelete;
    stype = source.stype;
    fromdd = source.fromdd;
    todd = source.todd;
    sunsettime = source.sunsettime;
    sunrisetime = source.sunrisetime;
    weeknday = source.weeknday;
    changed = false;
    parent = nullptr;

    // Clearing frees the old times, and the old actions below; pointers a caller took from either
    // list are invalid afterwards.
    times.clear();
    for (const auto &time : source.times)
        times.push_back(std::make_unique<SchedulerTime>(*time));
    actions.clear();
    for (const auto &action : source.actions)
        actions.push_back(std::make_unique<SchedulerAction>(*action));
}
