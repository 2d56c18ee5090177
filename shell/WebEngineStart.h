#pragma once

// Applies the web engine's environment for this run (applyWebEngineEnvironment) and
// starts the engine in this process; the Qt event loop drives it from then on. Needs
// the QApplication. The one place the program entry links the web engine.
void startWebEngine();
