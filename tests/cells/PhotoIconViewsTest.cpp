/*
 * Asks the table of row kinds for the view that a floor-plan icon hosts, and checks both whether
 * there is one and how it wants to be drawn. Each row of the table sets kind, status group and
 * options on a node, then calls viewFor with a shared parent widget. The look is read only from
 * views that exist.
 */
#include "cells/RowKindTable.h"
#include "model/TorvixPageComponent.h"
#include "widgets/CellFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

using PhotoIconViewsTest = CellTest;

// Which floor-plan icons host a view by their kind and options, and how it sits on the plan.
TEST_F(PhotoIconViewsTest, TheViewAnIconHostsByKind)
{
    using G = PhotoViewGround;
    struct Case
    {
        // The status group matters as well as the kind: a semelement hosts a view with "0" or an
        // empty group, but not with an element's id.
        const char *kind, *statusgroup, *extra;
        bool hosts;
        // Rows that host nothing leave this and the two flags below at zero; the loop skips them
        // before they are compared.
        G ground;
        bool planSized, selfContained;
    } cases[] = {
        {"semelement", "0", "", true, G::Plate, true, true},
        {"semelement", "", "", true, G::Plate, true, true},
        // An element with an id shows as an icon.
        {"semelement", "844424930131973", "", false},
        {"sonos", "", "compactplayer=1", true, G::Plate, true, true},
        {"sonos", "", "compactplayer=0", false},
        {"weatherinfo", "7", "", true, G::Plate, true, false},
        {"camera", "", "", true, G::Bare, false, false},
        {"graph", "", "", true, G::Card, false, false},
        {"url", "", "", true, G::Card, false, false},
        {"switch", "1/1/1", "", false},
        {"nonsense", "", "", false},
    };
    // Declared outside the loop so that it outlives each view, which goes at the end of its round.
    QWidget icon;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.kind, c.statusgroup, c.extra).toStdString());
        TorvixPageComponent *pc = node(QString::fromLatin1(c.kind), QString::fromLatin1(c.extra));
        pc->statusgroup = QString::fromLatin1(c.statusgroup);
        const std::unique_ptr<IPhotoIconView> view =
            RowKindOf(pc->cType).viewFor({.icon = &icon, .node = pc});
        ASSERT_EQ(view != nullptr, c.hosts);
        if (!view)
            continue;
        EXPECT_EQ(view->widget()->parentWidget(), &icon);
        const PhotoViewLook look = view->look();
        EXPECT_EQ(look.ground, c.ground);
        // Only the presence of a design size is checked, not its measures.
        EXPECT_EQ(look.designSize.has_value(), c.planSized);
        EXPECT_EQ(look.selfContained, c.selfContained);
    }
}

} // namespace
