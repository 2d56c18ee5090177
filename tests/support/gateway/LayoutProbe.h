#pragma once

#include "gateway/ProfileRequests.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace orvixtest {

// Hands root what the controller has for its view tree, as the main window's ViewTree does.
template <class Root> void followController(TKanzo &kanzo, Root &root)
{
    QObject::connect(&kanzo, &TKanzo::statusDataArrived, &root,
                     [&root](const QString &text) { root.processStatusData(text); });
    QObject::connect(&kanzo, &TKanzo::valuesDue, &root, [&root] { root.RefreshValues(); });
    QObject::connect(&kanzo, &TKanzo::imagesArrived, &root, [&root] { root.RefreshImages(); });
    QObject::connect(&kanzo, &TKanzo::gatewayConnected, &root, [&root] {
        if (root.hasPages())
            root.resetVisEnToAppOpen();
    });
    kanzo.alertOnScreen = [shown = QPointer<Root>(&root)] {
        return shown && shown->alertShowing();
    };
}

// Makes root the controller's view tree, as the main window does.
template <class Root> void showLayout(TKanzo &kanzo, Root &root)
{
    followController(kanzo, root);
}

// Stands in for the main window's ViewTree: a root made (make) each time the controller's
// configuration is shown, dropped before the configuration goes, and handed what the
// controller has for it.
template <class Root> struct ViewTreeStandIn
{
    std::function<Root *(const FrameRecord *frames, TorvixPageComponent *pages)> make;
    QList<QPointer<Root>> made;
    int layoutChanges = 0;
    int loadFailures = 0;
    QObject scope;

    // The root shown now, or nullptr.
    Root *current() const { return made.isEmpty() ? nullptr : made.last().data(); }
    void drop()
    {
        if (!made.isEmpty())
            delete made.last().data();
    }
    void watch(TKanzo &kanzo)
    {
        QObject::connect(&kanzo, &TKanzo::configurationEnding, &scope, [this] { drop(); });
        QObject::connect(&kanzo, &TKanzo::configurationShown, &scope, [this, &kanzo] {
            drop();
            made << make(kanzo.startFrame(), kanzo.pageTree());
            if (Root *root = current())
                followController(kanzo, *root);
            ++layoutChanges;
        });
        QObject::connect(&kanzo.profiles(), &ProfileRequests::loadProfileFailed, &scope,
                         [this] { ++loadFailures; });
    }
};

// Stands in for the view tree the main window builds from a configuration: it
// keeps the frame records and the page tree it was given.
class LayoutProbe : public QObject
{
public:
    LayoutProbe(const FrameRecord *frameRecords, TorvixPageComponent *pageTree)
        : frames(frameRecords)
        , pages(pageTree)
    {}
    void processStatusData(const QString &text) { status += text; }
    void RefreshValues() {}
    void RefreshImages() { ++imageRefreshes; }
    bool hasPages() const { return pages && !pages->childeren.isEmpty(); }
    void resetVisEnToAppOpen() {}
    bool alertShowing() const { return false; }

    const FrameRecord *frames = nullptr;
    TorvixPageComponent *pages = nullptr;
    QString status;
    int imageRefreshes = 0;
};

// What a controller does with its view tree: the probes made in its place and its
// layout events.
struct LayoutEvents : ViewTreeStandIn<LayoutProbe>
{
    LayoutEvents()
    {
        make = [](const FrameRecord *frames, TorvixPageComponent *pages) {
            return new LayoutProbe(frames, pages);
        };
    }
};

} // namespace orvixtest
