#pragma once

class TMainForm;

// Hands the main window the makers of the dialog forms that its commands open, each made
// once, when first shown, with the window as its owner: the design dialog, the alert log, the
// presence simulation, the about box, the firmware update, the clean-screen window and the
// introduction pages.
void createDialogForms(TMainForm &window);
