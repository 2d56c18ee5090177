/*
 * Reads an element's JSON over its previous state and derives what to show and which command an
 * action makes. Both readers end in the object overload, which starts from a copy of before, so a
 * message with only some keys leaves the other fields as they were. The remaining functions keep
 * no state of their own; where both flags are set, active outranks enabled.
 */
#include "views/SEMElementState.h"

#include "core/Localisation.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

void readBool(const QJsonObject &object, const char *key, bool &field)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isBool())
        field = value.toBool();
}

// Whole numbers only; another number or type keeps the field.
void readInt(const QJsonObject &object, const char *key, int &field)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return;
    const double number = value.toDouble();
    // 2130 is taken, 21.5 is not; the limit lies below the largest int.
    if (number == double(qint64(number)) && qAbs(number) <= 1e9)
        field = int(number);
}

// hhmm holds hours times 100 plus minutes: 705 gives "07:05". Callers rule out negative values
// first.
SEMStateText timeText(const char *english, int hhmm)
{
    // The translated text ends with a blank; one more stands before the time.
    return {Translate(QLatin1String(english)) + QLatin1Char(' '),
            QStringLiteral("%1:%2")
                .arg(hhmm / 100, 2, 10, QLatin1Char('0'))
                .arg(hhmm % 100, 2, 10, QLatin1Char('0'))};
}

} // namespace

std::optional<SEMElementState> readSEMElement(const QString &json, const SEMElementState &before)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Text that does not parse and a top-level array both end here, so the caller can tell them
    // from a message that changes nothing.
    if (!doc.isObject())
        return std::nullopt;
    return readSEMElement(doc.object(), before);
}

std::optional<SEMElementState> readSEMElement(const QJsonObject &object,
                                              const SEMElementState &before)
{
    SEMElementState state = before;
    if (const QJsonValue name = object.value(QLatin1String("name")); name.isString())
        state.name = name.toString();
    // Read into a copy first: a number without a picture, such as 11, must not replace the subtype
    // already known.
    int subtype = state.subtype;
    readInt(object, "subtype", subtype);
    if (!semTypePicture(subtype).isEmpty())
        state.subtype = subtype;
    readBool(object, "active", state.active);
    readBool(object, "enabled", state.enabled);
    readBool(object, "allow_enable", state.allowEnable);
    readBool(object, "prio", state.prio);
    readBool(object, "allow_prio", state.allowPrio);
    readInt(object, "finish_ot", state.finishAt);
    readInt(object, "scheduled_ot", state.scheduledAt);
    return state;
}

bool isSEMElementKey(const QString &key, quint64 id)
{
    // For id 17 both "17" and "cid17" match, but "017" does not.
    const QString decimal = QString::number(id);
    return key == decimal || key == QLatin1String("cid") + decimal;
}

QString semTypePicture(int subtype)
{
    // The subtype is the index, so the order is fixed: 3 is the dishwasher, and 1 and 2 share a
    // picture.
    static const char *const pictures[] = {
        "sem_icon_otheruser", "sem_icon_ocpp",  "sem_icon_ocpp",   "sem_icon_dishwasher",
        "sem_icon_washer",    "sem_icon_dryer", "sem_icon_boiler", "sem_icon_heater",
        "sem_icon_cooler",    "sem_icon_pump",  "sem_icon_vacuum"};
    if (subtype < 0 || subtype >= int(std::size(pictures)))
        return {};
    return QLatin1String(pictures[subtype]);
}

QString semStatePicture(const SEMElementState &state)
{
    if (state.active)
        return QStringLiteral("sem_icon_active");
    if (state.enabled)
        return QStringLiteral("sem_icon_scheduled");
    return {};
}

SEMStateText semStateText(const SEMElementState &state)
{
    // A negative finishAt means no known end, so the text stands without a time.
    if (state.active)
        return state.finishAt < 0 ? SEMStateText{Translate(QStringLiteral("Active")), {}}
                                  : timeText("Turn off at ", state.finishAt);
    if (state.enabled && state.scheduledAt >= 0)
        return timeText("Scheduled for ", state.scheduledAt);
    return {};
}

SEMPrioButton semPrioButton(const SEMElementState &state)
{
    // A prio already set is enough without allowPrio, so that it can still be switched off.
    if (state.active || !state.enabled || !(state.prio || state.allowPrio))
        return {};
    return {true, state.prio};
}

std::optional<SEMAction> semTapAction(const SEMElementState &state)
{
    // An active element does not react to a tap; otherwise the tap flips enabled.
    if (state.active || !state.allowEnable)
        return std::nullopt;
    return state.enabled ? SEMAction::Disable : SEMAction::Enable;
}

SEMAction semButtonAction(bool selected)
{
    return selected ? SEMAction::PrioOff : SEMAction::PrioOn;
}

QString semCommand(quint64 id, SEMAction action)
{
    const bool on = action == SEMAction::Enable || action == SEMAction::PrioOn;
    const bool prio = action == SEMAction::PrioOff || action == SEMAction::PrioOn;
    // Id 17 with PrioOff gives {"id":17,"prio":false}. The id is made a string first because this
    // form of arg() takes strings only.
    return QStringLiteral("{\"id\":%1,\"%2\":%3}")
        .arg(QString::number(id), prio ? QStringLiteral("prio") : QStringLiteral("enable"),
             on ? QStringLiteral("true") : QStringLiteral("false"));
}
