/*
 * Checks which status keys a floor-plan icon asks for, by kind. Each expected read is a key with a
 * role, and the role later tells which of the component's values an answer belongs to. Depending
 * on the kind the key comes from the status group, the value or the options.
 */
#include "cells/PhotoIconReads.h"
#include "cells/RowKindTable.h"
#include "model/TorvixPageComponent.h"

#include <gtest/gtest.h>

namespace {

TEST(PhotoIconReads, ReadsByKind)
{
    struct Case
    {
        const char *kind, *statusgroup, *value, *extra, *extraraw;
        // A role keeps its place when a neighbour is missing: with GSt=0 green is skipped and blue
        // still has role 2, and an icon without a key leaves a gap in the same way.
        QList<PhotoRead> reads;
    } cases[] = {
        {"switch", "1/1/2", "", "", "", {{"1/1/2", 0}}},
        {"tempc", "65", "", "", "", {{"65", 0}}},
        {"albumcover", "4/0/2", "", "", "", {{"4/0/2", 0}}},
        {"sonos", "", "", "", "udn=RINCON_1", {{"sonosext-RINCON_1", 0}}},
        {"sonos", "", "", "", "", {}},
        {"semelement", "0", "", "", "", {{"cid844424930131972", 0}}},
        {"semelement", "844424930131973", "", "", "", {}},
        {"ocppcharger", "2", "", "", "", {{"cid1125899906842923", 0}}},
        // A station number that is no number, or below 1, asks for nothing.
        {"ocppcharger", "x", "", "", "", {}},
        {"ocppcharger", "-1", "", "", "", {}},
        {"ocppcharger", "0", "", "", "", {}},
        {"tempcontrol", "2/1/2", "", "ct=2/1/3", "", {{"2/1/2", 0}, {"2/1/3", 1}}},
        {"freecontrol", "3/1/2", "", "ct=0", "", {{"3/1/2", 0}}},
        {"rgb", "", "", "RSt=87,GSt=0,BSt=85", "", {{"87", 0}, {"85", 2}}},
        {"rtc", "", "2", "", "", {{"rtc2", 0}}},
        {"rtc", "", "", "", "", {}},
        {"iconrow", "", "", "nroficons=3,icon0stat=78-eq-1-i,icon1stat=-eq-1-i,icon2stat=79-eq-1-i",
         "", {{"78", 0}, {"79", 2}}},
        {"scene", "5", "", "", "", {}},
        {"weatherinfo", "7", "", "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kind, c.statusgroup).toStdString());
        TorvixPageComponent node;
        node.cType = c.kind;
        node.statusgroup = c.statusgroup;
        node.value = c.value;
        node.extra = c.extra;
        node.extraraw = c.extraraw;
        EXPECT_EQ(RowKindOf(node.cType).readsFor(node), c.reads);
    }
}

TEST(PhotoIconReads, AnIconRowCountFromADamagedOptionIsBounded)
{
    TorvixPageComponent node;
    node.cType = "iconrow";
    node.extra = "nroficons=2000000000";
    // The count is held between 0 and 100, so a damaged number cannot cause a huge loop.
    EXPECT_EQ(photoIconRowCount(node), 100);
    node.extra = "nroficons=-4";
    EXPECT_EQ(photoIconRowCount(node), 0);
}

} // namespace
