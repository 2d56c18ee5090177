// Scenes of the start screen and the three built-in demos: their start pages, and every page
// one by one.

#include "ShotContext.h"

#include "model/TorvixPageComponent.h"
#include "pages/TorvixLayout.h"

#include <QRegularExpression>

namespace {

QString fileWord(const QString &title)
{
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
    return title.toLower().replace(notWord, QStringLiteral("-"));
}

void everyPage(ShotContext &ctx, int demo)
{
    ctx.startDemo(demo);
    int number = 0;
    for (TorvixPageComponent *page : ctx.pages()) {
        ctx.openPage(page->Name);
        // A title without a Latin letter or digit (Russian) is named by its place instead.
        QString word = fileWord(page->Name);
        if (!word.contains(QRegularExpression(QStringLiteral("[a-z0-9]"))))
            word = QStringLiteral("page%1").arg(number, 2, 10, QLatin1Char('0'));
        ctx.save(QStringLiteral("demo%1-%2").arg(demo).arg(word));
        ++number;
    }
}

} // namespace

ORVIX_SHOT_SCENE("start", "the start screen of a first start: the season, the logo, the "
                          "tagline and the demo and settings buttons")
{
    ctx.applyDesign();
    ctx.settle(300);
    ctx.save(QStringLiteral("start"));
}

ORVIX_SHOT_SCENE("demo1", "demo 1 started from the orvix menu: its start page")
{
    ctx.startDemo(1);
    ctx.save(QStringLiteral("demo1-start"));
}

ORVIX_SHOT_SCENE("demo2", "demo 2: its start page, the page \"Security and access\" and the "
                          "meeting room, whose wall washers have their caption under the slider")
{
    ctx.startDemo(2);
    ctx.save(QStringLiteral("demo2-start"));
    ctx.openPage(QStringLiteral("Security and access"));
    ctx.save(QStringLiteral("demo2-security"));
    // A slow run may find the window back at the demo's reception (its return page) before the
    // row shows: the room is opened once more then.
    for (int attempt = 0;; ++attempt) {
        ctx.openPage(QStringLiteral("Meeting room"));
        try {
            ctx.row(QStringLiteral("Wall washers")); // scrolled into view
            break;
        } catch (const ShotFailure &) {
            if (attempt > 0)
                throw;
        }
    }
    ctx.settle(400);
    ctx.save(QStringLiteral("demo2-meeting-room"));
}

ORVIX_SHOT_SCENE("demo3", "demo 3: its start page and the page \"Climate and weather\"")
{
    ctx.startDemo(3);
    ctx.save(QStringLiteral("demo3-start"));
    ctx.openPage(QStringLiteral("Climate and weather"));
    ctx.save(QStringLiteral("demo3-climate"));
}

ORVIX_SHOT_SCENE("demo1-pages", "every page of demo 1, one picture each")
{
    everyPage(ctx, 1);
}

ORVIX_SHOT_SCENE("demo2-pages", "every page of demo 2, one picture each")
{
    everyPage(ctx, 2);
}

ORVIX_SHOT_SCENE("demo3-pages", "every page of demo 3, one picture each")
{
    everyPage(ctx, 3);
}

ORVIX_SHOT_SCENE("demo2-press", "demo 2: rows of the start page while their press highlight shows")
{
    ctx.startDemo(2);
    for (const char *caption : {"Entrance lights", "Open space"}) {
        TorvixBaseCell &row = ctx.row(QString::fromLatin1(caption));
        // The row's own background, left of its controls.
        ctx.tapAt(row, QPoint(row.width() / 3, row.height() / 2));
        ctx.save(QStringLiteral("demo2-press-") + fileWord(QString::fromLatin1(caption)));
        ctx.settle(1500);
    }
}

ORVIX_SHOT_SCENE("demo3-subpage", "demo 3: a room opened from the start page, with its back button")
{
    ctx.startDemo(3);
    ctx.tap(ctx.row(QStringLiteral("Lounge")));
    ctx.save(QStringLiteral("demo3-lounge"));
}
