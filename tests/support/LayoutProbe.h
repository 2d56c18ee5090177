#pragma once

#include "gateway/ILayoutRoot.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixPageComponent.h"

#include <QPointer>
#include <QWidget>

namespace orvixtest {

// Stands in for the view tree the controller builds from a configuration: it
// keeps the two trees it was given and, like the view tree, takes the frame
// tree over (it frees it with itself).
class LayoutProbe : public QWidget, public ILayoutRoot
{
public:
    LayoutProbe(TorvixFrame *frameTree, TorvixPageComponent *pageTree)
        : frames(frameTree)
        , pages(pageTree)
    {
        if (frameTree)
            frameTree->setParent(this);
    }
    void processStatusData(const QString &text) override { status += text; }
    void RefreshValues() override {}
    void RefreshImages() override { ++imageRefreshes; }
    void GotoPageNr(int) override {}
    void iconsVisibilityUpdate() override {}
    bool hasPages() const override { return pages && !pages->childeren.isEmpty(); }
    void resetVisEnToAppOpen() override {}

    QPointer<TorvixFrame> frames;
    TorvixPageComponent *pages = nullptr;
    QString status;
    int imageRefreshes = 0;
};

// What a controller does with its view tree: the probes it builds in its place and
// its layout events.
struct LayoutEvents
{
    QList<QPointer<LayoutProbe>> made;
    int layoutChanges = 0;
    int loadFailures = 0;

    void watch(TKanzo &kanzo)
    {
        kanzo.createLayout = [this](TorvixFrame *frames, TorvixPageComponent *pages) {
            made << new LayoutProbe(frames, pages);
            return made.last().data();
        };
        kanzo.onLayoutChanged = [this] { ++layoutChanges; };
        kanzo.onLoadProfileFailed = [this] { ++loadFailures; };
    }
};

} // namespace orvixtest
