#include "cells/RowKindTable.h"
#include "model/TorvixPageComponent.h"

#include <gtest/gtest.h>

namespace {

TEST(PhotoIconViews, TheViewAnIconHostsByKind)
{
    using V = PhotoIconView;
    struct Case
    {
        const char *kind, *statusgroup, *extra;
        PhotoIconView view;
    } cases[] = {
        {"semelement", "0", "", V::EnergyOverview},
        {"semelement", "", "", V::EnergyOverview},
        // An element with an id shows as an icon.
        {"semelement", "844424930131973", "", V::None},
        {"sonos", "", "compactplayer=1", V::CompactPlayer},
        {"sonos", "", "compactplayer=0", V::None},
        {"weatherinfo", "7", "", V::Weather},
        {"camera", "", "", V::Camera},
        {"graph", "", "", V::Chart},
        {"url", "", "", V::Web},
        {"switch", "1/1/1", "", V::None},
        {"nonsense", "", "", V::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.kind, c.statusgroup, c.extra).toStdString());
        TorvixPageComponent node;
        node.cType = c.kind;
        node.statusgroup = c.statusgroup;
        node.extra = c.extra;
        EXPECT_EQ(RowKindOf(node.cType).viewFor(node), c.view);
    }
}

} // namespace
