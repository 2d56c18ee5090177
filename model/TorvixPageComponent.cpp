/*
 * Answers for one component of the page tree: which child is which section or cell, where a page
 * lies, what look its options give and whether it is shown and enabled. Init clears the derived
 * state, then fills colours and bindings from the option texts. Bound values are asked of the
 * controller on first need, and the answer is no until they arrive. setGrouping builds on that
 * visibility to mark group edges, and getNumberOfCells counts with those marks. A component can be
 * listed under several parents, so the recursive walks share a WalkMemo.
 */
#include "model/TorvixPageComponent.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/ComponentKinds.h"
#include "model/IKanzo.h"
#include "model/PageOptions.h"
#include "model/ThemeChoice.h"
#include "model/WalkMemo.h"

namespace {

// How a row stands in design one's groups: a spacer stands between them as a header does.
RowGroup groupOf(const TorvixPageComponent *node)
{
    return node->isSpacer() ? RowGroup::Header : componentKindOf(node->cType).group;
}

bool isPageRow(const TorvixPageComponent *node)
{
    // Accepts nullptr, which setGrouping passes when a row has no neighbour after it.
    return node && groupOf(node) == RowGroup::PageRow;
}

// One binding (enable or visibility) asked for its state; asks the controller for the bound
// value the first time it is needed.
bool bindingAllows(quint8 mode, quint64 cid, quint8 &bound, int tag, TorvixPageComponent *node)
{
    // Modes 0 and 1 need no bound value. Once a value is known, mode 2 allows everything but 0 and
    // mode 3 only 0: a bound 1 gives true in mode 2 and false in mode 3.
    if (mode == 0)
        return false;
    if (mode == 1)
        return true;
    if (bound == 255) {
        if (cid != 0 && Kanzo())
            Kanzo()->getValueForGroup(QString::number(cid), valueReplyTo(node), tag);
        // Marked as asked even if no request could go out, so repeated calls do not ask again
        // until a reset puts 255 back.
        bound = 254;
        return false;
    }
    if (bound == 254 || (mode == 2 && bound == 0))
        return false;
    return !(mode == 3 && bound != 0);
}

// The component a binding option names; "-1", like an empty option, names none.
quint64 boundComponentId(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("-1"))
        return 0;
    return ComponentIdOf(text).value_or(0);
}

} // namespace

bool isRowKind(const QString &cType)
{
    return componentKindOf(cType).listed;
}

TorvixPageComponent::TorvixPageComponent(QObject *AOwner)
    : QObject(AOwner)
{}

TorvixPageComponent::~TorvixPageComponent() = default;

void TorvixPageComponent::Init()
{
    linked = false;
    // Must come before fillColors, which only turns these flags on: a colour no longer in the
    // options would otherwise still count as set.
    bgColorSet = fgColorSet = spColorSet = bgBarColorSet = fgBarColorSet = false;
    // The cached values stay: a page shown before the gateway answers shows the last
    // known state, and a slot never reported stays unknown rather than becoming 0.
    pageIconColor = 0;
    topOfGroup = bottomOfGroup = inPhotoPage = false;
    fillColors();
    initVisEn();
}

void TorvixPageComponent::addChildComponent(TorvixPageComponent *pc)
{
    // A component that already has a parent is listed here but stays owned by that parent and is
    // deleted with it.
    if (!pc->parent())
        pc->setParent(this);
    childeren.append(pc);
}

int TorvixPageComponent::getNumberOfSections() const
{
    return int(std::count_if(childeren.cbegin(), childeren.cend(),
                             [](const TorvixPageComponent *c) { return c->isSection(); }));
}

TorvixPageComponent *TorvixPageComponent::getSection(int secnr) const
{
    int number = 0;
    for (TorvixPageComponent *child : childeren) {
        // The number rises on sections only, because the test stops before the increment for other
        // children; the first section is 0.
        if (child->isSection() && number++ == secnr)
            return child;
    }
    return nullptr;
}

int TorvixPageComponent::getNumberOfCells() const
{
    // Relies on the marks of setGrouping. With two listed rows that are each their own group, the
    // first makes 1; the second makes 2 and, starting below a shadowed row, adds a gap, giving 3.
    // The count includes the current row, so the first row gets no gap.
    int count = 0;
    const TorvixPageComponent *previous = nullptr;
    for (const TorvixPageComponent *child : childeren) {
        if (isRowKind(child->cType))
            ++count;
        // A group that starts below a shadowed row gets a gap row of its own.
        if (child->topOfGroup && count >= 2 &&
            (!previous || (groupOf(previous) != RowGroup::Header && previous->BottomShadowMargin)))
            ++count;
        previous = child;
    }
    return count;
}

int TorvixPageComponent::getChildIndexOfCell(int cellnr) const
{
    // Gap rows have no child behind them, so this numbering covers listed children only and can
    // end before getNumberOfCells does.
    int number = 0;
    for (int i = 0; i < childeren.size(); ++i) {
        if (isRowKind(childeren.at(i)->cType) && number++ == cellnr)
            return i;
    }
    return -1;
}

