/*
 * Creates web surfaces and, before the first one, sets up the default profile that they share. The
 * request guard and the settings are put on that profile rather than on single pages, so they hold
 * for each surface made later. m_started keeps later calls from installing them again.
 */
#include "views/web/WebEnginePlugin.h"

#include "views/BrowserPolicy.h"
#include "views/web/WebEngineSurface.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Blocks every request of a page for anything but the web and its own inline data, so
// gateway-made HTML cannot read local files.
class WebRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!requestAllowed(info.requestUrl()))
            info.block(true);
    }
};

} // namespace

void WebEnginePlugin::startEngine()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    // The profile does not take ownership of its interceptor, so the plugin is made its parent and
    // deletes it.
    profile->setUrlRequestInterceptor(new WebRequestGuard(this));
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // WebEngineSurface hands failed loads to its loadError callback, which takes the place of the
    // engine's page.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    m_started = true;
}

IWebSurface *WebEnginePlugin::createSurface(QWidget *parent, IWebSurface::Events events)
{
    if (!m_started)
        startEngine();
    return new WebEngineSurface(parent, std::move(events));
}
