#pragma once

#include <QString>

class QObject;
class TorvixPageComponent;

// What cells ask of the page view that shows them (the list page or the floor-plan page).
// A cell finds its page as the nearest parent widget that implements this interface, or as
// its owner.
class IorvixPage
{
public:
    virtual ~IorvixPage() = default;
    // Opens the page of a "page" or "subpage" node.
    virtual void GotoPage(TorvixPageComponent *pc) = 0;
    // Puts the question to the user; returns once the user answered.
    virtual bool Confirm(QObject *Sender, const QString &msg) = 0;
    // The user acted on the page.
    virtual void userActive() = 0;
    // The page is the one shown in its page stack.
    virtual bool isVis() = 0;
};
