#include "model/ValueShapes.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"

#include <QDateTime>
#include <cmath>
#include <optional>

namespace {

// Weather and energy-manager nodes are asked at most this often; F1 keeps the last time.
constexpr qint64 slowRefreshSeconds = 1800;

std::optional<double> toNumber(const QString &text)
{
    try {
        return StrToFloatAnySep(text);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

// Whether the slow refresh is due; moves the node's last request to now when it is.
bool slowRefreshDue(TorvixPageComponent &node)
{
    const QDateTime now = programClock().now();
    const QDateTime &last = node.lastSlowRequest;
    if (last.isValid() && qAbs(last.secsTo(now)) <= slowRefreshSeconds)
        return false;
    node.lastSlowRequest = now;
    return true;
}

qint32 wholeNumber(double number)
{
    return qint32(std::clamp(std::floor(number), -2147483648.0, 2147483647.0));
}

void askStatus(TorvixPageComponent &node, IKanzo &kanzo)
{
    kanzo.getValueForGroup(node.statusgroup, valueReplyTo(&node), 0);
}

// Asks the status key an option of the node names, when the option is set.
void askOption(TorvixPageComponent &node, IKanzo &kanzo, const QString &option, int tag)
{
    bool present = false;
    const QString key = GetOptionValue(node.extra, option, &present);
    if (present)
        kanzo.getValueForGroup(key, valueReplyTo(&node), tag);
}

void takeWholeNumber(TorvixPageComponent &node, const QString &value, int)
{
    if (const std::optional<double> number = toNumber(value))
        node.setCurrentIValue(wholeNumber(*number));
}

void takeLevel(TorvixPageComponent &node, const QString &value, int)
{
    if (const std::optional<double> number = toNumber(value)) {
        node.setCurrentIValue(wholeNumber(*number));
        node.setCurrentFValue(*number);
    }
}

void takeNumber(TorvixPageComponent &node, const QString &value, int)
{
    if (const std::optional<double> number = toNumber(value))
        node.setCurrentFValue(*number);
}

void takeSetPoint(TorvixPageComponent &node, const QString &value, int tag)
{
    const std::optional<double> number = toNumber(value);
    if (!number)
        return;
    if (tag == 0)
        node.setCurrentFValue(*number);
    else if (tag == 1)
        node.setCurrentFValue2(*number);
}

void askSetPoint(TorvixPageComponent &node, IKanzo &kanzo)
{
    askStatus(node, kanzo);
    askOption(node, kanzo, QStringLiteral("ct"), 1);
}

void takeChannel(TorvixPageComponent &node, const QString &value, int tag)
{
    if (tag < 0 || tag > 2)
        return;
    // A value that is not a whole number leaves the slot as it was.
    const qint32 current = tag == 0   ? node.currentIValue()
                           : tag == 1 ? node.currentIValue2()
                                      : node.currentIValue3();
    const qint32 level = StrToIntSafe(value, current);
    if (level == current)
        return;
    if (tag == 0)
        node.setCurrentIValue(level);
    else if (tag == 1)
        node.setCurrentIValue2(level);
    else
        node.setCurrentIValue3(level);
}

void askChannels(TorvixPageComponent &node, IKanzo &kanzo)
{
    const char *channels[] = {"Rst", "Bst", "Gst"};
    for (int tag = 0; tag < 3; ++tag)
        askOption(node, kanzo, QLatin1String(channels[tag]), tag);
}

void takeClock(TorvixPageComponent &node, const QString &value, int)
{
    // A clock's seconds go past 2038: they keep all 64 bits.
    if (!toNumber(value))
        return;
    bool whole = false;
    const qint64 secs = value.trimmed().toLongLong(&whole);
    if (whole)
        node.setCurrentI64Value(secs);
}

void takeText(TorvixPageComponent &node, const QString &value, int)
{
    node.setCurrentSValue(value);
}

void askForecast(TorvixPageComponent &node, IKanzo &kanzo)
{
    if (slowRefreshDue(node))
        askStatus(node, kanzo);
}

void askCharger(TorvixPageComponent &node, IKanzo &kanzo)
{
    const QString station = chargerStatusKey(node.statusgroup);
    if (!station.isEmpty())
        kanzo.getValueForGroup(station, valueReplyTo(&node), 0);
}

void askEnergy(TorvixPageComponent &node, IKanzo &kanzo)
{
    const quint64 id = statusGroupId(node);
    // An element's data is asked for only over a live connection to a gateway (a demo has
    // no energy manager): a request that cannot go out would hold the next one back for
    // half an hour.
    const bool reachable = kanzo.isConnected() && kanzo.demoNumber() == 0;
    if ((id == 0 || reachable) && slowRefreshDue(node)) {
        if (id != 0)
            kanzo.getSEMjson(valueReplyTo(&node), id);
        else
            kanzo.getValueForGroup(allEnergyElementsKey(), valueReplyTo(&node), 0);
    }
}

void askThermostat(TorvixPageComponent &node, IKanzo &kanzo)
{
    if (!node.value.isEmpty())
        kanzo.getValueForGroup(QStringLiteral("rtc") + node.value, valueReplyTo(&node), 0);
}

} // namespace

const ValueShape wholeNumberValues{&takeWholeNumber, &askStatus};
const ValueShape levelValues{&takeLevel, &askStatus};
const ValueShape numberValues{&takeNumber, &askStatus};
const ValueShape setPointValues{&takeSetPoint, &askSetPoint};
const ValueShape threeChannelValues{&takeChannel, &askChannels};
const ValueShape clockValues{&takeClock, &askStatus};
const ValueShape textValues{&takeText, &askStatus};
const ValueShape forecastValues{&takeText, &askForecast};
const ValueShape chargerValues{&takeText, &askCharger};
const ValueShape energyValues{&takeText, &askEnergy, true};
const ValueShape thermostatValues{nullptr, &askThermostat};
