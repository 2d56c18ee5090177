// Scenes of the energy views: the flow overview with its arrows, the EV charger row in each
// state and the overview on a floor plan (demo 1), and, against the gateway test peer on
// 127.0.0.1, the energy-manager element rows, the gateway's chart page in an energy chart row
// and the energy-manager dialog.

#include "PeerAccount.h"
#include "ShotContext.h"

#include "cells/TorvixOCPPChargerCell.h"
#include "cells/TorvixSEMElementCell.h"
#include "cells/TorvixWebCell.h"
#include "core/Localisation.h"
#include "model/TorvixPageComponent.h"
#include "shell/TMainForm.h"
#include "shell/TSEMForm.h"
#include "views/TBrowserFrame.h"
#include "views/TorvixSEMOverview.h"
#include "widgets/ToLabel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

namespace {

// Pictures the energy views with data from two sources. In the demo scene the code packs values as
// base64 JSON and writes them into the flow overview and the charger row itself, so the pictures
// do not hang on the demo's changing flows. In the peer scene nothing is written: the code waits
// until the values of a GatewayPeer show in the widgets. Written overview values last until the
// demo's next refresh, so setting, settling briefly and saving belong together.
QString base64Json(const QJsonObject &object)
{
    // Base64 is plain ASCII, so the conversion from Latin-1 loses nothing.
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

// Searches the window's whole widget tree on each call, because an overview may exist without
// being visible. Returns null when none shows, so callers wait for one before dereferencing the
// result, and call again after a page change instead of keeping the pointer.
TorvixSEMOverview *visibleOverview(ShotContext &ctx)
{
    for (TorvixSEMOverview *view : ctx.form().findChildren<TorvixSEMOverview *>()) {
        if (view->isVisible())
            return view;
    }
    return nullptr;
}

// One charger picture: the name ends the picture's file name, while the status and the fast flag
// go into the row's value.
struct ChargerState
{
    const char *name;
    int status;
    bool fast;
};

} // namespace

ORVIX_SHOT_SCENE("energy", "demo 1's energy page: the flow overview with its arrows and the EV "
                           "charger row in each state; the overview on the bedroom plan")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Energy"));
    ctx.waitFor([&ctx] { return visibleOverview(ctx) != nullptr; },
                QStringLiteral("the energy flow overview"));
    // The demo's flows follow the time of day: the pictures show a sunny afternoon.
    const QString afternoon =
        base64Json({{"A", -0.46}, {"B", 3.8}, {"C", -1.2}, {"D", 6.4}, {"E", 10}, {"F", 2.1}});
    visibleOverview(ctx)->setValue(afternoon);
    ctx.settle(150); // before the demo's next refresh
    ctx.save(QStringLiteral("energy-overview"));
    ctx.saveWidget(*visibleOverview(ctx)->parentWidget(), QStringLiteral("energy-overview-row"));

    TorvixBaseCell &row = ctx.row(QStringLiteral("Car charger"));
    // The row is fetched by caption as a base cell and cast here, so that a wrong type can be
    // reported with its actual class name.
    auto *found = dynamic_cast<TorvixOCPPChargerCell *>(&row);
    if (!found) {
        QStringList seen;
        // The message also lists each charger cell in the window by class name followed by 1 if
        // visible or 0 if not, which tells a hidden charger row from an absent one. The component
        // pointer is tested first because it may be null.
        for (TorvixBaseCell *cell : ctx.form().findChildren<TorvixBaseCell *>())
            if (cell->pagecomponent && cell->pagecomponent->cType == QLatin1String("ocppcharger"))
                seen << QString::fromLatin1(cell->metaObject()->className()) +
                            QString::number(cell->isVisible());
        throw ShotFailure{QStringLiteral("the charger row is a %1; %2")
                              .arg(QString::fromLatin1(row.metaObject()->className()),
                                   seen.join(QLatin1Char(',')))};
    }
    TorvixOCPPChargerCell &charger = *found;
    ctx.settle(600);
    ctx.save(QStringLiteral("energy-charger-page"));
    // The status numbers have gaps, so they are spelled out here and not taken from the position.
    // Status 2 appears twice, told apart by the fast flag.
    const ChargerState states[] = {
        {"available", 0, false},    {"preparing", 1, false}, {"charging", 2, false},
        {"charging-fast", 2, true}, {"suspended", 4, false}, {"finishing", 5, false},
        {"unavailable", 7, false},  {"faulted", 8, false},
    };
    for (const ChargerState &state : states) {
        // The current follows the fast flag alone: "charging-fast" sends status 2 with 31.7, while
        // "charging" and even "faulted" send 15.6.
        charger.setValue(charger.statusKey(), QString(),
                         base64Json({{"status", state.status},
                                     {"currentCurrent", state.fast ? 31.7 : 15.6},
                                     {"fast", state.fast}}),
                         0);
        ctx.settle(300);
        // The whole window: a classic row is see-through over the page's picture.
        ctx.save(QStringLiteral("charger-") + QLatin1String(state.name));
    }

