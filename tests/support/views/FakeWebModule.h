#pragma once

#include "views/WebModule.h"
#include "views/WebSurface.h"

#include <QStringList>
#include <QWidget>

namespace orvixtest {

// Stands in for the web engine module while it lives: its surfaces record what they are told
// to show ("load <url>", "html <text>", "back", ...), and a test can raise a page's events.
class FakeWebModule : public IWebEngineModule
{
public:
    class Surface : public QWidget, public IWebSurface
    {
    public:
        Surface(QWidget *parent, IWebSurface::Events events, QStringList *log)
            : QWidget(parent)
            , events(std::move(events))
            , m_log(log)
        {}
        QWidget *widget() override { return this; }
        void load(const QUrl &url) override { m_log->append("load " + url.toString()); }
        void loadHtml(const QString &html, const QUrl &) override { m_log->append("html " + html); }
        void goBack() override { m_log->append("back"); }
        void goForward() override { m_log->append("forward"); }
        void reloadPage() override { m_log->append("reload"); }
        void stopLoading() override { m_log->append("stop"); }
        void closePage() override { m_log->append("close"); }
        void setZoom(qreal factor) override { zoom = factor; }
        qreal zoom = 1;

        IWebSurface::Events events;

    private:
        QStringList *m_log;
    };

    FakeWebModule() { useWebEngineModule(this); }
    ~FakeWebModule() override { useWebEngineModule(nullptr); }

    IWebSurface *createSurface(QWidget *parent, IWebSurface::Events events) override
    {
        auto *surface = new Surface(parent, std::move(events), &log);
        surfaces.append(surface);
        return surface;
    }

    QStringList log;
    QList<Surface *> surfaces;
};

} // namespace orvixtest
