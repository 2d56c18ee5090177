/*
 * Turns the gateway's XML replies about scenes, commands, schedule actions and simulation into
 * reply structs that own newly made SceneListItem objects. The parse functions hand the walker a
 * callback that looks at the tag name and, where it fits, builds an item from the element. Values
 * are read with the item's present value as the fallback, so a new item's defaults remain for what
 * the reply leaves out. Only the command reader needs a leave callback as well, because it keeps
 * track of nesting.
 */
#include "gateway/SceneReplies.h"

#include "core/NumberRoutines.h"

using namespace Qt::StringLiterals;

// Children go first, since the item's subs list is needed to reach them. That list holds raw
// pointers which CommandTreeBuilder released, so this walk is what frees them.
void SceneItemTreeDeleter::operator()(SceneListItem *item) const
{
    if (!item)
        return;
    for (SceneListItem *sub : std::as_const(item->subs))
        (*this)(sub);
    delete item;
}

namespace {

SceneItemPtr newItem()
{
    return SceneItemPtr(new SceneListItem);
}

SceneItemPtr readScene(const QDomElement &scene)
{
    SceneItemPtr item = newItem();
    item->id = childInt(scene, u"id"_s, item->id);
    item->name = childText(scene, u"name"_s, item->name);
    item->candelete = hasChild(scene, u"candelete"_s);
    return item;
}

// A scene's component and a schedule's action name what they switch the same way.
SceneItemPtr readComponentKind(const QDomElement &element)
{
    // parsePartsXML uses this reader as it is, so a part gets no values; readComponent adds them
    // for a scene's component.
    SceneItemPtr item = newItem();
    item->id = childInt(element, u"id"_s, item->id);
    item->name = childText(element, u"name"_s, item->name);
    item->rtype = childInt(element, u"type"_s, item->rtype);
    item->options = childInt(element, u"options"_s, item->options);
    return item;
}

SceneItemPtr readComponent(const QDomElement &component)
{
    SceneItemPtr item = readComponentKind(component);
    item->setIval(childInt(component, u"ivalue"_s, item->ival()));
    item->setFval(childFloat(component, u"fvalue"_s, item->fval()));
    item->setRval(childInt(component, u"rvalue"_s, item->rval()));
    item->setGval(childInt(component, u"gvalue"_s, item->gval()));
    item->setBval(childInt(component, u"bvalue"_s, item->bval()));
    return item;
}

void readSceneDetailElement(const QDomElement &element, SceneReply &reply)
{
    const QString tag = element.tagName();
    if (tag == u"newscene") {
        reply.newscene = true;
        reply.newsceneid = childInt(element, u"id"_s, reply.newsceneid);
        reply.newscenename = childText(element, u"name"_s, reply.newscenename);
    } else if (tag == u"scenedetail") {
        reply.sceneId = childInt(element, u"id"_s, reply.sceneId);
    } else if (tag == u"command") {
        // A command has no enabled check and goes straight to the enabled items.
        SceneItemPtr item = newItem();
        item->setCommand(element.text());
        item->iscommand = true;
        reply.enabledItems.push_back(std::move(item));
    } else if (tag == u"component") {
        // Only the enabled flag says which list the item belongs to; without it there is none.
        if (!hasChild(element, u"enabled"_s))
            return;
        // Only 1 means enabled: a component with 0 or 2 joins the disabled items.
        const bool enabled = childInt(element, u"enabled"_s, 0) == 1;
        (enabled ? reply.enabledItems : reply.disabledItems).push_back(readComponent(element));
    }
}

// Reads a number child only when its text is not empty, so an empty one keeps the value.
void readIntIfGiven(const QDomElement &element, const QString &name, int &value)
{
    const QString text = childText(element, name);
    if (!text.isEmpty())
        value = StrToIntSafe(text, value);
}

void readFloatIfGiven(const QDomElement &element, const QString &name, double &value)
{
    const QString text = childText(element, name);
    if (!text.isEmpty())
        value = StrToFloatSafe(text, value);
}

SceneItemPtr readCommand(const QDomElement &command)
{
    SceneItemPtr item = newItem();
    item->cid = childText(command, u"CID"_s, item->cid);
    item->name = childText(command, u"DESC"_s, item->name);
    item->rtype = childInt(command, u"TYPE"_s, item->rtype);
    // The type picks the value's form: 2 is a whole number with limits, 3 a float with limits, 4
    // and 5 a text. For other types the value keeps its default.
    if (item->rtype == 2) {
        // The value sits behind ival() and setIval(), so it passes through a local that
        // readIntIfGiven can change; the limits are plain fields and are passed directly.
        int value = item->ival();
        readIntIfGiven(command, u"VALUE"_s, value);
        item->setIval(value);
        readIntIfGiven(command, u"MIN"_s, item->ivalmin);
        readIntIfGiven(command, u"MAX"_s, item->ivalmax);
    } else if (item->rtype == 3) {
        double value = item->fval();
        readFloatIfGiven(command, u"VALUE"_s, value);
        item->setFval(value);
        readFloatIfGiven(command, u"MIN"_s, item->fvalmin);
        readFloatIfGiven(command, u"MAX"_s, item->fvalmax);
    } else if (item->rtype == 4 || item->rtype == 5) {
        item->setSval(childText(command, u"VALUE"_s, item->sval()));
    }
    item->svalcvs = childText(command, u"CSV"_s, item->svalcvs);
    item->iscommand = true;
    return item;
}

// A "COMMANDS" element inside a "COMMAND" holds that command's subcommands, to any depth.
class CommandTreeBuilder
{
public:
    explicit CommandTreeBuilder(SceneItems &commands)
        : m_commands(commands)
    {}

