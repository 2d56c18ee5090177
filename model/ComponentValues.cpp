// The value cache of page components and the requests that fill it.
#include "model/TorvixPageComponent.h"

#include "core/NumberRoutines.h"
#include "core/StatusStore.h"
#include "model/ComponentKinds.h"
#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/PageOptions.h"
#include "model/WalkMemo.h"

namespace {

// Base of the component ids of charging stations: id = 100 × station + base.
constexpr qint64 chargerIdBase = 1125899906842723LL;

} // namespace

// Stations count from 1; text that gives no number of at least 1 yields an empty key. Station "2"
// gives 100 × 2 + 1125899906842723, so "cid1125899906842923". The product is taken in 64 bits, so
// a large station number does not overflow.
QString chargerStatusKey(const QString &station)
{
    const int n = StrToIntSafe(station, 0);
    return n >= 1 ? QStringLiteral("cid") + QString::number(100 * qint64(n) + chargerIdBase)
                  : QString();
}

QString allEnergyElementsKey()
{
    return QStringLiteral("cid844424930131972");
}

// 0 stands for a status group that yields no component id.
quint64 statusGroupId(const TorvixPageComponent &node)
{
    return ComponentIdOf(node.statusgroup).value_or(0);
}

// A status group of "0" means the key is held in the extra value "RSt" instead.
QString TorvixPageComponent::getComponentKey() const
{
    if (statusgroup == QLatin1String("0"))
        return getExtraValue(QStringLiteral("RSt"), false);
    return statusgroup;
}

// Finds the store place behind one slot of this node, which the getters and setters below share.
// The pointer leads into the node's own cache, so it must not outlive the node; it is null when
// the node has no component key.
StatusStore::Place *TorvixPageComponent::slotPlace(Slot slot) const
{
    // Indexed by Slot, so the order here must match that enum.
    static const QString slotNames[] = {
        QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("I3"), QStringLiteral("F1"),
        QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("S1")};
    const QString component = getComponentKey();
    if (component.isEmpty())
        return nullptr; // the status store keeps nothing under an empty key
    const QString &owner = treeRoot()->valueOwner;
    // Allocated at first use, so a node whose values are never touched carries no array.
    if (!m_slotPlaces)
        m_slotPlaces = std::make_unique<std::array<SlotPlace, std::size_t(Slot::Count)>>();
    SlotPlace &cached = (*m_slotPlaces)[std::size_t(slot)];
    // The place depends on both the owner and the component, and either can change after it was
    // cached. Comparing the two parts spares building the joined key on each access; an empty key
    // marks an entry not filled yet.
    if (cached.place.key().isEmpty() || cached.owner != owner || cached.component != component) {
        cached.owner = owner;
        cached.component = component;
        cached.place = StatusStore::Place(storeKey(component, slotNames[std::size_t(slot)]));
    }
    return &cached.place;
}

QString TorvixPageComponent::slotValue(Slot slot) const
{
    StatusStore::Place *place = slotPlace(slot);
    return place ? statusStore().value(*place) : QString();
}

void TorvixPageComponent::setSlotValue(Slot slot, const QString &value)
{
    if (StatusStore::Place *place = slotPlace(slot))
        statusStore().setValue(*place, value);
}

// Follows QObject parents, not childeren: a page listed in several places still has one parent and
// so one root. valueOwner is read from that root alone.
const TorvixPageComponent *TorvixPageComponent::treeRoot() const
{
    const TorvixPageComponent *root = this;
    while (auto *above = qobject_cast<const TorvixPageComponent *>(root->parent()))
        root = above;
    return root;
}

// Joins owner, key and slot with dots: owner "3", key "cid7" and slot "I1" give "3.cid7.I1".
QString TorvixPageComponent::storeKey(const QString &key, const QString &slot) const
{
    return treeRoot()->valueOwner + QLatin1Char('.') + key + QLatin1Char('.') + slot;
}

qint32 TorvixPageComponent::currentIValue() const
{
    return StrToIntSafe(slotValue(Slot::I1), 0);
}

void TorvixPageComponent::setCurrentIValue(qint32 v)
{
    setSlotValue(Slot::I1, QString::number(v));
}

qint32 TorvixPageComponent::currentIValue2() const
{
    return StrToIntSafe(slotValue(Slot::I2), 0);
}

void TorvixPageComponent::setCurrentIValue2(qint32 v)
{
    setSlotValue(Slot::I2, QString::number(v));
}

qint32 TorvixPageComponent::currentIValue3() const
{
    return StrToIntSafe(slotValue(Slot::I3), 0);
}

void TorvixPageComponent::setCurrentIValue3(qint32 v)
{
    setSlotValue(Slot::I3, QString::number(v));
}

// Reads the same slot I1 as currentIValue, so a write through either setter replaces what both
// getters see.
qint64 TorvixPageComponent::currentI64Value() const
{
    return StrToInt64Safe(slotValue(Slot::I1), 0);
}

void TorvixPageComponent::setCurrentI64Value(qint64 v)
{
    setSlotValue(Slot::I1, QString::number(v));
}

double TorvixPageComponent::currentFValue() const
{
    return StrToFloatSafe(slotValue(Slot::F1), 0);
}

void TorvixPageComponent::setCurrentFValue(double v)
{
    setSlotValue(Slot::F1, FloatToStrDot(v));
}

double TorvixPageComponent::currentFValue2() const
{
    return StrToFloatSafe(slotValue(Slot::F2), 0);
}

