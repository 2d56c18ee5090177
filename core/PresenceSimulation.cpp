/*
 * Holds the rules of the presence simulation: status changes, status texts, the id list sent as
 * XML, and the split of parts into taking and available. The lists carry the caller's pointers,
 * and no part is created or deleted here.
 */
#include "core/PresenceSimulation.h"

#include "core/SceneListItem.h"

// Toggles within two pairs: stopped with playing, and recording with playing recorded. An unknown
// status comes back unchanged.
int toggledSimulationStatus(int status)
{
    switch (status) {
    case simulationStopped:
        return simulationPlaying;
    case simulationPlaying:
        return simulationStopped;
    case simulationRecording:
        return simulationPlayingRecorded;
    case simulationPlayingRecorded:
        return simulationRecording;
    default:
        return status;
    }
}

QString simulationStatusText(int status)
{
    switch (status) {
    case simulationStopped:
        return QStringLiteral("Status stopped");
    case simulationPlaying:
    case simulationPlayingRecorded:
        return QStringLiteral("Status playing");
    case simulationRecording:
        return QStringLiteral("Status recording");
    default:
        return {};
    }
}

QString simulationDocument(const QList<SceneListItem *> &taking)
{
    // The gateway expects the declaration's quotes escaped, backslashes included.
    QString document = QStringLiteral("<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
                                      "<ids>\n");
    for (const SceneListItem *part : taking) {
        if (part)
            document += QStringLiteral("<id>%1</id>\n").arg(part->id);
    }
    document += QStringLiteral("</ids>\n");
    return document;
}

SimulationLists matchSimulationParts(const QList<int> &simulationIds,
                                     const QList<SceneListItem *> &parts)
{
    SimulationLists lists;
    lists.available = parts;
    lists.available.removeAll(nullptr);
    // Matched parts follow the order of the ids. The search runs from the end, so of two parts
    // with the same id the later is taken first, and a repeated id takes the next one. An id
    // without a part is skipped.
    for (const int id : simulationIds) {
        for (qsizetype i = lists.available.size() - 1; i >= 0; --i) {
            if (lists.available[i]->id == id) {
                lists.taking << lists.available.takeAt(i);
                break;
            }
        }
    }
    // Filtering comes after the matching, so a part with a negative rtype can still be taken by
    // its id but is never offered as available.
    lists.available.removeIf([](const SceneListItem *part) { return part->rtype < 0; });
    return lists;
}
