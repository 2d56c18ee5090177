/*
 * Lists the status values an icon needs, chosen by the kind of its node. Each read pairs a key
 * with a role, and the role tells apart the answers when one icon asks for several values. A kind
 * that matches no branch, or whose key is missing, yields an empty list.
 */
#include "pages/PhotoIconReads.h"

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

} // namespace

int photoIconRowCount(const TorvixPageComponent &node)
{
    // The clamp bounds the loop over icons below: 250 becomes 100 and -3 becomes 0.
    return std::clamp(StrToIntSafe(ExtraValue(node.extra, QStringLiteral("nroficons")), 0), 0,
                      iconRowLimit);
}

QList<PhotoRead> photoIconReads(const TorvixPageComponent &node)
{
    const QString &kind = node.cType;
    const auto plain = [&](const char *key) { return ExtraValue(node.extra, QLatin1String(key)); };
    QList<PhotoRead> reads;
    if (kind == QLatin1String("sonos")) {
        const QString udn = node.getExtraValue(QStringLiteral("udn"), true);
        if (!udn.isEmpty())
            reads.append({QStringLiteral("sonosext-") + udn, 0});
    } else if (isKindIn(kind, {"switch", "dimmer", "tempc", "humid", "press", "inten", "wind",
                               "freevalue", "time", "flextext", "albumcover"})) {
        reads.append({node.statusgroup, 0});
    } else if (kind == QLatin1String("semelement")) {
        if (StrToInt64Safe(node.statusgroup, 0) == 0)
            reads.append({allEnergyElementsKey(), 0});
    } else if (kind == QLatin1String("ocppcharger")) {
        const QString key = chargerStatusKey(node.statusgroup);
        if (!key.isEmpty())
            reads.append({key, 0});
    } else if (isKindIn(kind, {"tempcontrol", "freecontrol"})) {
        reads.append({node.statusgroup, 0});
        // The second value comes back as role 1, so it can't be mistaken for the status group's
        // answer in role 0.
        if (namesKey(plain("ct")))
            reads.append({plain("ct"), 1});
    } else if (kind == QLatin1String("rgb")) {
        const char *channels[] = {"RSt", "GSt", "BSt"};
        // The role is the channel's position, not a running count: with no key for "GSt", "BSt"
        // still answers as role 2.
        for (int role = 0; role < 3; ++role) {
            if (namesKey(plain(channels[role])))
                reads.append({plain(channels[role]), role});
        }
    } else if (kind == QLatin1String("rtc")) {
        if (!node.value.isEmpty())
            reads.append({QStringLiteral("rtc") + node.value, 0});
    } else if (kind == QLatin1String("iconrow")) {
        const int icons = photoIconRowCount(node);
        for (int i = 0; i < icons; ++i) {
            // The key is the first of at least four parts joined by "-": "12-a-b-c" reads key 12,
            // while "12-a-b" is skipped. A skipped icon leaves a gap in the roles, which stay
            // equal to the icon's index.
            const QStringList stat =
                ExtraValue(node.extra, QStringLiteral("icon%1stat").arg(i)).split(QLatin1Char('-'));
            if (stat.size() > 3 && !stat.first().isEmpty())
                reads.append({stat.first(), i});
        }
    }
    return reads;
}