void TorvixPageComponent::setCurrentFValue2(double v)
{
    setSlotValue(Slot::F2, FloatToStrDot(v));
}

double TorvixPageComponent::currentFValue3() const
{
    return StrToFloatSafe(slotValue(Slot::F3), 0);
}

void TorvixPageComponent::setCurrentFValue3(double v)
{
    setSlotValue(Slot::F3, FloatToStrDot(v));
}

QString TorvixPageComponent::currentSValue() const
{
    return slotValue(Slot::S1);
}

void TorvixPageComponent::setCurrentSValue(const QString &v)
{
    setSlotValue(Slot::S1, v);
}

// Tells a value not yet known from a real 0, which currentIValue cannot: an empty slot gives
// nullopt, a stored "0" gives 0.
std::optional<qint32> TorvixPageComponent::knownIValue() const
{
    const QString stored = slotValue(Slot::I1);
    if (stored.isEmpty())
        return std::nullopt;
    return StrToIntSafe(stored, 0);
}

std::optional<double> TorvixPageComponent::knownFValue() const
{
    const QString stored = slotValue(Slot::F1);
    if (stored.isEmpty())
        return std::nullopt;
    return StrToFloatSafe(stored, 0);
}

QString unknownValueText()
{
    return QStringLiteral("\u2013");
}

// Routes a value by its tag: the two binding tags set the enable or visibility flag, and other
// tags go to the kind's take function. A flag becomes 1 only for a whole number above 0, so "1"
// sets it while "0", "-1" and empty text clear it.
void TorvixPageComponent::setValue(const QString &svalue, const QString &EIS, int Tag)
{
    const quint8 bound = !svalue.isEmpty() && StrToIntSafe(svalue, 0) > 0 ? 1 : 0;
    if (Tag == EnableBindingTag) {
        enval = bound;
        return;
    }
    if (Tag == VisibilityBindingTag) {
        const bool changed = visval != bound;
        visval = bound;
        // Only a real change rebuilds the visible rows, so repeated reports of the same state cost
        // nothing; there may be no main window yet.
        if (changed && MainWindow())
            MainWindow()->resetVisiblePageComponents();
        return;
    }
    if (const ValueShape *shape = componentKindOf(cType).values; shape && shape->take)
        shape->take(*this, svalue, Tag);
}

void TorvixPageComponent::refreshValues()
{
    refreshValuesDept(1);
}

void TorvixPageComponent::refreshValuesDept(int d)
{
    WalkMemo memo;
    refreshValuesDept(d, memo);
}

// Depth counts pages, not levels: a section hands d on unchanged, a page or page link spends one.
// Started on a page with d = 1, its sections and their rows get 0, so a page link among them asks
// for its own values but does not open its page.
void TorvixPageComponent::refreshValuesDept(int d, WalkMemo &memo)
{
    // A node reached again with no more depth left has nothing new to ask.
    if (!memo.enter(this, d))
        return;
    refreshVisEnStatus();
    const TreePart part = treePart();
    if (part == TreePart::Section) {
        for (TorvixPageComponent *child : childeren)
            child->refreshValuesDept(d, memo);
    }
    if ((part == TreePart::Page || part == TreePart::PageLink) && d > 0) {
        for (TorvixPageComponent *child : childeren)
            child->refreshValuesDept(d - 1, memo);
    }
    requestOwnValues();
}

void TorvixPageComponent::refreshOwnValues()
{
    refreshVisEnStatus();
    requestOwnValues();
}

void TorvixPageComponent::requestOwnValues()
{
    IKanzo *kanzo = Kanzo();
    if (!kanzo)
        return;
    if (const ValueShape *shape = componentKindOf(cType).values; shape && shape->ask)
        shape->ask(*this, *kanzo);
}

// Reaches only visibility and enable bindings, since forEachStatusBinding reports no other keys.
// Keys compare as decimal text: group "57" matches a node whose viscid is 57.
void TorvixPageComponent::processStatusString(const QString &group, const QString &svalue,
                                              const QString &vtype, int d)
{
    if (group.isEmpty())
        return;
    forEachStatusBinding(d, [&](const QString &key, TorvixPageComponent *node, int tag) {
        if (key == group)
            node->setValue(svalue, QString(), tag);
    });
}

// A node bound in both ways is visited twice, visibility first, each time with the tag that
// setValue expects.
void TorvixPageComponent::forEachStatusBinding(
    int d, const std::function<void(const QString &, TorvixPageComponent *, int)> &visit)
{
    WalkMemo memo;
    walkStatusListeners(d, memo, [&visit](TorvixPageComponent *node) {
        if (isBoundMode(node->vis))
            visit(QString::number(node->viscid), node, VisibilityBindingTag);
        if (isBoundMode(node->en))
            visit(QString::number(node->encid), node, EnableBindingTag);
    });
}

// Unlike the refresh walk, each level spends one depth, sections too. A page passes on at any d, a
// section only while d is above 0: from a page with d = 1 its sections are visited but not their
// rows, with d = 2 the rows are too. Page links are visited but not followed.
void TorvixPageComponent::walkStatusListeners(
    int d, WalkMemo &memo, const std::function<void(TorvixPageComponent *)> &visit)
{
    if (!memo.enter(this, d))
        return;
    if (const TreePart part = treePart();
        part == TreePart::Page || (part == TreePart::Section && d > 0)) {
        for (TorvixPageComponent *child : childeren)
            child->walkStatusListeners(d - 1, memo, visit);
    }
    // Comes after the descent, so children are visited before their parent.
    visit(this);
}
