/*
 * Gives tests a concrete IorvixPage whose setters and notifications ignore their arguments and
 * keep no state, so a fake derived from it overrides just the calls it watches. The colour getters
 * return 0 whatever was set before, and the page reports itself as visible.
 */
#pragma once

#include "widgets/IorvixPage.h"

#include <QObject>

namespace orvixtest {

// A page view whose controller-facing operations do nothing; fakes override what they watch.
class PageViewStub : public IorvixPage
{
public:
    void setPageFGColor(QRgb) override {}
    void setPageBGColor(QRgb) override {}
    void setPageSPColor(QRgb) override {}
    QRgb getPageFGColor() const override { return 0; }
    QRgb getPageBGColor() const override { return 0; }
    QRgb getPageSPColor() const override { return 0; }
    void iconsVisibilityUpdate() override {}
    void RebuildPage() override {}
    void doLayout(QObject *) override {}
    void doLayoutFR() override {}
    void doLayoutFR2() override {}
    void doLayoutE(QObject *, bool) override {}
    void GotoPage(TorvixPageComponent *) override {}
    void GoneToPage(TorvixPageComponent *) override {}
    // Answers no at once, inside the call, so the caller goes on without a dialog and takes its
    // declined path. The callback is called without a check: an empty std::function would throw
    // std::bad_function_call here.
    void Confirm(const QObject *, const QString &, std::function<void(bool)> answered) override
    {
        answered(false);
    }
    void setBGimage(const QImage &, int) override {}
    void DoResize(QObject *) override {}
    void DoRealign() override {}
    void processStatusData(const QString &) override {}
    void RefreshValues() override {}
    void RefreshImages() override {}
    void HideWebsites() override {}
    void ShowWebsites() override {}
    void pauseDemoVideo() override {}
    void showDemoVideo() override {}
    void willShow() override {}
    void willHide() override {}
    void didShow() override {}
    void userActive() override {}
    void removeAllSenders() override {}
    bool isVis() override { return true; }
};

} // namespace orvixtest