TorvixPageComponent *TorvixPageComponent::getCell(int cellnr) const
{
    const int index = getChildIndexOfCell(cellnr);
    return index < 0 ? nullptr : childeren.at(index);
}

void TorvixPageComponent::replaceCell(int cellnr, TorvixPageComponent *withpc)
{
    const int index = getChildIndexOfCell(cellnr);
    if (index < 0)
        return;
    if (!withpc->parent())
        withpc->setParent(this);
    // The component that stood here is not deleted and keeps its parent.
    childeren[index] = withpc;
}

QList<TorvixPageComponent *> TorvixPageComponent::findPage(int pageNr, int curdep, int maxdep) const
{
    WalkMemo memo;
    QList<TorvixPageComponent *> path;
    findPage(pageNr, curdep, maxdep, memo, path);
    return path;
}

bool TorvixPageComponent::findPage(int pageNr, int curdep, int maxdep, WalkMemo &memo,
                                   QList<TorvixPageComponent *> &path) const
{
    if (!isPage())
        return false;
    auto *self = const_cast<TorvixPageComponent *>(this);
    if (value == QString::number(pageNr)) {
        // The path is built on the way back from the match, each caller putting itself in front,
        // so it runs from the starting page to the found one.
        path.prepend(self);
        return true;
    }
    // Only failed searches are remembered: a success ends the walk.
    if (curdep >= maxdep || childeren.isEmpty() || !memo.enter(this, maxdep - curdep))
        return false;
    // Only the children of the first child are searched for further pages, and each such step uses
    // one level of depth.
    for (const TorvixPageComponent *child : childeren.first()->childeren) {
        if (child->findPage(pageNr, curdep + 1, maxdep, memo, path)) {
            path.prepend(self);
            return true;
        }
    }
    return false;
}

QString TorvixPageComponent::getPIN() const
{
    return isPage() ? GetOptionValue(extra, QStringLiteral("PIN")) : QString();
}

void TorvixPageComponent::fillColors()
{
    if (!isPage())
        return;
    const PageLook look = ReadPageLook(extra);
    bgImageID = look.bgImageID;
    bgImageDisplayType = look.bgImageDisplayType;
    // A negative value means the option was not given, and the 0 from Init stands.
    if (look.pageIconColor >= 0)
        pageIconColor = look.pageIconColor;
    fgColor = 0xff000000u;
    const auto apply = [](const OptionalColor &given, bool &isSet, ArgbColor &colour) {
        isSet = isSet || given.set;
        if (isSet)
            colour = given.color;
    };
    apply(look.bg, bgColorSet, bgColor);
    apply(look.fg, fgColorSet, fgColor);
    apply(look.sp, spColorSet, spColor);
    apply(look.bgBar, bgBarColorSet, bgBarColor);
    apply(look.fgBar, fgBarColorSet, fgBarColor);
}

QString TorvixPageComponent::getExtraValue(const QString &param, bool preferRaw) const
{
    if (preferRaw) {
        // ExtraValue returns empty both for a missing key and for an empty value, so either one
        // falls back to extra.
        const QString raw = ExtraValue(extraraw, param);
        if (!raw.isEmpty())
            return raw;
    }
    return ExtraValue(extra, param);
}

TreePart TorvixPageComponent::treePart() const
{
    return componentKindOf(cType).part;
}

bool TorvixPageComponent::isSpacer() const
{
    const ComponentKind kind = componentKindOf(cType);
    // A kind without a spacer test has none to call and is not a spacer; the others decide by
    // looking at this component.
    return kind.spacer && kind.spacer(*this);
}

bool TorvixPageComponent::isGroupHeader() const
{
    // Goes by the kind alone, whereas groupOf also treats spacers as headers.
    return componentKindOf(cType).group == RowGroup::Header;
}

void TorvixPageComponent::setGrouping()
{
    WalkMemo memo;
    setGrouping(memo);
}

