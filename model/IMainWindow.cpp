/*
 * Keeps a borrowed pointer to the main window; replacing it deletes nothing.
 */
#include "model/IMainWindow.h"

namespace {

IMainWindow *current = nullptr;

} // namespace

IMainWindow *MainWindow()
{
    return current;
}

void setMainWindow(IMainWindow *window)
{
    current = window;
}
