// Scenes of the embedded browser: a web row showing a page of tools/web_peer.py on 127.0.0.1
// and the error page of a refused address, on the demos' pages that carry a web row.

#include "ShotContext.h"

#include "cells/TorvixWebCell.h"
#include "pages/TorvixLayout.h"
#include "model/TorvixPageComponent.h"
#include "views/TBrowserFrame.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <memory>

namespace {

// The web test peer for the length of a scene.
class WebPeer
{
public:
    WebPeer()
    {
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(ORVIX_SOURCE_DIR "/tools/web_peer.py")});
        if (!m_process.waitForReadyRead(10000))
            throw ShotFailure{QStringLiteral("the web test peer did not start")};
        const QByteArray line = m_process.readLine().trimmed();
        m_port = line.startsWith("PORT ") ? line.mid(5).toUShort() : 0;
        if (m_port == 0)
            throw ShotFailure{QStringLiteral("the web test peer named no port")};
    }
    ~WebPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// The first web row among the node's descendants, or nullptr.
TorvixPageComponent *webNode(TorvixPageComponent *node)
{
    for (TorvixPageComponent *child : node->childeren) {
        if (child->cType == QLatin1String("url"))
            return child;
        if (!child->isPage() && !child->isPageLink())
            if (TorvixPageComponent *found = webNode(child))
                return found;
    }
    return nullptr;
}

// Opens the demo's page that holds a web row and gives back its row.
TorvixWebCell &webRow(ShotContext &ctx, int demo)
{
    ctx.startDemo(demo);
    for (TorvixPageComponent *page : ctx.pages()) {
        if (TorvixPageComponent *web = webNode(page)) {
            ctx.openPage(page->Name);
            ctx.settle(1500);
            return ctx.rowOf<TorvixWebCell>(web->Name);
        }
    }
    throw ShotFailure{QStringLiteral("demo %1 shows no web row").arg(demo)};
}

// The row's frame started at address (the demos' rows name no web address of their own), the
// page scrolled so that the row's top shows below the row before it.
void loadInto(ShotContext &ctx, TorvixWebCell &cell, const QString &address)
{
    for (QWidget *up = cell.parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            const QPoint top = cell.mapTo(scroll->widget(), QPoint(0, 0));
            scroll->verticalScrollBar()->setValue(top.y() - 120);
            break;
        }
    }
    cell.webv->FHomepage = address;
    cell.webv->CreateBrowser();
    ctx.settle(500);
}

} // namespace

ORVIX_SHOT_SCENE("web", "a web row with a page from 127.0.0.1, and the error page of a "
                        "refused address")
{
    WebPeer peer;
    TorvixWebCell &row = webRow(ctx, 3);
    loadInto(ctx, row, peer.address());
    ctx.waitFor([&row] { return row.webv->title() == QLatin1String("orvix web peer"); },
                QStringLiteral("the peer's page"), 30000);
    ctx.settle(1500);
    ctx.save(QStringLiteral("web-row"));
    ctx.saveWidget(*row.webv, QStringLiteral("web-frame"));

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    TorvixWebCell &other = webRow(ctx, 1);
    bool failed = false;
    QObject::connect(other.webv, &TBrowserFrame::errorPageShown, [&failed] { failed = true; });
    loadInto(ctx, other, refused);
    ctx.waitFor([&failed] { return failed; }, QStringLiteral("the error page"), 30000);
    ctx.settle(1500);
    ctx.save(QStringLiteral("web-error"));
}
