#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SceneListItem;

// How the scenario editor orders, reads and fills the parts of a scene.

// Sorts the list, then the subs of every item, to any depth, in the order of the presence
// simulation's parts (core/SceneItemOrder.h): commands, then kinds, then names.
void sortSceneItems(QList<SceneListItem *> &items);

// A command part as the gateway gives it: "identifier,value" or the identifier alone. The
// text splits at the first comma when that is not the first character.
struct SceneCommandText
{
    QString identifier;
    QString value;
};
SceneCommandText splitSceneCommand(const QString &text);

// Completes a command part read from the gateway with its catalogue entry (found depth first
// by identifier in the roots, in order): its name ("group - name"), kind, ranges and choices,
// and the value from its command text. False when the catalogue has no such command (the
// part is then to be dropped). An integer value that is not a decimal integer leaves the
// part's value alone, as does a real value that is not a number.
bool resolveSceneCommand(SceneListItem &part, const QList<SceneListItem *> &catalogue);

// A copy of a catalogue command as a new part of the scene, marked changed.
SceneListItem *newCommandPart(const SceneListItem &entry);

// The keys "Get current settings" reads: the id of every part of a kind from 0 to 99 that
// has an id, each once, in list order. Id 0 is never asked for: in a batch it ends the list.
QStringList currentSettingsKeys(const QList<SceneListItem *> &parts);
// A value read for a key goes to every part with that id and a kind from 0 to 99: kinds 0, 1
// and 31 take a decimal integer, kind 32 a real number; other kinds keep their values, as
// does a part whose value does not convert.
void takeCurrentSetting(const QList<SceneListItem *> &parts, const QString &key,
                        const QString &value);
