#pragma once

#include <QImage>
#include <QRgb>
#include <QString>
#include <functional>

class QObject;
class TorvixPageComponent;

// A page view as its page controller and its cells reach it: the list page and the
// floor-plan page. A cell finds its page as the nearest parent widget that implements this
// interface, or as its owner.
class IorvixPage
{
public:
    virtual ~IorvixPage() = default;

    virtual void setPageFGColor(QRgb color) = 0;
    virtual void setPageBGColor(QRgb color) = 0;
    virtual void setPageSPColor(QRgb color) = 0;
    virtual QRgb getPageFGColor() const = 0;
    virtual QRgb getPageBGColor() const = 0;
    virtual QRgb getPageSPColor() const = 0;
    // Shows and hides the rows whose visibility binding changed.
    virtual void iconsVisibilityUpdate() = 0;
    virtual void RebuildPage() = 0;
    virtual void doLayout(QObject *sender) = 0;
    // A layout with a full repaint.
    virtual void doLayoutFR() = 0;
    virtual void doLayoutFR2() = 0;
    virtual void doLayoutE(QObject *sender, bool repaint) = 0;
    // Opens the page of a "page" or "subpage" node.
    virtual void GotoPage(TorvixPageComponent *pc) = 0;
    // The page was opened from this page into another frame.
    virtual void GoneToPage(TorvixPageComponent *pc) = 0;
    // Puts the question to the user and returns at once: answered runs with the answer, only
    // while context exists; at once with false when nobody can ask.
    virtual void Confirm(const QObject *context, const QString &msg,
                         std::function<void(bool)> answered) = 0;
    // mode: 1 stretch, 2 fit, 3 fill, 4 tile, 5 centre.
    virtual void setBGimage(const QImage &bitmap, int mode) = 0;
    virtual void DoResize(QObject *sender) = 0;
    virtual void DoRealign() = 0;
    virtual void processStatusData(const QString &text) = 0;
    // Asks for the current values; the reads join the caller's status batch.
    virtual void RefreshValues() = 0;
    virtual void RefreshImages() = 0;
    virtual void HideWebsites() = 0;
    virtual void ShowWebsites() = 0;
    virtual void pauseDemoVideo() = 0;
    virtual void showDemoVideo() = 0;
    virtual void willShow() = 0;
    virtual void willHide() = 0;
    virtual void didShow() = 0;
    // The user acted on the page.
    virtual void userActive() = 0;
    // Unsubscribes every row from status values.
    virtual void removeAllSenders() = 0;
    // The page is the one shown in its page stack, inside visible frames.
    virtual bool isVis() = 0;
};
