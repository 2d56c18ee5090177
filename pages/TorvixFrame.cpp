/*
 * Builds the tree of frames that divides the layout, sizes it and passes calls down to the page
 * stacks in it. build copies the records into widgets, setLayout then gives the frames their
 * layout and each page frame its stack, and InitPages opens the first pages; they are needed in
 * this order, as InitPages skips a frame without stack or layout. doLayout works from the top
 * down, and a frame it shows or hides tells the stacks below. Other calls reach the stacks through
 * eachStackBelow or eachStackDown.
 */
#include "pages/TorvixFrame.h"

#include "core/DelayedCalls.h"
#include "model/TorvixPageComponent.h"
#include "pages/FrameSizing.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPages.h"
#include "widgets/DockLayout.h"

namespace {

// An unknown or empty alignment docks to the top in a vertical frame and to the left in a
// horizontal one.
Dock childDock(const QString &align, bool vertical)
{
    if (vertical) {
        return align == QLatin1String("mt")   ? Dock::MostTop
               : align == QLatin1String("mb") ? Dock::MostBottom
               : align == QLatin1String("b")  ? Dock::Bottom
                                              : Dock::Top;
    }
    return align == QLatin1String("ml")   ? Dock::MostLeft
           : align == QLatin1String("mr") ? Dock::MostRight
           : align == QLatin1String("r")  ? Dock::Right
                                          : Dock::Left;
}

} // namespace

TorvixFrame::TorvixFrame(QObject *AOwner, QWidget *parent)
    : QWidget(parent)
    , xOwner(AOwner)
    , m_dock(new DockLayout(this))
{}

TorvixFrame::~TorvixFrame() = default;

bool TorvixFrame::isPageFrame() const
{
    return frameType == QLatin1String("p");
}

void TorvixFrame::addChildFrame(TorvixFrame *child)
{
    // Docked to no edge yet; sizeChildren sets the edge once the child's alignment and extent are
    // used.
    m_dock->addWidget(child, Dock::None);
    childeren.append(child);
}

TorvixFrame *TorvixFrame::build(const FrameRecord &record, QObject *owner, QWidget *parent)
{
    auto *built = new TorvixFrame(owner, parent);
    // Copies only the plain fields. The child records are turned into widgets of their own below,
    // each owned by its parent frame.
    static_cast<FrameFields &>(*built) = record;
    for (const auto &child : record.childeren)
        built->addChildFrame(build(*child, built, built));
    return built;
}

void TorvixFrame::setLayout(TorvixLayout *blayout, QWidget *bparent)
{
    layout = blayout;
    if (parentWidget() != bparent) {
        // A frame stays hidden only when doLayout hid it; a new frame shows with its parent.
        const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
        // Qt hides a widget when its parent changes, so the state read before is put back
        // afterwards.
        setParent(bparent);
        setVisible(!hidden);
    }
    // build already made the children with this frame as parent, so for them the reparenting above
    // is skipped.
    for (TorvixFrame *child : childeren)
        child->setLayout(blayout, this);
    // Makes the stack only once: a second setLayout keeps the existing one with its pages.
    if (isPageFrame() && !page)
        dockPageStack(
            new TorvixPages(blayout, blayout->rowKinds, blayout->getPageComponent(framePage)));
}

void TorvixFrame::dockPageStack(TorvixPages *stack)
{
    page = stack;
    // A stack already docked here is not added twice, so this may be called again with the same
    // one.
    if (m_dock->indexOf(stack) < 0)
        m_dock->addWidget(stack, Dock::Client);
    stack->show();
}

void TorvixFrame::InitPages()
{
    // findPage gives the path down to the page, and its last entry is the page to open. An empty
    // path, a negative framePage or a layout without main page leaves the stack as it is.
    if (page && framePage >= 0 && layout && layout->MainPageComponent) {
        const QList<TorvixPageComponent *> path =
            layout->MainPageComponent->findPage(framePage, 0, 20);
        if (!path.isEmpty())
            page->PushPage(path.last(), true);
    }
    for (TorvixFrame *child : childeren)
        child->InitPages();
}

void TorvixFrame::gotoPage(TorvixPageComponent *pc, TorvixPages *sender)
{
    // Pending work of the pages this opening replaces must not run on them.
    CancelAllDelayed();
    // The flag tells the stack whether the request came from elsewhere: false when it opens a page
    // from its own, true for another sender.
    if (page)
        page->PushPage(pc, sender != page);
}

void TorvixFrame::doLayout(QObject *Sender)
{
    // The children get their extents before the dock places them, and both come before the
    // recursion, since each child divides the size it has by then.
    if (frameType == QLatin1String("v") || frameType == QLatin1String("h"))
        sizeChildren(frameType == QLatin1String("v"));
    m_dock->setGeometry(rect());
    for (TorvixFrame *child : childeren)
        child->doLayout(this);
    // A stack that sits under another parent at the moment is not laid out from here.
    if (page && page->parentWidget() == this)
        page->doLayout();
}

