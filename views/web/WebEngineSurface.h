#pragma once

#include "views/WebSurface.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineLoadingInfo;

// One page of the web engine as a surface of the browser frame. New windows and tabs the page
// asks for are refused, navigation goes through the frame's rule, and main-frame load errors
// are reported instead of the engine's own error page.
class WebEngineSurface : public QWebEngineView, public IWebSurface
{
    Q_OBJECT
public:
    WebEngineSurface(QWidget *parent, IWebSurface::Events events);

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void loadHtml(const QString &html, const QUrl &baseUrl) override;
    void goBack() override { back(); }
    void goForward() override { forward(); }
    void reloadPage() override { reload(); }
    void stopLoading() override { stop(); }
    void closePage() override;
    void setZoom(qreal factor) override { setZoomFactor(factor); }

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);

    IWebSurface::Events m_events;
};

// The page of a surface: asks the frame's rule before it leaves for another address and opens
// no windows.
class WebEngineSurfacePage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebEngineSurfacePage(QWebEngineProfile *profile, std::function<bool(const QUrl &)> allowed,
                         QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    std::function<bool(const QUrl &)> m_allowed;
};
