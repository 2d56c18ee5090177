#pragma once

class IWebEngineModule;
class QString;

// Finds and loads the web engine module ("orvix_web") on its first use: beside the program,
// then in the build's own output folder. Later calls give the same module; nullptr when it
// cannot be loaded (the reason is logged once). Main thread only.
IWebEngineModule *webEngineModule();
// The web engine module is loaded in this process.
bool webEngineModuleLoaded();
// Puts another module in place of the real one (tests); nullptr goes back to the real one.
void useWebEngineModule(IWebEngineModule *module);