    ctx.openPage(QStringLiteral("Bedroom plan"));
    ctx.waitFor([&ctx] { return visibleOverview(ctx) != nullptr; },
                QStringLiteral("the overview on the plan"));
    ctx.settle(800);
    // Set after the long settle, not before it, since a demo refresh in between would replace the
    // values.
    visibleOverview(ctx)->setValue(afternoon);
    ctx.settle(150);
    ctx.save(QStringLiteral("energy-floorplan"));
}

ORVIX_SHOT_SCENE("energy-peer", "the gateway test peer's energy manager: element rows, the "
                                "flow overview, its chart page in an energy chart row and the "
                                "energy-manager dialog")
{
    // The peer lives until the scene's closing brace, or until a failure is thrown, and must exist
    // before the account that talks to it is shown.
    GatewayPeer peer(ctx.design() == ShotDesign::One ? 1 : 0);
    showPeerAccount(ctx);
    ctx.openPage(QStringLiteral("Energy"));
    auto &element = ctx.rowOf<TorvixSEMElementCell>(QStringLiteral("House battery"));
    // The label holds text in the current language, so it is compared with the translated word; a
    // literal "Active" would time out in other languages.
    ctx.waitFor(
        [&element] { return element.bottomLabel->text() == Translate(QStringLiteral("Active")); },
        QStringLiteral("the element from the peer"));
    // The overview may not be visible yet, so null is ruled out before its values are read. An F
    // above zero counts as the peer's values having arrived.
    ctx.waitFor([&ctx] { return visibleOverview(ctx) && visibleOverview(ctx)->values().F > 0; },
                QStringLiteral("the energy values from the peer"));
    ctx.settle(600);
    ctx.save(QStringLiteral("energy-peer-rows"));

    auto &chart = ctx.rowOf<TorvixWebCell>(QStringLiteral("Energy chart"));
    ctx.waitFor([&chart] { return chart.webv->title() == QLatin1String("orvix energy chart"); },
                QStringLiteral("the peer's chart page in the chart row"), 60000);
    // The returned row is not needed: the lookup is repeated to have the row in view after a wait
    // that may have been long.
    ctx.rowOf<TorvixWebCell>(QStringLiteral("Energy chart"));
    // The wait above checks the page's title only, so this pause gives its content time to be
    // drawn.
    ctx.settle(1500);
    ctx.save(QStringLiteral("energy-chart-row"));

    ctx.form().SEMmenuClick();
    auto *dialog = ctx.form().findChild<TSEMForm *>();
    if (!dialog)
        throw ShotFailure{QStringLiteral("the main window has no energy-manager dialog")};
    ctx.waitFor(
        [dialog] {
            // All three must hold at once. The count is exact, so a peer profile with more or
            // fewer than four elements makes this wait fail.
            return dialog->cells().size() == 4 &&
                   dialog->browser()->title() == QLatin1String("orvix energy chart") &&
                   dialog->splitButton()->isVisible();
        },
        QStringLiteral("the dialog's elements and chart"), 60000);
    ctx.settle(1500);
    ctx.save(QStringLiteral("energy-dialog"));
    dialog->SplitButtonClick();
    ctx.waitFor([dialog] { return dialog->splitButton()->isVisible(); },
                QStringLiteral("the chart of split phases"), 20000);
    ctx.settle(1500);
    ctx.save(QStringLiteral("energy-dialog-split"));
    // Done while the peer still exists, as it is destroyed when the scene returns.
    dialog->OKButtonClick();
    ctx.settle(500);
}
