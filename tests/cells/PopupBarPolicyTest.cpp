/*
 * Checks the popup bar that each row kind asks for: whether it is shown, how high and wide it is,
 * its fill, and whether it selects at once. A small helper looks the kind up in the table and
 * passes on the design, the scale and the page's background, so the tests need no widgets.
 */
#include "cells/RowKindTable.h"
#include "model/TorvixPageComponent.h"

#include <gtest/gtest.h>

namespace {

// The bar the table of row kinds gives the node's kind.
PopupBar popupBarFor(const TorvixPageComponent &node, bool designOne, qreal scale,
                     ArgbColor pageBackground)
{
    return RowKindOf(node.cType).barFor(node, {designOne, scale, pageBackground});
}

TEST(PopupBarPolicy, BarsByKindDesignAndScale)
{
    struct Case
    {
        const char *kind, *extra;
        bool designOne;
        qreal scale;
        bool shown;
        // Already multiplied by the scale: the classic switch bar is 75 high, so 1.5 gives 112.5,
        // and the scene bar of 90 gives 180 at 2. FANbutton=1 raises the classic rtc bar from 110
        // to 140, thus 280 at 2.
        qreal height;
        bool selectAtOnce;
        // Stays 0 except for the classic rtc bar, which takes the page background handed in below.
        ArgbColor fill;
        qreal maxWidth;
    } cases[] = {
        {"switch", "", true, 1, true, 90, false, 0, 0},
        {"switch", "", false, 1.5, true, 112.5, false, 0, 0},
        // A shutter and a colour-temperature dimmer open popups of their own.
        {"switch", "posID=4", true, 1, true, 0, false, 0, 0},
        {"dimmer", "colorTempID=9", false, 1, true, 0, false, 0, 0},
        {"scene", "", true, 2, true, 180, false, 0, 0},
        {"tempcontrol", "", true, 1, true, 130, false, 0, 0},
        {"freecontrol", "", false, 1, true, 75, false, 0, 0},
        {"sonos", "", true, 1, true, 212, false, 0, 500},
        {"rtc", "", true, 1, true, 0, true, 0, 0},
        {"rtc", "", false, 1, true, 110, false, 0xFF102030, 0},
        {"rtc", "FANbutton=1", false, 2, true, 280, false, 0xFF102030, 0},
        // Kinds without a bar: their cell only carries out the click.
        {"page", "", true, 1, false, 0, false, 0, 0},
        {"subpage", "", false, 1, false, 0, false, 0, 0},
        {"tempc", "", true, 1, false, 0, false, 0, 0},
        {"camera", "", true, 1, false, 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        // The design flag is part of the trace because several rows share kind and options.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.kind, c.extra).arg(c.designOne).toStdString());
        TorvixPageComponent node;
        node.cType = c.kind;
        node.extra = c.extra;
        const PopupBar bar = popupBarFor(node, c.designOne, c.scale, 0xFF102030);
        EXPECT_EQ(bar.shown, c.shown);
        EXPECT_DOUBLE_EQ(bar.height, c.height);
        EXPECT_EQ(bar.selectAtOnce, c.selectAtOnce);
        EXPECT_EQ(bar.fill, c.fill);
        EXPECT_DOUBLE_EQ(bar.maxWidth, c.maxWidth);
    }
}

// A page background of 0 means no colour, and the bar then falls back to opaque white instead of a
// transparent fill.
TEST(PopupBarPolicy, ClassicThermostatBarIsWhiteOnAPageWithoutColour)
{
    TorvixPageComponent node;
    node.cType = "rtc";
    EXPECT_EQ(popupBarFor(node, false, 1, 0).fill, 0xFFFFFFFFu);
}

} // namespace
