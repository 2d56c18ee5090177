#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class QWidget;

// What the program sees of one embedded web page: the surface the web engine draws into.
// The engine lives in a module of its own (views/web, the "orvix_web" plugin) that is loaded
// only when the first browser frame is made, so a start without web content never maps the
// engine's library. Everything here is plain C++ and Qt Core, so both sides share it without
// sharing a library.
class IWebSurface
{
public:
    // The events of the page. The surface calls them on the main thread.
    struct Events
    {
        // A main-frame load failed; code is the engine's error code (negative numbers).
        std::function<void(const QUrl &url, const QString &errorText, int code)> loadError;
        std::function<void(const QString &title)> titleChanged;
        // The page wants to leave for an address: true lets it go.
        std::function<bool(const QUrl &url)> navigationAllowed;
    };

    virtual ~IWebSurface() = default;
    // The widget to place: the surface is owned by it, and goes when it is deleted.
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    // Shows an HTML text; its relative addresses are resolved against baseUrl.
    virtual void loadHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reloadPage() = 0;
    virtual void stopLoading() = 0;
    // Ends the page (its scripts and connections) ahead of the widget's deletion.
    virtual void closePage() = 0;
    // Draws the page this many times its own size (1: as the page gives it).
    virtual void setZoom(qreal factor) = 0;
};

// The module's entry: makes surfaces. The first call starts the engine.
class IWebEngineModule
{
public:
    virtual ~IWebEngineModule() = default;
    // A new surface, a child of parent, reporting to events.
    virtual IWebSurface *createSurface(QWidget *parent, IWebSurface::Events events) = 0;
};

#define IWebEngineModule_iid "org.orvix.IWebEngineModule/1.0"
Q_DECLARE_INTERFACE(IWebEngineModule, IWebEngineModule_iid)
