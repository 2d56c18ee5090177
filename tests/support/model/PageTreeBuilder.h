#pragma once

#include "model/TorvixPageComponent.h"

namespace orvixtest {

// Appends a node of the given kind below parent (owned by it) and runs Init.
inline TorvixPageComponent *addNode(TorvixPageComponent *parent, const QString &cType,
                                    const QString &extra = {}, const QString &value = {},
                                    const QString &statusgroup = {})
{
    auto *node = new TorvixPageComponent(parent);
    node->cType = cType;
    node->extra = extra;
    node->value = value;
    node->statusgroup = statusgroup;
    node->Init();
    if (parent)
        parent->addChildComponent(node);
    return node;
}

// A page with its one section; returns the page.
inline TorvixPageComponent *addPage(TorvixPageComponent *section, int number)
{
    TorvixPageComponent *page = addNode(section, "page", {}, QString::number(number));
    addNode(page, "section");
    return page;
}

} // namespace orvixtest
