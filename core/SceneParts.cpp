/*
 * Links the command parts of a scene to their catalogue entries, creates new command parts, and
 * exchanges current values with the gateway by id. resolveSceneCommand splits the command text,
 * looks the identifier up and copies the entry's description into the part. currentSettingsKeys
 * and takeCurrentSetting belong together: both use inValueKinds, so a value comes back to the
 * parts whose ids were asked for.
 */
#include "core/SceneParts.h"

#include "core/NumberRoutines.h"
#include "core/SceneItemOrder.h"
#include "core/SceneListItem.h"

#include <optional>

namespace {

bool inValueKinds(const SceneListItem &part)
{
    return part.rtype >= 0 && part.rtype <= 99;
}

std::optional<int> decimalInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> anyNumber(const QString &text)
{
    try {
        return StrToFloatAnySep(text);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

// An entry without a parent keeps its bare name.
QString qualifiedName(const SceneListItem &entry)
{
    return entry.parent ? entry.parent->name + QLatin1String(" - ") + entry.name : entry.name;
}

} // namespace

void sortSceneItems(QList<SceneListItem *> &items)
{
    sortSceneItems(items, compareSimulationParts);
}

SceneCommandText splitSceneCommand(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Covers both no comma (-1) and a leading comma (0). "a,b,c" gives "a" and "b,c", so a text
    // value may itself hold commas.
    if (comma <= 0)
        return {text, {}};
    return {text.left(comma), text.mid(comma + 1)};
}

bool resolveSceneCommand(SceneListItem &part, const QList<SceneListItem *> &catalogue)
{
    const SceneCommandText split = splitSceneCommand(part.command());
    // The value is already kept in split. Left in the command, it would come out twice, as
    // commandText appends the part's value again: "x,40" would become "x,40,40".
    if (part.command().indexOf(QLatin1Char(',')) > 0)
        part.setCommand(split.identifier);
    const SceneListItem *entry = nullptr;
    for (SceneListItem *root : catalogue) {
        if (root && (entry = root->findCommandItem(split.identifier)))
            break;
    }
    if (!entry)
        return false;
    part.name = qualifiedName(*entry);
    part.rtype = entry->rtype;
    part.ivalmin = entry->ivalmin;
    part.ivalmax = entry->ivalmax;
    part.fvalmin = entry->fvalmin;
    part.fvalmax = entry->fvalmax;
    part.svalcvs = entry->svalcvs;
    if (part.rtype == 2 && !split.value.isEmpty()) {
        if (const std::optional<int> value = decimalInteger(split.value))
            part.setIval(*value);
    } else if (part.rtype == 3 && !split.value.isEmpty()) {
        if (const std::optional<double> value = anyNumber(split.value))
            part.setFval(*value);
    } else if (part.rtype == 4 || part.rtype == 5) {
        // Unlike the number kinds, a text kind takes an empty value too, which clears the old
        // text.
        part.setSval(split.value);
    }
    return true;
}

// The caller owns the new part. It has no parent and no subs, whatever the entry has.
SceneListItem *newCommandPart(const SceneListItem &entry)
{
    auto *part = new SceneListItem;
    part->cid = entry.cid;
    part->id = entry.id;
    part->name = qualifiedName(entry);
    part->iscommand = true;
    part->rtype = entry.rtype;
    part->setRval(entry.rval());
    part->setGval(entry.gval());
    part->setBval(entry.bval());
    part->setIval(entry.ival());
    part->setFval(entry.fval());
    part->setSval(entry.sval());
    part->svalcvs = entry.svalcvs;
    part->ivalmin = entry.ivalmin;
    part->ivalmax = entry.ivalmax;
    part->fvalmin = entry.fvalmin;
    part->fvalmax = entry.fvalmax;
    part->setCommand(entry.cid);
    // The setters mark the part only when a value differs from its default, so the mark is set
    // here for every new part.
    part->changed = true;
    return part;
}

QStringList currentSettingsKeys(const QList<SceneListItem *> &parts)
{
    QStringList keys;
    for (const SceneListItem *part : parts) {
        if (!part || !inValueKinds(*part) || part->id <= 0)
            continue;
        const QString key = QString::number(part->id);
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

void takeCurrentSetting(const QList<SceneListItem *> &parts, const QString &key,
                        const QString &value)
{
    const std::optional<int> id = decimalInteger(key);
    if (!id)
        return;
    // The loop goes on after a match: parts that share an id were asked for with a single key, and
    // each of them needs the value.
    for (SceneListItem *part : parts) {
        if (!part || part->id != *id || !inValueKinds(*part))
            continue;
        if (part->rtype == 0 || part->rtype == 1 || part->rtype == 31) {
            if (const std::optional<int> number = decimalInteger(value))
                part->setIval(*number);
        } else if (part->rtype == 32) {
            if (const std::optional<double> number = anyNumber(value))
                part->setFval(*number);
        }
    }
}
