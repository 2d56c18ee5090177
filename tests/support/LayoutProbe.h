#pragma once

#include "gateway/ILayoutRoot.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"

#include <QObject>
#include <QPointer>

namespace orvixtest {

// Makes root the controller's view tree, as the main window's factory does.
inline void showLayout(TKanzo &kanzo, QObject &root)
{
    kanzo.createLayout = [&root](const FrameRecord *, TorvixPageComponent *) { return &root; };
    kanzo.recreateLayout();
}

// Stands in for the view tree the controller builds from a configuration: it
// keeps the frame records and the page tree it was given.
class LayoutProbe : public QObject, public ILayoutRoot
{
public:
    LayoutProbe(const FrameRecord *frameRecords, TorvixPageComponent *pageTree)
        : frames(frameRecords)
        , pages(pageTree)
    {}
    void processStatusData(const QString &text) override { status += text; }
    void RefreshValues() override {}
    void RefreshImages() override { ++imageRefreshes; }
    void GotoPageNr(int) override {}
    void iconsVisibilityUpdate() override {}
    bool hasPages() const override { return pages && !pages->childeren.isEmpty(); }
    void resetVisEnToAppOpen() override {}
    bool alertShowing() const override { return false; }

    const FrameRecord *frames = nullptr;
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
        kanzo.createLayout = [this](const FrameRecord *frames, TorvixPageComponent *pages) {
            made << new LayoutProbe(frames, pages);
            return made.last().data();
        };
        QObject::connect(&kanzo, &TKanzo::layoutChanged, [this] { ++layoutChanges; });
        QObject::connect(&kanzo.profiles(), &ProfileRequests::loadProfileFailed,
                         [this] { ++loadFailures; });
    }
};

} // namespace orvixtest
