/*
 * Keeps a stack of pages in which the last entry of pagesL is the page in view, and slides pages
 * in and out as the user moves forward and back. PushPage and popPage change the list at once and
 * then start two slides, one per page; onEndAnimation1 ends the leaving page's slide and
 * onEndAnimation2 the arriving one's. From the start until a short while after the slides, the
 * stack's animating flag turns further pushes and pops away. A page taken off the list waits in
 * pageToPop until its slide is over. Refreshes and status data go to every page of the stack, show
 * and hide calls to the top one.
 */
#include "pages/TorvixPages.h"

#include "core/DelayedCalls.h"
#include "core/OrvixBase.h"
#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageController.h"

#include <QPropertyAnimation>
#include <algorithm>

namespace {

constexpr int freePageDelayMs = 10;
constexpr int laterLayoutMs = 200;

// Runs before the refusal checks of PushPage and popPage, so a request turned down in mid-slide
// still counts as user activity.
void tellUserAction()
{
    if (IMainWindow *window = MainWindow())
        window->UserAction();
}

} // namespace

TorvixPages::TorvixPages(TorvixLayout *owner, RowKinds kinds, TorvixPageComponent *page)
    : xOwner(owner)
    , rowKinds(kinds)
{
    // The stack is never left empty: without a page it starts on a placeholder, and popPage keeps
    // the last one, so top() needs no check elsewhere.
    if (!page) {
        page = new TorvixPageComponent(this);
        page->cType = QLatin1String(rowKinds.placeholder);
        page->initVisEn();
    }
    pagesL.append(addController(page));
    top()->willShow();
}

TorvixPages::~TorvixPages()
{
    // Each page leaves the list before it is deleted, so the list holds no dead pointer meanwhile.
    // pageToPop is no longer in the list and needs its own delete.
    while (!pagesL.isEmpty())
        delete pagesL.takeFirst();
    delete pageToPop;
}

TorvixPageController *TorvixPages::addController(TorvixPageComponent *page)
{
    auto *controller = new TorvixPageController(this, page);
    controller->setParent(this);
    controller->setGeometry(rect());
    // setParent hides a widget, so show has to come after it.
    controller->show();
    return controller;
}

void TorvixPages::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Pages below the top wait off screen to the left.
    for (TorvixPageController *controller : std::as_const(pagesL)) {
        controller->resize(size());
        // During a slide the animations own the positions. Otherwise, at a width of 400, the top
        // page sits at 0 and the others at -400.
        if (!animating)
            controller->move(controller == top() ? 0 : -width(), 0);
    }
}

// Deletion waits for the event loop, so code still running inside the page can return, and loops
// over a copy of pagesL keep valid pointers.
void TorvixPages::discard(TorvixPageController *controller)
{
    controller->hide();
    controller->deleteLater();
}

// To be asked before pagesL changes, since a page already taken out is not counted.
bool TorvixPages::carriesStatusIcon() const
{
    const IKanzo *kanzo = Kanzo();
    const IStatusIconHeader *shown = kanzo ? kanzo->currentStatusIconHeader() : nullptr;
    return shown && std::any_of(pagesL.cbegin(), pagesL.cend(), [shown](auto *controller) {
               return controller->getStatusIconHeader() == shown;
           });
}

void TorvixPages::passStatusIconTo(TorvixPageController *controller)
{
    if (IKanzo *kanzo = Kanzo())
        kanzo->setStatusIconHeader(controller->getStatusIconHeader());
}

