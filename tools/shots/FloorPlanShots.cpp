// Scenes of the demos' floor-plan pages: the plans with their live icons and hosted views, and
// the bar that a click on an icon opens. Plans and icons are found by page number and kind, so
// the scenes run in every language and at every window size.

#include "ShotContext.h"

#include "model/TorvixPageComponent.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPhotoIcon.h"
#include "pages/TorvixPhotoPage.h"

namespace {

// The page numbered number; throws when there is none.
TorvixPageComponent &pageNumbered(ShotContext &ctx, int number)
{
    for (TorvixPageComponent *page : ctx.pages()) {
        if (page->value == QString::number(number))
            return *page;
    }
    throw ShotFailure{QStringLiteral("no page %1").arg(number)};
}

// The first shown icon of that kind on a shown floor plan; throws when there is none.
TorvixPhotoIcon &iconOfKind(ShotContext &ctx, const QString &kind)
{
    for (TorvixPhotoIcon *icon : ctx.layout().findChildren<TorvixPhotoIcon *>()) {
        // Pages left below the top of a stack are not shown.
        auto *page = qobject_cast<TorvixPhotoPage *>(icon->parentWidget());
        if (page && page->isVis() && icon->isVisible() && icon->kind == kind)
            return *icon;
    }
    throw ShotFailure{QStringLiteral("no %1 icon on a shown floor plan").arg(kind)};
}

// Taps the icon of the shown plan that opens page number; throws when there is none.
void tapRoomIcon(ShotContext &ctx, int number)
{
    for (TorvixPhotoIcon *icon : ctx.layout().findChildren<TorvixPhotoIcon *>()) {
        auto *page = qobject_cast<TorvixPhotoPage *>(icon->parentWidget());
        if (page && page->isVis() && icon->isVisible() && icon->pc &&
            icon->pc->value == QString::number(number)) {
            ctx.tapAt(*icon, icon->contentRect().center());
            ctx.settle(1500);
            return;
        }
    }
    throw ShotFailure{QStringLiteral("no icon of page %1 on a shown floor plan").arg(number)};
}

// Opens floor plan number: as a tap on its row does when a shown page lists it, else in the
// first frame.
void openPlan(ShotContext &ctx, int number)
{
    TorvixPageComponent &plan = pageNumbered(ctx, number);
    const auto shown = [&ctx, &plan] {
        for (TorvixPhotoPage *page : ctx.layout().findChildren<TorvixPhotoPage *>()) {
            if (page->pc == &plan && page->isVis())
                return true;
        }
        return false;
    };
    if (TorvixBaseCell *row = ctx.rowIfShown(plan.Name)) {
        ctx.tap(*row);
        ctx.settle(1500); // the plan's later layout passes
    }
    if (!shown()) {
        ctx.openPage(plan.Name);
        ctx.settle(300);
    }
}

// The demo's floor plan (page plan), the room plans its icons open (pages rooms), and the bar
// each of the first icons of the kinds in bars opens.
void floorPlans(ShotContext &ctx, int demo, int plan, const QList<int> &rooms,
                const QStringList &bars)
{
    ctx.startDemo(demo);
    openPlan(ctx, plan);
    ctx.save(QStringLiteral("demo%1-plan").arg(demo));
    for (const int room : rooms) {
        openPlan(ctx, plan);
        tapRoomIcon(ctx, room);
        ctx.save(QStringLiteral("demo%1-plan-%2").arg(demo).arg(room));
    }
    if (!rooms.isEmpty())
        openPlan(ctx, plan);
    for (const QString &kind : bars) {
        TorvixPhotoIcon &icon = iconOfKind(ctx, kind);
        ctx.tapAt(icon, icon.contentRect().center());
        ctx.settle(600);
        ctx.save(QStringLiteral("demo%1-plan-bar-%2").arg(demo).arg(kind));
    }
}

} // namespace

ORVIX_SHOT_SCENE("demo1-floorplans", "demo 1: its floor plan, the living room, kitchen and "
                                     "bedroom plans with their camera, chart, forecast, web "
                                     "page and energy flow, the bars of a switch, a dimmer and "
                                     "a colour light")
{
    floorPlans(ctx, 1, 7, {14, 15, 16},
               {QStringLiteral("switch"), QStringLiteral("dimmer"), QStringLiteral("rgb")});
}

ORVIX_SHOT_SCENE("demo2-floorplans", "demo 2: its floor plan, the bars of a switch and a dimmer")
{
    floorPlans(ctx, 2, 3, {}, {QStringLiteral("switch"), QStringLiteral("dimmer")});
}

ORVIX_SHOT_SCENE("demo3-floorplans", "demo 3: its floor plan, the bars of a switch and a dimmer")
{
    floorPlans(ctx, 3, 6, {}, {QStringLiteral("switch"), QStringLiteral("dimmer")});
}