void TorvixFrame::sizeChildren(bool vertical)
{
    QList<FrameSlot> slots;
    // Slot i belongs to child i, also for hidden children, because the loop below pairs them by
    // index.
    for (const TorvixFrame *child : childeren) {
        slots.append({child->framePt, child->framePv, child->framePm, !child->isHidden(),
                      vertical ? child->height() : child->width()});
    }
    SizeFrameSlots(vertical ? height() : width(), slots);
    for (qsizetype i = 0; i < childeren.size(); ++i) {
        TorvixFrame *child = childeren.at(i);
        const FrameSlot &slot = slots.at(i);
        // Children of other size types keep their dock, size and visibility.
        if (slot.pt != QLatin1String("x") && slot.pt != QLatin1String("p") &&
            slot.pt != QLatin1String("r"))
            continue;
        m_dock->setDock(child, childDock(child->frameAlign, vertical));
        // In a vertical frame 400 wide, an extent of 150 gives a child of 400 x 150.
        child->resize(vertical ? QSize(width(), slot.extent) : QSize(slot.extent, height()));
        if (slot.shown && child->isHidden()) {
            // Only a change of visibility is reported, so a repeated layout does not tell the
            // stacks again.
            child->setVisible(true);
            child->willShow();
        } else if (!slot.shown && !child->isHidden()) {
            child->setVisible(false);
            child->willHide();
        }
    }
}

TorvixFrame *TorvixFrame::getFrameById(int idtf)
{
    // -2 stands for the base frame. The frame first asked puts in its own baseframeid, and the
    // children search for that number.
    if (idtf == -2)
        idtf = baseframeid;
    if (frameId == idtf)
        return this;
    for (TorvixFrame *child : childeren) {
        if (TorvixFrame *found = child->getFrameById(idtf))
            return found;
    }
    return nullptr;
}

TorvixFrame *TorvixFrame::getFirstVisibleFrame()
{
    if (isPageFrame() && !isHidden())
        return this;
    for (TorvixFrame *child : childeren) {
        if (TorvixFrame *found = child->getFirstVisibleFrame())
            return found;
    }
    return nullptr;
}

bool TorvixFrame::hasMultipleFrames() const
{
    if (isPageFrame())
        return false;
    // Only direct children count, not frames nested deeper.
    return std::count_if(childeren.cbegin(), childeren.cend(),
                         [](const TorvixFrame *child) { return !child->isHidden(); }) > 1;
}

bool TorvixFrame::isVis() const
{
    if (isHidden() || !parentWidget())
        return false;
    // Climbs as long as the parent is a frame, so one hidden frame on the way up gives false. The
    // first parent of another kind ends the climb, and its own visibility is not asked.
    if (const auto *frame = qobject_cast<const TorvixFrame *>(parentWidget()))
        return frame->isVis();
    return true;
}

TorvixPages *TorvixFrame::findFirstPages()
{
    if (isPageFrame())
        return page;
    for (TorvixFrame *child : childeren) {
        // A page frame that has no stack yet gives null, and the search goes on with the next
        // child.
        if (TorvixPages *found = child->findFirstPages())
            return found;
    }
    return nullptr;
}

void TorvixFrame::eachStackBelow(const std::function<void(TorvixPages *)> &f)
{
    // Stacks of hidden frames are included, so their values are current when the frame is shown.
    // Children come before the frame's own stack.
    for (TorvixFrame *child : childeren)
        child->eachStackBelow(f);
    if (page)
        f(page);
}

void TorvixFrame::eachStackDown(const std::function<void(TorvixPages *)> &f, bool visibleOnly)
{
    // A page frame ends the descent, even without a stack.
    if (isPageFrame()) {
        if (page)
            f(page);
        return;
    }
    for (TorvixFrame *child : childeren) {
        // Tests the children only, never the frame the call starts at; its caller answers for that
        // one.
        if (!visibleOnly || !child->isHidden())
            child->eachStackDown(f, visibleOnly);
    }
}

void TorvixFrame::processStatusData(const QString &S)
{
    eachStackBelow([&S](TorvixPages *stack) { stack->processStatusData(S); });
}

void TorvixFrame::RefreshValues()
{
    eachStackBelow([](TorvixPages *stack) { stack->RefreshValues(); });
}

void TorvixFrame::RefreshImages()
{
    eachStackBelow([](TorvixPages *stack) { stack->RefreshImages(); });
}

void TorvixFrame::iconsVisibilityUpdate()
{
    eachStackBelow([](TorvixPages *stack) { stack->iconsVisibilityUpdate(); });
}

void TorvixFrame::doLayoutE()
{
    eachStackBelow([](TorvixPages *stack) { stack->doLayoutE(); });
}

void TorvixFrame::willShow()
{
    // Stacks in frames that stay hidden inside this one are not told that they show.
    eachStackDown([](TorvixPages *stack) { stack->willShow(); }, true);
}

void TorvixFrame::willHide()
{
    // Goes to all stacks below, also those in frames hidden before, so a stack can be told twice.
    eachStackDown([](TorvixPages *stack) { stack->willHide(); });
}

void TorvixFrame::HideWebsites()
{
    eachStackDown([](TorvixPages *stack) { stack->HideWebsites(); });
}

void TorvixFrame::ShowWebsites()
{
    eachStackDown([](TorvixPages *stack) { stack->ShowWebsites(); });
}

void TorvixFrame::pauseDemoVideo()
{
    eachStackDown([](TorvixPages *stack) { stack->pauseDemoVideo(); });
}

void TorvixFrame::showDemoVideo()
{
    eachStackDown([](TorvixPages *stack) { stack->showDemoVideo(); });
}