void TorvixPages::slide(TorvixPageController *controller, int fromX, int toX,
                        void (TorvixPages::*done)())
{
    auto *animation = new QPropertyAnimation(controller, "pos", this);
    animation->setDuration(slideMs);
    animation->setStartValue(QPoint(fromX, 0));
    animation->setEndValue(QPoint(toX, 0));
    connect(animation, &QPropertyAnimation::finished, this, done);
    controller->move(fromX, 0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TorvixPages::PushPage(TorvixPageComponent *page, bool reset)
{
    tellUserAction();
    if (animating || !page)
        return;
    // The status icon stays with the stack that shows it, on its top page.
    const bool statusHere = carriesStatusIcon();
    if (reset && pagesL.size() == 1 && top()->pc == page)
        return;
    animating = true;
    TorvixPageController *oldTop = top();
    TorvixPageController *controller = addController(page);
    if (!reset && oldTop->pc)
        controller->setBackButton(oldTop->pc->Name);
    if (reset) {
        // With A, B, C in the stack and D pushed with reset, A and B go at once, C moves to
        // pageToPop to slide out, and the list ends as D alone.
        while (pagesL.size() >= 2)
            discard(pagesL.takeFirst());
        oldTop->removeAllSenders();
        // pageToPop has room for one page, so one still waiting is discarded before the next takes
        // its place.
        FreePageToPop();
        pageToPop = oldTop;
        pagesL.removeOne(oldTop);
    }
    pagesL.append(controller);
    oldTop->willHide();
    if (baseState().mainWindowShown) {
        slide(controller, width(), 0, &TorvixPages::onEndAnimation2);
        slide(oldTop, 0, -width(), &TorvixPages::onEndAnimation1);
    } else {
        // Without slides no finished signal comes, so positions, flag and old page are settled
        // here.
        oldTop->move(-width(), 0);
        controller->move(0, 0);
        animating = false;
        FreePageToPop();
    }
    if (statusHere)
        passStatusIconTo(controller);
    controller->willShow();
}

void TorvixPages::popPage()
{
    tellUserAction();
    if (pagesL.size() <= 1 || animating)
        return;
    const bool statusHere = carriesStatusIcon();
    animating = true;
    TorvixPageController *leaving = top();
    TorvixPageController *below = pagesL.at(pagesL.size() - 2);
    leaving->willHide();
    FreePageToPop();
    pagesL.removeLast();
    if (baseState().mainWindowShown) {
        leaving->animating = true;
        below->animating = true;
        pageToPop = leaving;
        slide(below, -width(), 0, &TorvixPages::onEndAnimation2);
        slide(leaving, 0, width(), &TorvixPages::onEndAnimation1);
    } else {
        below->move(0, 0);
        discard(leaving);
        animating = false;
    }
    // The icon moves on before the leaving header is freed; that header's destructor then finds
    // another one current and leaves it alone.
    if (statusHere)
        passStatusIconTo(below);
    below->willShow();
}

void TorvixPages::onEndAnimation1()
{
    // After a push without reset nothing waits here, because the old page stays in the list.
    if (pageToPop)
        RunDelayedMethod(
            this, [this] { FreePageToPop(); }, freePageDelayMs, true);
    if (xOwner)
        xOwner->doLayoutE();
    // Not cancellable: the stack would refuse every push and pop from then on.
    RunDelayedMethod(
        this, [this] { animating = false; }, settleMs, false);
}

void TorvixPages::onEndAnimation2()
{
    if (xOwner)
        xOwner->doLayoutE();
    if (pagesL.isEmpty())
        return;
    TorvixPageController *shown = top();
    shown->animating = false;
    shown->DoRealign(this);
    shown->didShow();
    RunDelayedMethod(
        this,
        [this] {
            // The top page is looked up when the call runs, as it may have changed during the
            // delay.
            if (!pagesL.isEmpty())
                top()->doLayoutE();
        },
        laterLayoutMs, true);
}

void TorvixPages::FreePageToPop()
{
    if (pageToPop)
        discard(pageToPop);
    pageToPop = nullptr;
}

void TorvixPages::GotoPage(TorvixPageComponent *page)
{
    const auto *pageFrame = qobject_cast<const TorvixFrame *>(parentWidget());
    // -1 stands for a stack that is not directly inside a frame.
    const int target = pageFrame ? pageFrame->frameTarget : -1;
    if (xOwner)
        xOwner->GotoPage(this, page, target);
}

void TorvixPages::GoneToPage(TorvixPageComponent *page)
{
    top()->GoneToPage(page);
}

void TorvixPages::processStatusData(const QString &text)
{
    // A copy: a page may open another page meanwhile.
    for (TorvixPageController *controller : QList(pagesL))
        controller->processStatusData(text);
}

void TorvixPages::RefreshValues()
{
    for (TorvixPageController *controller : QList(pagesL))
        controller->RefreshValues();
}

void TorvixPages::RefreshImages()
{
    for (TorvixPageController *controller : QList(pagesL))
        controller->RefreshImages();
}

void TorvixPages::doLayoutE()
{
    const QList<TorvixPageController *> controllers = pagesL;
    // From the top down, so the page in view is laid out first.
    for (auto it = controllers.crbegin(); it != controllers.crend(); ++it)
        (*it)->doLayoutE();
}

void TorvixPages::iconsVisibilityUpdate()
{
    top()->iconsVisibilityUpdate();
}

void TorvixPages::willShow()
{
    top()->willShow();
}

void TorvixPages::willHide()
{
    top()->willHide();
}

void TorvixPages::HideWebsites()
{
    top()->HideWebsites();
}

void TorvixPages::ShowWebsites()
{
    top()->ShowWebsites();
}

void TorvixPages::pauseDemoVideo()
{
    top()->pauseDemoVideo();
}

void TorvixPages::showDemoVideo()
{
    top()->showDemoVideo();
}

IStatusIconHeader *TorvixPages::getStatusIconHeader() const
{
    // The bottom page's header, which stays the same while pages come and go above it.
    return pagesL.first()->getStatusIconHeader();
}

bool TorvixPages::isVis(const TorvixPageController *controller) const
{
    if (isHidden() || controller != top())
        return false;
    const auto *pageFrame = qobject_cast<const TorvixFrame *>(parentWidget());
    return pageFrame ? pageFrame->isVis() : parentWidget() != nullptr;
}

bool TorvixPages::setPreferFullView(TorvixPageController *controller, bool on)
{
    // Switching on is for the top page; switching off is passed on from any page.
    if (on && controller != top())
        return false;
    return xOwner && xOwner->setPreferFullView(this, on);
}
