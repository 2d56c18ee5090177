// Scenes of the popups and prompts that other scenes do not reach: the shutter popup with
// its slat ring, the PIN prompt, the validation-code prompt and a long warning.

#include "ShotContext.h"

#include "cells/TJalzPopupForm.h"
#include "core/DialogHooks.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"

ORVIX_SHOT_SCENE("popups", "over demo 1: the shutter popup with its slat ring, the PIN prompt, "
                           "the validation-code prompt and a long warning")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Bedroom"));
    ctx.settle();
    JalzPopupBinding binding;
    binding.title = QStringLiteral("Blackout blind");
    TJalzPopupForm *shutter = TJalzPopupForm::open(binding, 1, 2, 40, 20);
    ctx.settle();
    ctx.save(QStringLiteral("popup-shutter"));
    dialogHooks().closeOverlayWindow(shutter);
    ctx.settle();

    MainPopups &popups = ctx.form().popups();
    popups.askPin(QStringLiteral("Settings"), QStringLiteral("4711"), [](bool) {});
    ctx.settle();
    ctx.save(QStringLiteral("popup-pin"));
    popups.endAllWaits();
    popups.askCode(QStringLiteral("Validate device"),
                   QStringLiteral("Enter the code that the gateway shows to validate this "
                                  "device for the remote route."),
                   4711, [](bool) {});
    ctx.settle();
    ctx.save(QStringLiteral("popup-code"));
    popups.endAllWaits();
    popups.popupOK(QStringLiteral("Warning"),
                   QStringLiteral("The gateway could not be reached on the local route nor on "
                                  "the remote route. Check the address and the network, then "
                                  "try again."));
    ctx.settle();
    ctx.save(QStringLiteral("popup-warning"));
    popups.defaultClosePopup();
}
