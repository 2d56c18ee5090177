#pragma once

namespace orvixtest {

// Adds the process-wide state of the model to the program state a test must leave as it found
// it: the design, its scheme and the scale (put back by a ProgramStateScope), and whether a
// controller and a main window are published.
void addModelState();

} // namespace orvixtest
