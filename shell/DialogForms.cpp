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
    // The forms are the window's children: they go with it.
    TMainForm *owner = &window;
    auto *style = new TStyleForm(window.kanzo(), owner);
    style->onDone = [owner] { owner->StyleDone(); };
    window.setFeatureDialog(ShellDialog::Style, style);

    window.setFeatureDialogMaker(ShellDialog::AlertLog, [owner] {
        auto *alerts = new TAlertLogForm(owner->kanzo(), owner);
        alerts->onDone = [owner] { owner->AlertLogDone(); };
        return alerts;
    });

    auto *simulation = new TSimulationForm(window.kanzo(), owner);
    simulation->onDone = [owner] { owner->SimulationDone(); };
    window.setFeatureDialog(ShellDialog::Simulation, simulation);

    window.setModalDialog(ModalDialog::About, new TAboutForm(owner));
    auto *firmware = new TFirmwareUpdateForm(window.kanzo(), owner);
    firmware->onDone = [owner] { owner->FirmwareUpdateDone(); };
    window.setFeatureDialog(ShellDialog::FirmwareUpdate, firmware);
    window.setCleanScreenForm(new TCleanScreenForm(owner));

    auto *intro = new TIntroForm(window.kanzo(), owner);
    intro->onIntroDone = [owner] { owner->StyleSettingsMenuClick(); };
    window.setIntroForm(intro);
}
