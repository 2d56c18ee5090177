/*
 * Derives from a node's fields and options which values its floor-plan icon asks for on a refresh,
 * and which pushed keys it acts on. Where a read and a key list name the same value, their roles
 * must agree: the key has the read's role or anyRole. The status functions tell values apart by
 * these keys and roles, so a change to one side needs the same change on the other.
 */
#include "cells/PhotoIconReads.h"

#include "core/NumberRoutines.h"
#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "widgets/PhotoIconValues.h"

namespace {

// An icon row shows a handful of states; a larger count in its options is a damaged value.
constexpr int iconRowLimit = 100;

// A key option that names something: neither empty nor "0".
bool namesKey(const QString &key)
{
    return !key.isEmpty() && key != QLatin1String("0");
}

QString option(const TorvixPageComponent &node, const char *key)
{
    return ExtraValue(node.extra, QLatin1String(key));
}

} // namespace

int photoIconRowCount(const TorvixPageComponent &node)
{
    // The limit bounds the loops that run over the states: 5000 gives 100, -3 gives 0.
    return std::clamp(StrToIntSafe(ExtraValue(node.extra, QStringLiteral("nroficons")), 0), 0,
                      iconRowLimit);
}

QList<PhotoRead> statusRead(const TorvixPageComponent &node)
{
    return {{node.statusgroup, 0}};
}

QList<PhotoRead> playerReads(const TorvixPageComponent &node)
{
    const QString udn = node.getExtraValue(QStringLiteral("udn"), true);
    if (udn.isEmpty())
        return {};
    return {{QStringLiteral("sonosext-") + udn, 0}};
}

QList<PhotoRead> energyReads(const TorvixPageComponent &node)
{
    if (statusGroupId(node) != 0)
        return {};
    return {{allEnergyElementsKey(), 0}};
}

QList<PhotoRead> chargerReads(const TorvixPageComponent &node)
{
    const QString key = chargerStatusKey(node.statusgroup);
    if (key.isEmpty())
        return {};
    return {{key, 0}};
}

QList<PhotoRead> controlReads(const TorvixPageComponent &node)
{
    QList<PhotoRead> reads{{node.statusgroup, 0}};
    // Without a usable "ct" only the set point is read, still in role 0.
    if (namesKey(option(node, "ct")))
        reads.append({option(node, "ct"), 1});
    return reads;
}

QList<PhotoRead> colourReads(const TorvixPageComponent &node)
{
    const char *channels[] = {"RSt", "GSt", "BSt"};
    QList<PhotoRead> reads;
    for (int role = 0; role < 3; ++role) {
        // The role is the channel's place in the array, not in the result: with only "GSt" and
        // "BSt" set, the two reads have roles 1 and 2.
        if (namesKey(option(node, channels[role])))
            reads.append({option(node, channels[role]), role});
    }
    return reads;
}

QList<PhotoRead> thermostatReads(const TorvixPageComponent &node)
{
    // Without a value the key would be the bare "rtc", the same for every such node.
    if (node.value.isEmpty())
        return {};
    return {{QStringLiteral("rtc") + node.value, 0}};
}

QList<PhotoRead> iconRowReads(const TorvixPageComponent &node)
{
    QList<PhotoRead> reads;
    const int icons = photoIconRowCount(node);
    for (int i = 0; i < icons; ++i) {
        const QStringList stat =
            ExtraValue(node.extra, QStringLiteral("icon%1stat").arg(i)).split(QLatin1Char('-'));
        // The option is a status rule such as "78-eq-1-i", whose first part is the key. It counts
        // only with all four parts. Two states with the same key give two reads, one for each
        // role.
        if (stat.size() > 3 && !stat.first().isEmpty())
            reads.append({stat.first(), i});
    }
    return reads;
}

QList<PhotoStatusKey> statusKey(const TorvixPageComponent &node)
{
    return {{node.statusgroup, 0}};
}

QList<PhotoStatusKey> chargerKeys(const TorvixPageComponent &node)
{
    const QString station = chargerStatusKey(node.statusgroup);
    if (station.isEmpty())
        return {};
    return {{station, PhotoStatusKey::anyRole}};
}

QList<PhotoStatusKey> controlKeys(const TorvixPageComponent &node)
{
    // Listed without the test controlReads() makes, so a node without "ct" has an empty key in
    // role 1.
    return {{node.statusgroup, 0}, {option(node, "ct"), 1}};
}

QList<PhotoStatusKey> colourKeys(const TorvixPageComponent &node)
{
    return {{option(node, "RSt"), 0}, {option(node, "GSt"), 1}, {option(node, "BSt"), 2}};
}

QList<PhotoStatusKey> thermostatKeys(const TorvixPageComponent &node)
{
    return {{QStringLiteral("rtc") + node.value, PhotoStatusKey::anyRole}};
}

QList<PhotoStatusKey> iconRowKeys(const TorvixPageComponent &node)
{
    QList<PhotoStatusKey> keys;
    for (int i = 0; i < photoIconRowCount(node); ++i) {
        const QStringList condition =
            ExtraValue(node.extra, QStringLiteral("icon%1stat").arg(i)).split(QLatin1Char('-'));
        // anyRole, because several states may share one key and iconRowStatus() finds them by key
        // and value, not by role.
        if (condition.size() > 3)
            keys.append({condition.first(), PhotoStatusKey::anyRole});
    }
    return keys;
}
