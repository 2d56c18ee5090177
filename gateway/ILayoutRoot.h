#pragma once

#include <QString>

// What the controller asks of the root of the view tree.
class ILayoutRoot
{
public:
    virtual ~ILayoutRoot() = default;
    // Status text from the gateway: alert lines and the lines for the cells.
    virtual void processStatusData(const QString &text) = 0;
    // Refreshes every shown value in one batch of reads.
    virtual void RefreshValues() = 0;
    virtual void RefreshImages() = 0;
    virtual void GotoPageNr(int pageNr) = 0;
    virtual void iconsVisibilityUpdate() = 0;
    // Whether the page tree it shows has any page.
    virtual bool hasPages() const = 0;
    virtual void resetVisEnToAppOpen() = 0;
    // An alert box is on screen: warnings about other things keep out of its way.
    virtual bool alertShowing() const = 0;
};
