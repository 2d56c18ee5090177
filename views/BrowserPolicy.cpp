/*
 * Decides by scheme which addresses the embedded browser may open or fetch, and builds the HTML
 * shown when a load fails. Both checks are allow lists built on the same two helpers, so a scheme
 * that is not named is refused. Nothing is stored between calls; each answer depends on the
 * arguments alone.
 */
#include "views/BrowserPolicy.h"

namespace {

bool schemeIn(const QUrl &url, std::initializer_list<QLatin1String> schemes)
{
    const QString scheme = url.scheme().toLower();
    for (const QLatin1String allowed : schemes)
        if (scheme == allowed)
            return true;
    return false;
}

// The host is required as well, so "http:" with nothing behind it is refused.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           schemeIn(url, {QLatin1String("http"), QLatin1String("https")});
}

} // namespace

QString loadErrorPage(const QUrl &url, const ErrorPageLook &look)
{
    // Only the password is dropped; a user name in the address stays visible.
    const QString shown = url.toDisplayString(QUrl::RemovePassword);
    // All five texts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a "%1" inside the heading or a percent code in the address could be taken for a
    // place.
    return QStringLiteral("<html><head><meta name=\"viewport\" content=\"width=device-width\">"
                          "<style>html, body { margin: 0; height: 100%; overflow: hidden;"
                          " background: %1; color: %2; font-family: sans-serif; }"
                          " div { display: flex; flex-direction: column; justify-content: center;"
                          " align-items: center; height: 100%; padding: 0 12px;"
                          " box-sizing: border-box; text-align: center; }"
                          " h1 { font-size: 16px; font-weight: 600; margin: 0 0 6px; }"
                          " p { font-size: 12px; margin: 0; color: %3; overflow-wrap: anywhere; }"
                          "</style></head><body><div><h1>%4</h1><p>%5</p></div></body></html>")
        .arg(look.background.name(), look.text.name(), look.faint.name(),
             look.heading.toHtmlEscaped(), shown.toHtmlEscaped());
}

bool showsLoadError(int code)
{
    // Every code but the aborted one counts as an error, 0 included.
    return code != -3;
}

bool navigationAllowed(const QUrl &url)
{
    return isWebAddress(url) || url == QUrl(QStringLiteral("about:blank")) ||
           schemeIn(url, {QLatin1String("data")});
}

bool requestAllowed(const QUrl &url)
{
    return isWebAddress(url) ||
           schemeIn(url, {QLatin1String("data"), QLatin1String("blob"), QLatin1String("about"),
                          QLatin1String("ws"), QLatin1String("wss")});
}