void TorvixPageComponent::setGrouping(WalkMemo &memo)
{
    if (!memo.enter(this, 0))
        return;
    for (TorvixPageComponent *child : childeren) {
        // Hidden children are cleared too, so no mark of an earlier run survives on a row that has
        // since disappeared.
        child->topOfGroup = child->inPhotoPage = false;
        child->bottomOfGroup = child->BottomShadowMargin = false;
        if (child->isSection())
            child->setGrouping(memo);
    }
    QList<TorvixPageComponent *> shown;
    for (TorvixPageComponent *child : childeren) {
        // isVisible may send a request, and a row still waiting for its answer is left out; the
        // marks need setting again once that changes.
        if (child->isVisible())
            shown.append(child);
    }
    if (getDesign() == 1) {
        for (int i = 0; i < shown.size(); ++i) {
            TorvixPageComponent *row = shown.at(i);
            TorvixPageComponent *before = i > 0 ? shown.at(i - 1) : nullptr;
            TorvixPageComponent *after = i + 1 < shown.size() ? shown.at(i + 1) : nullptr;
            const RowGroup group = groupOf(row);
            // Members set no marks themselves; their group's edges come from the neighbours and
            // from the first and last row below.
            if (group == RowGroup::Member)
                continue;
            const bool pageRow = group == RowGroup::PageRow;
            if (group != RowGroup::Header)
                row->topOfGroup = row->bottomOfGroup = row->BottomShadowMargin = true;
            // For members M1, M2 and page rows P1, P2: P1 closes M2 with a shadow, since M2 is no
            // page row, and loses its own shadow because P2 follows. P2 leaves P1 without one and
            // keeps its own. The shadow thus falls below the last of adjoining page rows.
            if (before) {
                before->bottomOfGroup = true;
                if (!pageRow || !isPageRow(before))
                    before->BottomShadowMargin = true;
            }
            if (after)
                after->topOfGroup = true;
            if (pageRow && isPageRow(after))
                row->BottomShadowMargin = false;
        }
    }
    // Applies in every design. Outside design one these are the only marks, so all shown rows form
    // a single group.
    if (!shown.isEmpty()) {
        shown.first()->topOfGroup = true;
        shown.last()->bottomOfGroup = shown.last()->BottomShadowMargin = true;
    }
    for (TorvixPageComponent *child : childeren) {
        // Has to come last, since the steps above also mark headers as neighbours or as first and
        // last row. A header may keep BottomShadowMargin, which getNumberOfCells disregards.
        if (groupOf(child) == RowGroup::Header)
            child->topOfGroup = child->bottomOfGroup = false;
    }
}

void TorvixPageComponent::initVisEn()
{
    // Without options a component is visible and enabled. The 255 makes the first question about a
    // bound state send a request.
    en = vis = 1;
    encid = viscid = 0;
    enval = visval = 255;
    const QString enText = getExtraValue(QStringLiteral("en"), true);
    if (!enText.isEmpty())
        en = quint8(StrToIntSafe(enText, en));
    const QString visText = getExtraValue(QStringLiteral("vis"), true);
    if (!visText.isEmpty())
        vis = quint8(StrToIntSafe(visText, vis));
    encid = boundComponentId(getExtraValue(QStringLiteral("encid"), true));
    viscid = boundComponentId(getExtraValue(QStringLiteral("viscid"), true));
}

void TorvixPageComponent::refreshVisEnStatus()
{
    IKanzo *kanzo = Kanzo();
    if (!kanzo)
        return;
    // Asks even when a value is known and leaves the cached one in place, so the last state holds
    // until the reply.
    if (isBoundMode(en) && encid != 0)
        kanzo->getValueForGroup(QString::number(encid), valueReplyTo(this), EnableBindingTag);
    if (isBoundMode(vis) && viscid != 0)
        kanzo->getValueForGroup(QString::number(viscid), valueReplyTo(this), VisibilityBindingTag);
}

bool TorvixPageComponent::isEnabled()
{
    // Can send a request and change enval. A false may therefore be provisional, which
    // enableAwaited tells apart from a settled one.
    return bindingAllows(en, encid, enval, EnableBindingTag, this);
}

bool TorvixPageComponent::enableAwaited() const
{
    // 255: not asked yet, 254: asked, no answer.
    return isBoundMode(en) && encid != 0 && enval >= 254;
}

bool TorvixPageComponent::isVisible()
{
    return bindingAllows(vis, viscid, visval, VisibilityBindingTag, this);
}

void TorvixPageComponent::resetbasevisen()
{
    // Only requests without an answer are made askable again; known values stay.
    if (visval == 254)
        visval = 255;
    if (enval == 254)
        enval = 255;
}

void TorvixPageComponent::resetVisEnToAppOpenD(int d)
{
    WalkMemo memo;
    resetVisEnToAppOpenD(d, memo);
}

void TorvixPageComponent::resetVisEnToAppOpenD(int d, WalkMemo &memo)
{
    // The depth counts levels below this component: with 0 it is reset alone, as its children get
    // -1 and return.
    if (d < 0 || !memo.enter(this, d))
        return;
    // Forgets known values as well, unlike resetbasevisen. Modes 0 and 1 use no value and are
    // skipped.
    if (vis > 1)
        visval = 255;
    if (en > 1)
        enval = 255;
    for (TorvixPageComponent *child : childeren)
        child->resetVisEnToAppOpenD(d - 1, memo);
}

void TorvixPageComponent::resetVisEnToAppOpen()
{
    resetVisEnToAppOpenD(10);
}

QList<TorvixPageComponent *> titledPages(TorvixPageComponent *root)
{
    QList<TorvixPageComponent *> pages;
    // Goes breadth first, so pages nearer the root come earlier in the result. The seen set lists
    // a shared component once and ends the walk if components contain each other; a null root
    // gives an empty list.
    QList<TorvixPageComponent *> todo{root};
    QSet<TorvixPageComponent *> seen;
    while (!todo.isEmpty()) {
        TorvixPageComponent *node = todo.takeFirst();
        if (!node || seen.contains(node))
            continue;
        seen.insert(node);
        if (node->isPage() && !node->Name.isEmpty())
            pages.append(node);
        todo.append(node->childeren);
    }
    return pages;
}
