#pragma once

class IWebEngineModule;
class QString;
class QWidget;

// The web engine module ("orvix_web", see programModule()), loaded on its first use; nullptr
// when it cannot be loaded. Main thread only.
IWebEngineModule *webEngineModule();
// The web engine module is loaded in this process.
bool webEngineModuleLoaded();
// Puts another module in place of the real one (tests); nullptr goes back to the real one.
void useWebEngineModule(IWebEngineModule *module);
// Lets a window take web views without being made anew. A web view draws through OpenGL, and
// Qt gives a window that is already shown an OpenGL surface by re-creating it: the new window
// then comes up above the others, the full-screen window among them. Prepared before it is
// first shown, the window has that surface from the start. Nothing happens where the web
// engine module is missing or the platform offers no OpenGL.
void prepareWindowForWebViews(QWidget *window);
