// Scenes of the Sonos players: the row, the full-screen player with its rooms and favourites
// panels, and the compact control on a room plan; and, against the gateway test peer on
// 127.0.0.1, the album cover of a row and of a plan icon.

#include "PeerAccount.h"
#include "ShotContext.h"

#include "cells/TorvixImageCell.h"
#include "cells/TorvixSonosCell.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPhotoIcon.h"
#include "views/SonosRemote.h"
#include "views/TSonosFSView.h"
#include "views/TorvixSonosCompact.h"

namespace {

const QString player = QStringLiteral("Living room speakers");

} // namespace

ORVIX_SHOT_SCENE("sonos", "demo 1's Sonos row, its full-screen player with the rooms and the "
                          "favourites panels, and the compact control on the living room plan")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Media"));
    auto &row = ctx.rowOf<TorvixSonosCell>(player);
    ctx.waitFor([&] { return row.state().online; }, QStringLiteral("the player's status"));
    ctx.settle(1200);
    ctx.save(QStringLiteral("sonos-row"));
    ctx.tap(*row.fsButton);
    TSonosFSView *view = row.fullScreenView();
    if (!view)
        throw ShotFailure{QStringLiteral("the full-screen player did not open")};
    ctx.settle(1200);
    ctx.save(QStringLiteral("sonos-player"));
    ctx.tap(*view->roomButton);
    ctx.settle(800);
    ctx.save(QStringLiteral("sonos-rooms"));
    ctx.tap(*view->favplButton);
    ctx.settle(800);
    ctx.save(QStringLiteral("sonos-favourites"));
    ctx.tap(*view->exitButton);
    ctx.settle(600);

    // The room's plan in the main area, from the house plan; a window too narrow for the
    // menu column opens it in its one frame.
    TorvixPhotoIcon *room = nullptr;
    if (TorvixBaseCell *plan = ctx.rowIfShown(QStringLiteral("Floor plan"))) {
        ctx.tap(*plan);
        ctx.settle(1500);
        for (TorvixPhotoIcon *icon : ctx.layout().findChildren<TorvixPhotoIcon *>()) {
            if (icon->isVisible() && icon->pc &&
                icon->pc->Name == demoText(QStringLiteral("Living room plan")))
                room = icon;
        }
    }
    if (room)
        ctx.tapAt(*room, room->contentRect().center());
    else
        ctx.openPage(QStringLiteral("Living room plan"));
    ctx.settle(1500);
    for (TorvixPhotoIcon *icon : ctx.layout().findChildren<TorvixPhotoIcon *>()) {
        auto *compact = icon->hostedView<TorvixSonosCompact>();
        if (icon->isVisible() && compact)
            ctx.waitFor([&] { return compact->state().online; },
                        QStringLiteral("the compact player's status"));
    }
    ctx.settle(600);
    ctx.save(QStringLiteral("sonos-compact"));
}

ORVIX_SHOT_SCENE("albumcover-peer", "the gateway test peer's album cover in a row of its media "
                                    "page and on an icon of its ground-floor plan")
{
    GatewayPeer peer(ctx.design() == ShotDesign::One ? 1 : 0);
    peer.command(QStringLiteral("value 4/0/2 http://127.0.0.1/art/blue.png"));
    showPeerAccount(ctx);
    // The pages in the main area, as a tap on their rows of the menu opens them; a window too
    // narrow for the menu shows them in its one frame.
    const auto open = [&ctx](const QString &title) {
        if (TorvixBaseCell *row = ctx.rowIfShown(title)) {
            ctx.tap(*row);
            ctx.settle(1500);
        } else {
            ctx.openPage(title);
        }
    };
    open(QStringLiteral("Media"));
    auto &cover = ctx.rowOf<TorvixImageCell>(QStringLiteral("Now playing"));
    ctx.waitFor([&cover] { return !cover.cover().isNull(); }, QStringLiteral("the row's cover"));
    ctx.settle(600);
    ctx.save(QStringLiteral("albumcover-row"));

    open(QStringLiteral("Ground floor"));
    const auto iconCover = [&ctx]() -> const TorvixPhotoIcon * {
        for (const TorvixPhotoIcon *icon : ctx.layout().findChildren<TorvixPhotoIcon *>()) {
            if (icon->isVisible() && icon->kind == QLatin1String("albumcover"))
                return icon;
        }
        return nullptr;
    };
    ctx.waitFor(
        [&iconCover] {
            const TorvixPhotoIcon *icon = iconCover();
            return icon && !icon->shown.isNull();
        },
        QStringLiteral("the plan icon's cover"));
    ctx.settle(600);
    ctx.save(QStringLiteral("albumcover-plan"));
}
