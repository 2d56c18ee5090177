// Scenes of the value rows on the demos' pages: values with units, set points with their
// buttons, buttons that send, clocks, icon rows and free texts.

#include "ShotContext.h"

#include "cells/SwitchImage.h"
#include "cells/TorvixFreeControlCell.h"

namespace {

struct ShotPage
{
    int demo;
    const char *title;
    const char *picture;
};

// Rows of one demo stand together, because the scene starts a demo whenever the number differs
// from the row before: a demo 1 row placed after the demo 2 rows would start demo 1 a second time.
// Titles and picture names are read as Latin-1, so other characters would come out garbled.
const ShotPage valuePages[] = {
    {1, "Home", "values-demo1-home"},
    {1, "Climate", "values-demo1-climate"},
    {1, "Weather", "values-demo1-weather"},
    {1, "Energy", "values-demo1-energy"},
    {1, "Scenarios", "values-demo1-scenarios"},
    {2, "Reception", "values-demo2-reception"},
    {2, "Climate", "values-demo2-climate"},
    {3, "Apartment", "values-demo3-apartment"},
    {3, "Scenarios", "values-demo3-scenarios"},
    {3, "Climate and weather", "values-demo3-climate"},
    {3, "Energy and media", "values-demo3-energy"},
};

} // namespace

ORVIX_SHOT_SCENE("value-rows", "the demos' pages of values, set points, buttons, clocks, icon "
                               "rows and free texts")
{
    // No row has demo 0, so the first row always starts its demo.
    int running = 0;
    for (const ShotPage &page : valuePages) {
        if (page.demo != running) {
            ctx.startDemo(page.demo);
            running = page.demo;
        }
        ctx.openPage(QString::fromLatin1(page.title));
        // The page needs time to fill its rows; a picture saved right after opening could miss the
        // values.
        ctx.settle(1500);
        ctx.save(QString::fromLatin1(page.picture));
    }
}

ORVIX_SHOT_SCENE("value-rows-press", "demo 1: a set point's plus button held and let go")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Climate"));
    auto &control = ctx.rowOf<TorvixFreeControlCell>(QStringLiteral("Ventilation"));
    // The picture follows the release and a short rest, so it shows the row as the hold left it.
    ctx.hold(*control.plusButton, 600);
    ctx.settle(300);
    ctx.save(QStringLiteral("values-demo1-ventilation-up"));
}
