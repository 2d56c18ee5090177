#pragma once

#include <QDomNode>
#include <functional>

using XmlNodeProc = std::function<void(const QDomNode &)>;

// Depth-first walk from node through its next siblings: enter(node), the node's
// children, leave(node). Either procedure may be empty.
void WalkXmlNodes(const QDomNode &first, const XmlNodeProc &enter, const XmlNodeProc &leave);
