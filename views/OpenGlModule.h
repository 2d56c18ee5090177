#pragma once

#include <QtPlugin>

class QWidget;

// The module that holds Qt's OpenGL widgets: a window that will show web views takes an OpenGL
// child before it is made (see prepareWindowForWebViews), which only such windows need, so a
// start without web pages never maps Qt's OpenGL libraries.
class IOpenGlModule
{
public:
    virtual ~IOpenGlModule() = default;
    // A hidden OpenGL child of window, never shown, that makes Qt give the window an OpenGL
    // surface when it is made (and make a window that exists anew).
    virtual QWidget *createSurfaceHolder(QWidget *window) = 0;
};

#define IOpenGlModule_iid "org.orvix.IOpenGlModule/1.0"
Q_DECLARE_INTERFACE(IOpenGlModule, IOpenGlModule_iid)
