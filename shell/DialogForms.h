#pragma once

class TMainForm;

// Makes the dialog forms that the main window's commands open, once, with the window
// as their owner, and hands them to it: the design dialog, the alert log, the presence
// simulation, the about box, the firmware update, the clean-screen window and the
// introduction pages.
void createDialogForms(TMainForm &window);
