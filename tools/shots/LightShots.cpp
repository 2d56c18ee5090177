// Scenes of the light rows of demo 1: dimmers, the colour temperature popup and the colour
// wheel popup in its three modes.

#include "ShotContext.h"

#include "cells/TColorTempPopupForm.h"
#include "cells/TColorWheelPopupForm.h"
#include "core/DialogHooks.h"
#include "widgets/TScrollBoxFix.h"

namespace {

// A tap on the row's own background, left of its controls.
void tapRow(ShotContext &ctx, const QString &caption)
{
    TorvixBaseCell &row = ctx.row(caption);
    ctx.tapAt(row, QPoint(row.width() / 4, qRound(row.innerHeight / 2)));
}

void closeOverlay(QWidget *content)
{
    if (content && dialogHooks().closeOverlayWindow)
        dialogHooks().closeOverlayWindow(content);
}

} // namespace

ORVIX_SHOT_SCENE("lights", "demo 1: dimmer rows, the colour temperature popup, the plus/minus "
                           "view and the colour wheel popup in its three modes")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Living room"));
    ctx.settle(3500);
    ctx.save(QStringLiteral("lights-dimmers"));
    tapRow(ctx, QStringLiteral("Ceiling light"));
    ctx.waitFor([] { return TColorTempPopupForm::existing() &&
                            TColorTempPopupForm::existing()->isVisible(); },
                QStringLiteral("the colour temperature popup"));
    ctx.settle();
    ctx.save(QStringLiteral("lights-colortemp"));
    closeOverlay(TColorTempPopupForm::existing());
    ctx.settle();

    ctx.openPage(QStringLiteral("Kitchen"));
    ctx.save(QStringLiteral("lights-plusminus"));

    ctx.openPage(QStringLiteral("Bedroom"));
    // The rows take the demo's values from the refresh after the page showed.
    ctx.settle(3500);
    ctx.save(QStringLiteral("lights-colorrow"));
    tapRow(ctx, QStringLiteral("Color wall"));
    TColorWheelPopupForm *popup = TColorWheelPopupForm::existing();
    ctx.waitFor([popup] { return popup && popup->scrollBox()->isVisible(); },
                QStringLiteral("the colour wheel popup"));
    ctx.settle();
    ctx.save(QStringLiteral("lights-wheel"));
    popup->setSelectionType(2);
    ctx.settle();
    ctx.save(QStringLiteral("lights-sliders"));
    popup->setSelectionType(3);
    ctx.settle();
    ctx.save(QStringLiteral("lights-brightness"));
    closeOverlay(popup->scrollBox());
    ctx.settle();
}
