// Scenes of the demos' floor-plan pages: the plans with their live icons, and the bar that
// a click on an icon opens.

#include "ShotContext.h"

#include "pages/TorvixLayout.h"
#include "pages/TorvixPageComponent.h"
#include "pages/TorvixPhotoIcon.h"
#include "pages/TorvixPhotoPage.h"

#include <QRegularExpression>

namespace {

QString fileWord(const QString &title)
{
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
    return title.toLower().replace(notWord, QStringLiteral("-"));
}

// The shown icon of the row captioned caption; throws when there is none.
TorvixPhotoIcon &iconOf(ShotContext &ctx, const QString &caption)
{
    for (TorvixPhotoIcon *icon : ctx.layout().findChildren<TorvixPhotoIcon *>()) {
        // Pages left below the top of a stack are not shown.
        auto *page = qobject_cast<TorvixPhotoPage *>(icon->parentWidget());
        if (page && page->isVis() && icon->isVisible() && icon->pc && icon->pc->Name == caption)
            return *icon;
    }
    throw ShotFailure{QStringLiteral("no icon \"%1\" on a shown floor plan").arg(caption)};
}

// Opens the floor plan of the row captioned plan (in the main area, as a tap on its row
// does), then the plan behind its icon captioned room when one is given.
void openPlan(ShotContext &ctx, const QString &plan, const QString &room = {})
{
    ctx.tap(ctx.row(plan));
    ctx.settle(1500); // the plan's later layout passes
    if (room.isEmpty())
        return;
    TorvixPhotoIcon &icon = iconOf(ctx, room);
    ctx.tapAt(icon, icon.contentRect().center());
    ctx.settle(1500);
}

// The demo's floor plan, the plans behind its room icons, and the bar each icon captioned in
// bars opens.
void floorPlans(ShotContext &ctx, int demo, const QStringList &rooms, const QStringList &bars)
{
    const QString plan = QStringLiteral("Floor plan");
    ctx.startDemo(demo);
    openPlan(ctx, plan);
    ctx.save(QStringLiteral("demo%1-plan").arg(demo));
    for (const QString &room : rooms) {
        openPlan(ctx, plan, room);
        ctx.save(QStringLiteral("demo%1-plan-%2").arg(demo).arg(fileWord(room)));
    }
    if (!rooms.isEmpty())
        openPlan(ctx, plan);
    for (const QString &caption : bars) {
        TorvixPhotoIcon &icon = iconOf(ctx, caption);
        ctx.tapAt(icon, icon.contentRect().center());
        ctx.settle(600);
        ctx.save(QStringLiteral("demo%1-plan-bar-%2").arg(demo).arg(fileWord(caption)));
    }
}

} // namespace

ORVIX_SHOT_SCENE("demo1-floorplans", "demo 1: its floor plan, the room plans, the bars of a switch, a dimmer and a colour light")
{
    floorPlans(ctx, 1,
               {QStringLiteral("Living room plan"), QStringLiteral("Kitchen plan"),
                QStringLiteral("Bedroom plan")},
               {QStringLiteral("Hall light"), QStringLiteral("Spots bookcase"),
                QStringLiteral("Color wall")});
}

ORVIX_SHOT_SCENE("demo2-floorplans", "demo 2: its floor plan, the bars of a switch and a dimmer")
{
    floorPlans(ctx, 2, {},
               {QStringLiteral("Projector"), QStringLiteral("Desks north")});
}

ORVIX_SHOT_SCENE("demo3-floorplans", "demo 3: its floor plan, the bars of a switch and a dimmer")
{
    floorPlans(ctx, 3, {}, {QStringLiteral("Television"), QStringLiteral("Dining table")});
}
