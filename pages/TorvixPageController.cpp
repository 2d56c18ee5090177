/*
 * Holds one page of the layout: a header bar above a view, which is either the floor plan or the
 * scrolling list. Calls from the stack of pages go on to the view through its IorvixPage
 * interface, while calls from rows and header go up to the stack through xOwner. Making the view
 * also colours it and reads its values, so both steps run again for each new view. Leaving full
 * view and leaving the page share one back action, told apart by hasFullScreenEndButton.
 */
#include "pages/TorvixPageController.h"

#include "core/DialogHooks.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/PageColors.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPages.h"
#include "pages/TorvixPhotoPage.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/DockLayout.h"
#include "widgets/IorvixPage.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

namespace {

// How deep a "subpage" row's page is looked for below the layout's root.
constexpr int subpageDepth = 15;

} // namespace

TorvixPageController::TorvixPageController(TorvixPages *owner, TorvixPageComponent *page)
    : xOwner(owner)
    , rowKinds(owner->rowKinds)
    , pc(page)
    , m_dock(new DockLayout(this))
{
    // Docks itself at the top, GSF × 50 high.
    pageHeader = new TorvixPageHeader(this, pc, this);
    // The header must exist by now, because applyColors, called from here, sets its colours too.
    CreatePageView();
}

TorvixPageController::~TorvixPageController()
{
    // Deleted here, while this object's members still exist; child widgets left to the QWidget
    // destructor would go only after them.
    delete pageHeader;
    delete pageView;
}

IorvixPage *TorvixPageController::getPageIntf() const
{
    // A cross cast: the view classes derive from a widget class and from IorvixPage side by side.
    // A null pageView gives null, so callers test the result.
    return dynamic_cast<IorvixPage *>(pageView);
}

// Replaces the view. Without a pc the list page is made, and applyColors then returns early.
void TorvixPageController::CreatePageView()
{
    delete pageView;
    // Cleared so that getPageIntf finds no view, rather than the deleted one, until the new one is
    // assigned.
    pageView = nullptr;
    if (pc)
        pc->fillColors();
    // View variant 1 shows the page as a floor plan.
    if (pc && pc->iex == 1)
        pageView = new TorvixPhotoPage(this, pc);
    else
        pageView = new TorvixListPage(this, pc);
    m_dock->addWidget(pageView, Dock::Client);
    // Colours and values reach the view through getPageIntf, so both come after pageView is set.
    applyColors();
    RefreshValues();
}

void TorvixPageController::applyColors()
{
    IorvixPage *view = getPageIntf();
    if (!view || !pc)
        return;
    const int design = getDesign();
    // The classic design shows the page's picture behind the rows: their text is chosen to
    // stand out from it.
    const bool picture = ChoosePageColors(*pc, design).backgroundPicture && LocalImages();
    const QImage background = picture ? LocalImages()->getImage(pc->bgImageID, 0) : QImage();
    // Colours are chosen twice: the first call only tells whether a picture is shown, this one
    // also takes the picture's average colour into account.
    const PageColors colors = ChoosePageColors(*pc, design, averageColor(background));
    view->setPageFGColor(colors.text);
    view->setPageBGColor(colors.background);
    view->setPageSPColor(colors.cells);
    pageHeader->setFGColor(colors.headerText);
    // Without a header bar colour the header keeps the background it has.
    if (colors.headerBar)
        pageHeader->setBGColor(*colors.headerBar);
    if (picture)
        view->setBGimage(background, pc->bgImageDisplayType);
}

void TorvixPageController::processStatusData(const QString &text)
{
    withView([&](IorvixPage *view) { view->processStatusData(text); });
}

void TorvixPageController::iconsVisibilityUpdate()
{
    withView([&](IorvixPage *view) { view->iconsVisibilityUpdate(); });
}

void TorvixPageController::GoneToPage(TorvixPageComponent *page)
{
    withView([&](IorvixPage *view) { view->GoneToPage(page); });
}

void TorvixPageController::willShow()
{
    withView([&](IorvixPage *view) { view->willShow(); });
}

void TorvixPageController::willHide()
{
    withView([&](IorvixPage *view) { view->willHide(); });
}

void TorvixPageController::didShow()
{
    withView([&](IorvixPage *view) { view->didShow(); });
}

void TorvixPageController::HideWebsites()
{
    withView([&](IorvixPage *view) { view->HideWebsites(); });
}

void TorvixPageController::ShowWebsites()
{
    withView([&](IorvixPage *view) { view->ShowWebsites(); });
}

