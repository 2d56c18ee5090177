#pragma once

class IWebEngineModule;
class QString;

// The web engine module ("orvix_web", see programModule()), loaded on its first use; nullptr
// when it cannot be loaded. Main thread only.
IWebEngineModule *webEngineModule();
// The web engine module is loaded in this process.
bool webEngineModuleLoaded();
// Puts another module in place of the real one (tests); nullptr goes back to the real one.
void useWebEngineModule(IWebEngineModule *module);
