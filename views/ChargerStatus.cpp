/*
 * Turns a charging point's published status into what its row shows and does. A value is decoded
 * over the previous status, and the resulting number then selects the picture, the tap action and
 * the extra button. An action finally becomes the name of the group to write to. The functions
 * share no state, so the caller keeps the last status and passes it in again.
 */
#include "views/ChargerStatus.h"

#include "core/OptionStrings.h"
#include "core/TextRoutines.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

ChargerOptions readChargerOptions(const QString &optionText)
{
    // A missing option or any text other than "1", such as "true", counts as off.
    const auto on = [&](const char *key) {
        return GetOptionValue(optionText, QLatin1String(key)) == QLatin1String("1");
    };
    // The values fill ChargerOptions by position, so their order must follow its fields: showfast,
    // fastsetup, showunplug.
    return {on("fastcharge"), on("fastsetup"), on("unplug")};
}

std::optional<ChargerStatus> readChargerStatus(const QString &value, const ChargerStatus &before)
{
    const QJsonDocument doc = QJsonDocument::fromJson(Base64Utf8Text(value).toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    ChargerStatus status = before;
    const QJsonValue code = object.value(QLatin1String("status"));
    // Only whole numbers below 1e9 in size are taken, which keeps the conversion within int. 2.0
    // is read as 2, while 2.5 leaves the earlier status in place.
    if (code.isDouble() && std::abs(code.toDouble()) < 1e9 &&
        code.toDouble() == std::trunc(code.toDouble()))
        status.status = code.toInt();
    const QJsonValue current = object.value(QLatin1String("currentCurrent"));
    if (current.isDouble() && std::isfinite(current.toDouble()))
        status.current = current.toDouble();
    const QJsonValue fast = object.value(QLatin1String("fast"));
    if (fast.isBool())
        status.fast = fast.toBool();
    return status;
}

QString chargerActionGroup(int charger, ChargerAction action)
{
    if (charger <= 0)
        return {};
    // Indexed by the value of ChargerAction, so both orders must change together. Charger 3 with
    // Start (1) gives "ocpp-3-1", with Stop (0) "ocpp-3-2".
    static const char *const suffixes[] = {"-2", "-1", "-4", "-3", "-5"};
    return QStringLiteral("ocpp-") + QString::number(charger) +
           QLatin1String(suffixes[int(action)]);
}

QString chargerPicture(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("ocpp04");
    case 1:
    case 5:
        return QStringLiteral("ocpp01");
    case 2:
        return QStringLiteral("ocpp07");
    case 3:
    case 4:
        return QStringLiteral("ocpp06");
    case 6:
    case 7:
        return QStringLiteral("ocpp02");
    // Takes 8 and also any number outside the known range, since the reader does not limit the
    // status to 0 to 8.
    default:
        return QStringLiteral("ocpp03");
    }
}

bool chargerIsCharging(int status)
{
    return status == 2;
}

std::optional<ChargerAction> chargerTapAction(int status)
{
    // Stop is offered from Preparing through both suspended states, not just while charging.
    // Reserved, Unavailable, Faulted and unknown numbers give no action.
    if (status >= 1 && status <= 4)
        return ChargerAction::Stop;
    if (status == 0 || status == 5)
        return ChargerAction::Start;
    return std::nullopt;
}

QString chargerTapQuestion(ChargerAction action)
{
    return action == ChargerAction::Stop ? QStringLiteral("Stop charging?")
                                         : QStringLiteral("Start charging?");
}

ChargerButton chargerButton(const ChargerStatus &status, const ChargerOptions &options)
{
    // The fast button needs both of its options; one alone shows nothing. Unplug appears only in
    // status 5, so the two buttons never compete for the place.
    if (status.status >= 1 && status.status <= 4)
        return options.fastsetup && options.showfast ? ChargerButton::Fast : ChargerButton::None;
    if (status.status == 5)
        return options.showunplug ? ChargerButton::Unplug : ChargerButton::None;
    return ChargerButton::None;
}

bool chargerButtonSelected(const ChargerStatus &status, ChargerButton button)
{
    return button == ChargerButton::Fast && status.fast;
}

std::optional<ChargerAction> chargerButtonAction(ChargerButton button, bool fast)
{
    switch (button) {
    case ChargerButton::Unplug:
        return ChargerAction::Unplug;
    case ChargerButton::Fast:
        // The click toggles: the action is the opposite of the state passed in.
        return fast ? ChargerAction::FastOff : ChargerAction::FastOn;
    case ChargerButton::None:
        break;
    }
    return std::nullopt;
}

QString chargerCurrentText(double ampere)
{
    // Rounding comes first and halves go away from zero, so 15.5 gives "16 A" and 15.4 gives "15
    // A".
    return QString::number(std::round(ampere), 'f', 0) + QStringLiteral(" A");
}
