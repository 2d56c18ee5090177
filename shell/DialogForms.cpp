/*
 * Registers with the main window one factory lambda per dialog form. Nothing is built here: when a
 * factory runs, it creates its form with the window as parent and, for most of them, connects the
 * form's completion callback to a method of the window.
 */
#include "shell/DialogForms.h"

#include "shell/TAboutForm.h"
#include "shell/TAlertLogForm.h"
#include "shell/TCleanScreenForm.h"
#include "shell/TFirmwareUpdateForm.h"
#include "shell/TIntroForm.h"
#include "shell/TMainForm.h"
#include "shell/TSimulationForm.h"
#include "shell/TStyleForm.h"

void createDialogForms(TMainForm &window)
{
    // The forms are the window's children: they go with it. Each is made when first shown:
    // a start shows none of them before its first page.
    TMainForm *owner = &window;
    // The pointer is captured by value, since the local variable is gone once this function
    // returns. kanzo() is read when the form is made, not now.
    window.setFeatureDialogMaker(ShellDialog::Style, [owner] {
        auto *style = new TStyleForm(owner->kanzo(), owner);
        style->onDone = [owner] { owner->StyleDone(); };
        return style;
    });
    window.setFeatureDialogMaker(ShellDialog::AlertLog, [owner] {
        auto *alerts = new TAlertLogForm(owner->kanzo(), owner);
        alerts->onDone = [owner] { owner->AlertLogDone(); };
        return alerts;
    });
    window.setFeatureDialogMaker(ShellDialog::Simulation, [owner] {
        auto *simulation = new TSimulationForm(owner->kanzo(), owner);
        simulation->onDone = [owner] { owner->SimulationDone(); };
        return simulation;
    });
    window.setModalDialogMaker(ModalDialog::About, [owner] { return new TAboutForm(owner); });
    window.setFeatureDialogMaker(ShellDialog::FirmwareUpdate, [owner] {
        auto *firmware = new TFirmwareUpdateForm(owner->kanzo(), owner);
        firmware->onDone = [owner] { owner->FirmwareUpdateDone(); };
        return firmware;
    });
    window.setCleanScreenFormMaker([owner] { return new TCleanScreenForm(owner); });
    // Finishing the introduction leads straight on to the window's style settings command, unlike
    // the forms above, whose callbacks report back that they are done.
    window.setIntroFormMaker([owner] {
        auto *intro = new TIntroForm(owner->kanzo(), owner);
        intro->onIntroDone = [owner] { owner->StyleSettingsMenuClick(); };
        return intro;
    });
}
