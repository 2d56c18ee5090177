// Scenes of the demos' floor-plan pages: the plans with their live icons, and the bar that
// a click on an icon opens.

#include "ShotContext.h"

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
    for (TorvixPhotoIcon *icon : ctx.form().findChildren<TorvixPhotoIcon *>()) {
        if (icon->isVisible() && icon->pc && icon->pc->Name == caption)
            return *icon;
    }
    throw ShotFailure{QStringLiteral("no icon \"%1\" on a shown floor plan").arg(caption)};
}

// Every floor-plan page of the running demo, one picture each; then the bar of one icon.
void floorPlans(ShotContext &ctx, int demo, const QString &plan, const QString &caption)
{
    ctx.startDemo(demo);
    for (TorvixPageComponent *page : ctx.pages()) {
        if (page->iex != 1)
            continue;
        ctx.openPage(page->Name);
        ctx.settle(1500); // the plan's later layout passes
        ctx.save(QStringLiteral("demo%1-plan-%2").arg(demo).arg(fileWord(page->Name)));
    }
    ctx.openPage(plan);
    ctx.settle(1500);
    TorvixPhotoIcon &icon = iconOf(ctx, caption);
    ctx.tapAt(icon, icon.contentRect().center());
    ctx.save(QStringLiteral("demo%1-plan-popup").arg(demo));
}

} // namespace

ORVIX_SHOT_SCENE("demo1-floorplans", "demo 1: every floor plan, then a switch's bar")
{
    floorPlans(ctx, 1, QStringLiteral("Floor plan"), QStringLiteral("Hall light"));
}

ORVIX_SHOT_SCENE("demo2-floorplans", "demo 2: its floor plan, then a switch's bar")
{
    floorPlans(ctx, 2, QStringLiteral("Floor plan"), QStringLiteral("Projector"));
}

ORVIX_SHOT_SCENE("demo3-floorplans", "demo 3: its floor plan, then a switch's bar")
{
    floorPlans(ctx, 3, QStringLiteral("Floor plan"), QStringLiteral("Television"));
}
