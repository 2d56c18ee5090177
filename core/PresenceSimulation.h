#pragma once

#include <QList>
#include <QString>

class SceneListItem;

// The presence simulation as the gateway keeps it: a status and the objects whose switching
// it records and plays back.

// 0 stopped, 1 playing, 2 recording, 3 playing while recording is kept.
enum SimulationStatus {
    simulationStopped = 0,
    simulationPlaying,
    simulationRecording,
    simulationPlayingRecorded
};

// What a tap on the status button asks for: playing starts or stops (0 and 1, 2 and 3 swap);
// an unknown status stays.
int toggledSimulationStatus(int status);
// The status text to translate; empty for an unknown status.
QString simulationStatusText(int status);

// The "<ids>" document that sets the objects taking part, one "<id>" line each in list order.
// Its first line is the declaration with backslashes before the quotes, as the gateway reads
// it; every line ends with a line feed.
QString simulationDocument(const QList<SceneListItem *> &taking);

// The simulation's objects matched against the parts that can take part.
struct SimulationLists
{
    QList<SceneListItem *> taking;    // found parts, in the simulation's order
    QList<SceneListItem *> available; // the other parts that can be added (no scenes, scripts)
};
// Each object of the simulation takes the last part with its id that is still free; an
// object without such a part is left out. Parts of a negative kind cannot be added.
SimulationLists matchSimulationParts(const QList<int> &simulationIds,
                                     const QList<SceneListItem *> &parts);
