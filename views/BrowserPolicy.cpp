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

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           schemeIn(url, {QLatin1String("http"), QLatin1String("https")});
}

} // namespace

QString loadErrorPage(const QUrl &url, const QString &errorText, int code)
{
    const QString shown = url.toDisplayString(QUrl::RemovePassword);
    return QStringLiteral("<html><body bgcolor=\"white\"><h2 style=\"font-family:sans-serif;"
                          "overflow-wrap:anywhere\">Failed to load URL ") +
           shown.toHtmlEscaped() + QStringLiteral(" with error ") + errorText.toHtmlEscaped() +
           QStringLiteral(" (") + QString::number(code) + QStringLiteral(").</h2></body></html>");
}

bool showsLoadError(int code)
{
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
