#pragma once

#include <QHash>

// Remembers, for each node a walk reached, the most depth it had left there. A node that many
// parents list is then handled again only when it is reached with more depth left, so a tree
// with many repeats costs a walk no more than its number of nodes times its depth.
class WalkMemo
{
public:
    // True when the walk should go into node with depthLeft.
    bool enter(const void *node, int depthLeft)
    {
        const auto found = m_best.constFind(node);
        if (found != m_best.cend() && *found >= depthLeft)
            return false;
        m_best.insert(node, depthLeft);
        return true;
    }

private:
    QHash<const void *, int> m_best;
};
