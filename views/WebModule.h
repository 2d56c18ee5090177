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
// Lets a window take web views. A web view draws through OpenGL, and Qt gives a window an
// OpenGL surface only by making its native window anew, which brings it up above the others.
// Prepared before it is first shown, the window has that surface from the start and is never
// made anew; that costs the OpenGL driver's load (a large part of a start), so windows are
// prepared only where web pages will show. A window already shown is made anew at once, here,
// before its first web view comes: the windows it owns (the full-screen host, a modal dialog)
// are then raised above it again. Nothing happens where the web engine module is missing, the
// platform offers no OpenGL, or the window is prepared already.
void prepareWindowForWebViews(QWidget *window);
// The window has the OpenGL surface (or will have it when it is made).
bool windowPreparedForWebViews(const QWidget *window);