void TorvixPageController::pauseDemoVideo()
{
    withView([&](IorvixPage *view) { view->pauseDemoVideo(); });
}

void TorvixPageController::showDemoVideo()
{
    withView([&](IorvixPage *view) { view->showDemoVideo(); });
}

void TorvixPageController::removeAllSenders()
{
    withView([&](IorvixPage *view) { view->removeAllSenders(); });
}

void TorvixPageController::doLayout(QObject *sender)
{
    withView([&](IorvixPage *view) { view->doLayout(sender); });
}

void TorvixPageController::DoRealign(QObject *sender)
{
    Q_UNUSED(sender);
    if (IorvixPage *view = getPageIntf())
        view->DoRealign();
}

// Passes the layout on only while this page is not hidden.
void TorvixPageController::doLayoutE()
{
    IorvixPage *view = getPageIntf();
    if (view && !isHidden())
        view->doLayoutFR();
}

void TorvixPageController::RefreshValues()
{
    IorvixPage *view = getPageIntf();
    IKanzo *kanzo = Kanzo();
    if (!view)
        return;
    // A multi request already started belongs to whoever began it: the view's reads join it, and
    // sending it is left to that caller. Otherwise it is begun and sent here, around the view's
    // refresh.
    if (!kanzo || kanzo->multiGetStarted()) {
        view->RefreshValues();
        return;
    }
    kanzo->initMultiRequest();
    view->RefreshValues();
    kanzo->doMultiRequest();
}

void TorvixPageController::RefreshImages()
{
    IorvixPage *view = getPageIntf();
    if (!view)
        return;
    view->RefreshImages();
    if (pc && pc->bgImageID > 0 && LocalImages()) {
        view->setBGimage(LocalImages()->getImage(pc->bgImageID, 0), pc->bgImageDisplayType);
        view->doLayout(nullptr);
    }
}

void TorvixPageController::setBackButton(const QString &title)
{
    pageHeader->setBackButton(title);
}

void TorvixPageController::back()
{
    // In full view, back only ends that mode and lays the page out again; the page itself stays on
    // the stack.
    if (hasFullScreenEndButton) {
        setPreferFullView(false);
        pageHeader->removeBackButton();
        doLayout(nullptr);
        return;
    }
    if (xOwner)
        xOwner->popPage();
}

void TorvixPageController::gotoPage(TorvixPageComponent *page)
{
    if (xOwner)
        xOwner->GotoPage(page);
}

// A row that is no page link is itself the page to open. A link's value holds the page number:
// "12" searches for page 12 from the root and opens the last entry of the path found.
void TorvixPageController::gotoRowPage(TorvixPageComponent *row)
{
    if (!row)
        return;
    TorvixPageComponent *page = row;
    if (row->isPageLink()) {
        // Stays null when the value is no number, the layout is gone or nothing is found, and then
        // no page opens.
        page = nullptr;
        const TorvixLayout *layout = xOwner ? xOwner->xOwner.data() : nullptr;
        bool isNumber = false;
        const int number = row->value.toInt(&isNumber);
        if (layout && layout->MainPageComponent && isNumber) {
            const QList<TorvixPageComponent *> path =
                layout->MainPageComponent->findPage(number, 0, subpageDepth);
            page = path.isEmpty() ? nullptr : path.last();
        }
    }
    if (page)
        gotoPage(page);
}

void TorvixPageController::Confirm(const QObject *context, const QString &question,
                                   std::function<void(bool)> answered)
{
    AskConfirm(context, question, std::move(answered));
}

IStatusIconHeader *TorvixPageController::getStatusIconHeader() const
{
    return pageHeader;
}

bool TorvixPageController::isVis() const
{
    // isHidden tells only of this widget's own state, not its parents', so the stack has the last
    // word.
    return !isHidden() && parentWidget() && xOwner && xOwner->isVis(this);
}

bool TorvixPageController::buildsRowsInViewFirst() const
{
    // False when the stack or its layout is missing.
    return xOwner && xOwner->xOwner && xOwner->xOwner->buildsRowsInViewFirst();
}

void TorvixPageController::setPreferFullView(bool on)
{
    // Keeps the stack's answer, not the wish: the flag, and with it the back button, is set only
    // if the stack returns true.
    hasFullScreenEndButton = xOwner && xOwner->setPreferFullView(this, on);
    if (hasFullScreenEndButton)
        setBackButton(QString());
}
