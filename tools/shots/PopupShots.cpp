// Scenes of the popups and prompts that other scenes do not reach: the shutter popup with
// its slat ring, the PIN prompt, the validation-code prompt and a long warning.

#include "ShotContext.h"

#include "cells/TJalzPopupForm.h"
#include "core/DialogHooks.h"
#include "model/TorvixPageComponent.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "widgets/TorvixBaseCell.h"

ORVIX_SHOT_SCENE("popups", "over demo 1: the shutter popup with its slat ring, the PIN prompt, "
                           "the validation-code prompt and a long warning")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Bedroom"));
    ctx.settle();
    JalzPopupBinding binding;
    binding.title = ctx.row(QStringLiteral("Curtains")).pagecomponent->Name;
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
    // The program's own texts, as the account check asks for the code and the gateway's
    // service refuses (the popups translate what they are handed).
    popups.askCode(QStringLiteral("Validation code"),
                   QStringLiteral("Found on web interface of device"), 4711, [](bool) {});
    ctx.settle();
    ctx.save(QStringLiteral("popup-code"));
    popups.endAllWaits();
    popups.popupOK(QStringLiteral("Warning"),
                   QStringLiteral("orvix Connect Service: This service is not available for "
                                  "rhis device at this moment (subscription set for other "
                                  "devices)."));
    ctx.settle();
    ctx.save(QStringLiteral("popup-warning"));
    popups.defaultClosePopup();
}
