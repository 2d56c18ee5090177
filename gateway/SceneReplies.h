#pragma once

#include "core/SceneListItem.h"
#include "gateway/GatewayXml.h"

#include <memory>
#include <vector>

// Parsers of the gateway's scene, command, schedule-action and simulation replies. Each returns
// the lists its list event delivers, with the parse state that goes with them; the receiver
// takes over the items. A malformed reply gives an error and no items.

// Frees an item together with its subs, to any depth (the command tree hangs its children
// there).
struct SceneItemTreeDeleter
{
    void operator()(SceneListItem *item) const;
};
using SceneItemPtr = std::unique_ptr<SceneListItem, SceneItemTreeDeleter>;
using SceneItems = std::vector<SceneItemPtr>;

struct ScenesReply : ListReply
{
    SceneItems scenes;
    bool allownewscenes = false; // the user may add scenes
};
ScenesReply parseScenesXML(const QString &xml);

// Answers both a scene's detail and the adding of a scene. When newscene is set the reply
// announces a new scene (newsceneid, newscenename) and the item lists are not delivered;
// otherwise the items are delivered only for a sceneId other than 0.
struct SceneReply : ListReply
{
    bool newscene = false;
    int newsceneid = 0;
    QString newscenename;
    int sceneId = 0;
    SceneItems enabledItems;
    SceneItems disabledItems;
};
SceneReply parseSceneXML(const QString &xml);

// The gateway's command tree: a command's subcommands are in its subs, each pointing back
// through parent.
struct CommandsReply : ListReply
{
    SceneItems commands;
};
CommandsReply parseCommandsXML(const QString &xml);

// The actions a schedule entry can run.
struct PartsReply : ListReply
{
    SceneItems parts;
};
PartsReply parsePartsXML(const QString &xml);

// A reply starting with "NO ACCESS" is no failure: access is then false and nothing else set.
struct SimulationReply : ListReply
{
    bool access = false;
    SceneItems scenes; // ids only
    bool simureadonly = false;
    int simustatus = 0;
};
SimulationReply parseSimulationXML(const QString &xml);
