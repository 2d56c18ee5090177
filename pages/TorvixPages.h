#pragma once

#include "widgets/RowKinds.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class IStatusIconHeader;
class TorvixLayout;
class TorvixPageComponent;
class TorvixPageController;

// The page stack of one page frame: page controllers, bottom first, only the top one in
// view. Opening a page slides a new controller in from the right; going back slides the
// top one out to the right. Slides take 0.3 s and run once the main window was first
// shown; before that pages change at once. The stack owns its controllers.
class TorvixPages : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slideMs = 300;
    // Slides settle a little before the next push or pop may start.
    static constexpr int settleMs = 50;

    // page nullptr: a placeholder page of the row kinds' placeholder kind, owned by the stack. The
    // pages of the stack make their rows' cells by the row kinds given.
    TorvixPages(TorvixLayout *owner, RowKinds kinds, TorvixPageComponent *page);
    ~TorvixPages() override;

    bool animating = false; // a slide runs: pushes and pops are refused
    // Taken off the stack, freed once its slide has ended.
    QPointer<TorvixPageController> pageToPop;
    QList<TorvixPageController *> pagesL; // bottom first; never empty
    QPointer<TorvixLayout> xOwner;
    const RowKinds rowKinds;

    // reset: the page replaces the whole stack.
    void PushPage(TorvixPageComponent *page, bool reset);
    void popPage();
    // A row of a page of this stack opens a page: the layout picks the frame.
    void GotoPage(TorvixPageComponent *page);
    void GoneToPage(TorvixPageComponent *page);
    void FreePageToPop();

    // Every page of the stack, bottom to top.
    void processStatusData(const QString &text);
    void RefreshValues();
    void RefreshImages();
    // Every page, top to bottom.
    void doLayoutE();
    // The top page only.
    void iconsVisibilityUpdate();
    void willShow();
    void willHide();
    void HideWebsites();
    void ShowWebsites();
    void pauseDemoVideo();
    void showDemoVideo();
    // The pages follow the stack's size; nothing else to lay out.
    void doLayout() {}

    IStatusIconHeader *getStatusIconHeader() const;
    // The controller is the top page of a visible stack inside visible frames.
    bool isVis(const TorvixPageController *controller) const;
    // Only the top page may take the whole layout.
    bool setPreferFullView(TorvixPageController *controller, bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TorvixPageController *top() const { return pagesL.last(); }
    TorvixPageController *addController(TorvixPageComponent *page);
    // Whether the connection status shows on a page of this stack.
    bool carriesStatusIcon() const;
    void passStatusIconTo(TorvixPageController *controller);
    // Takes a controller off screen and frees it once the event loop is back (a row of it
    // may be the one that asked for the change).
    static void discard(TorvixPageController *controller);
    void slide(TorvixPageController *controller, int fromX, int toX, void (TorvixPages::*done)());
    void onEndAnimation1();
    void onEndAnimation2();
};
