/*
 * Shows one page on the default profile and passes its title changes and failed loads to the
 * callbacks in m_events, where an empty callback is skipped. The page class decides on navigation
 * with its own copy of the navigationAllowed callback. Both createWindow overrides return null, so
 * a request for a new window opens nothing.
 */
#include "views/web/WebEngineSurface.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

WebEngineSurfacePage::WebEngineSurfacePage(QWebEngineProfile *profile,
                                           std::function<bool(const QUrl &)> allowed,
                                           QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_allowed(std::move(allowed))
{
}

bool WebEngineSurfacePage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // Without a rule every navigation is accepted; with one, frames inside the page are asked
    // about too, as the main-frame flag is ignored.
    return !m_allowed || m_allowed(url);
}

QWebEnginePage *WebEngineSurfacePage::createWindow(WebWindowType)
{
    return nullptr;
}

WebEngineSurface::WebEngineSurface(QWidget *parent, IWebSurface::Events events)
    : QWebEngineView(parent)
    , m_events(std::move(events))
{
    // The page has to be set before the connects below, which attach to whatever page() returns at
    // that moment.
    setPage(new WebEngineSurfacePage(QWebEngineProfile::defaultProfile(), m_events.navigationAllowed,
                                     this));
    connect(page(), &QWebEnginePage::loadingChanged, this, &WebEngineSurface::loadingChanged);
    connect(page(), &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (m_events.titleChanged)
            m_events.titleChanged(title);
    });
}

void WebEngineSurface::loadHtml(const QString &html, const QUrl &baseUrl)
{
    setHtml(html, baseUrl);
}

void WebEngineSurface::closePage()
{
    stop();
    page()->setUrl(QUrl(QStringLiteral("about:blank")));
}

QWebEngineView *WebEngineSurface::createWindow(QWebEnginePage::WebWindowType)
{
    return nullptr;
}

void WebEngineSurface::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !m_events.loadError)
        return;
    // A server's own page for an HTTP error stays; only loads that brought no page report.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ||
        info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain)
        return;
    // A refused connection gets here, while a 404 answer has already returned above.
    m_events.loadError(info.url(), info.errorString(), info.errorCode());
}
