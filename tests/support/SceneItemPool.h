/*
 * Builds scene items and keeps ownership of them, handing out plain pointers that stay good until
 * the pool goes.
 */
#pragma once

#include "core/SceneListItem.h"

#include <memory>
#include <vector>

namespace orvixtest {

// Scene items made for one test, freed with it.
class SceneItemPool
{
public:
    SceneListItem *item(const QString &name, int kind, bool command = false, int id = 0)
    {
        m_owned.push_back(std::make_unique<SceneListItem>());
        // Each item has its own allocation, so earlier pointers survive when the vector grows.
        SceneListItem *made = m_owned.back().get();
        made->name = name;
        made->rtype = kind;
        made->iscommand = command;
        made->id = id;
        return made;
    }

private:
    std::vector<std::unique_ptr<SceneListItem>> m_owned;
};

} // namespace orvixtest