    void enter(const QDomElement &element)
    {
        // For a command A holding COMMANDS with a command B: A joins the top list, the inner
        // COMMANDS makes A the parent, and B is appended to A's subs with its parent set to A.
        if (element.tagName() == u"COMMAND") {
            SceneItemPtr item = readCommand(element);
            item->parent = m_parentCommand;
            // Taken before ownership moves on; the item keeps its address when the vector grows,
            // because only the owning pointers move.
            m_command = item.get();
            if (m_parentCommand)
                m_parentCommand->subs.append(item.release());
            else
                m_commands.push_back(std::move(item));
        } else if (element.tagName() == u"COMMANDS" && m_command) {
            // The outermost COMMANDS arrives with no command open and changes nothing, so its
            // commands land in the top list.
            m_parentCommand = m_command;
        }
    }

    void leave(const QDomElement &element)
    {
        // Closing B clears the open command, so a COMMANDS that follows is not hung under a
        // finished one. Closing the inner COMMANDS steps from A to A's parent, here null, and the
        // next command joins the top list again.
        if (element.tagName() == u"COMMAND")
            m_command = nullptr;
        else if (element.tagName() == u"COMMANDS" && m_parentCommand)
            m_parentCommand = m_parentCommand->parent;
    }

private:
    SceneItems &m_commands;
    SceneListItem *m_command = nullptr;       // the command being read
    SceneListItem *m_parentCommand = nullptr; // new commands join its subs; none: the top list
};

void readSimulationElement(const QDomElement &element, SimulationReply &reply)
{
    const QString tag = element.tagName();
    if (tag == u"id") {
        SceneItemPtr item = newItem();
        item->id = StrToIntSafe(element.text(), item->id);
        reply.scenes.push_back(std::move(item));
    } else if (tag == u"readonly") {
        reply.simureadonly = true;
    } else if (tag == u"status") {
        reply.simustatus = StrToIntSafe(element.text(), reply.simustatus);
    }
}

} // namespace

ScenesReply parseScenesXML(const QString &xml)
{
    ScenesReply reply;
    walkGatewayXml(xml, u"parseScenesXML"_s, reply.error, [&reply](const QDomElement &element) {
        if (element.tagName() == u"allownewscenes")
            reply.allownewscenes = true;
        else if (element.tagName() == u"scene")
            reply.scenes.push_back(readScene(element));
    });
    return reply;
}

SceneReply parseSceneXML(const QString &xml)
{
    SceneReply reply;
    walkGatewayXml(xml, u"parseSceneXML"_s, reply.error, [&reply](const QDomElement &element) {
        readSceneDetailElement(element, reply);
    });
    return reply;
}

CommandsReply parseCommandsXML(const QString &xml)
{
    CommandsReply reply;
    CommandTreeBuilder builder(reply.commands);
    walkGatewayXml(
        xml, u"parseCommandsXML"_s, reply.error,
        [&builder](const QDomElement &element) { builder.enter(element); },
        [&builder](const QDomElement &element) { builder.leave(element); });
    return reply;
}

PartsReply parsePartsXML(const QString &xml)
{
    PartsReply reply;
    collectGatewayXml(xml, u"parsePartsXML"_s, reply.error, u"action"_s, reply.parts,
                      readComponentKind);
    return reply;
}

SimulationReply parseSimulationXML(const QString &xml)
{
    SimulationReply reply;
    // This answer is plain text, so it is caught before the walker could report it as malformed
    // XML.
    if (xml.startsWith(u"NO ACCESS"))
        return reply;
    // False together with an error means a malformed reply; false without one means access was
    // refused.
    reply.access = walkGatewayXml(
        xml, u"parseSimulationXML"_s, reply.error,
        [&reply](const QDomElement &element) { readSimulationElement(element, reply); });
    return reply;
}
