/*
 * Recurses into children and loops over siblings, so stack use follows the document's nesting, not
 * its length.
 */
#include "core/XmlWalk.h"

void WalkXmlNodes(const QDomNode &first, const XmlNodeProc &enter, const XmlNodeProc &leave)
{
    for (QDomNode node = first; !node.isNull(); node = node.nextSibling()) {
        if (enter)
            enter(node);
        WalkXmlNodes(node.firstChild(), enter, leave);
        if (leave)
            leave(node);
    }
}
