#pragma once

#include "core/ColorRoutines.h"
#include "core/StatusStore.h"
#include "model/ComponentKinds.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class TypedValueReader;
class TypedValueWriter;
class WalkMemo;
struct ComponentFileReading;
struct ComponentFileWriting;

// One node of the page configuration tree: a page, a section or a row. A page reached
// from several places is one node listed by several parents, so the tree is a directed
// acyclic graph. The first parent that lists a node owns it (as its QObject parent), so
// freeing the root frees every node exactly once.
class TorvixPageComponent : public QObject
{
    Q_OBJECT
public:
    explicit TorvixPageComponent(QObject *AOwner = nullptr);
    ~TorvixPageComponent() override;

    bool topOfGroup = false;
    bool bottomOfGroup = false;
    bool BottomShadowMargin = false;
    QString Name;
    QString cType;
    QString statusgroup;
    QString sendgroup;
    QString value;
    QString extra;
    QString extraraw;
    qint32 iex = 0;
    QList<TorvixPageComponent *> childeren;
    bool bgColorSet = false;
    ArgbColor bgColor = 0;
    bool fgColorSet = false;
    ArgbColor fgColor = 0;
    bool spColorSet = false;
    ArgbColor spColor = 0;
    bool bgBarColorSet = false;
    ArgbColor bgBarColor = 0;
    bool fgBarColorSet = false;
    ArgbColor fgBarColor = 0;
    qint32 bgImageID = 0;
    qint32 bgImageDisplayType = 0;
    qint32 pageIconColor = 0;
    QString FSValue1; // kept for the thermostat cells, not stored
    bool linked = false;
    bool inPhotoPage = false;
    // Whose values the tree keeps in the status store, read from the tree's root: the
    // account number, or "demo<n>" while demo n runs (a demo's values never reach an
    // account's entries nor the file). The controller sets it on the trees it makes.
    QString valueOwner = QStringLiteral("0");
    TorvixPageComponent *linkedpage = nullptr; // only while the component file is read
    quint8 en = 0;
    quint8 vis = 0;
    quint64 encid = 0;
    quint64 viscid = 0;
    quint8 enval = 0;
    quint8 visval = 0;

    // Derives the run-time fields from the configuration fields once the children are in.
    void Init();
    // Takes ownership of pc when nothing owns it yet.
    void addChildComponent(TorvixPageComponent *pc);

    int getNumberOfSections() const;
    TorvixPageComponent *getSection(int secnr) const;
    int getNumberOfCells() const;
    TorvixPageComponent *getCell(int cellnr) const;
    // The replaced node is not freed.
    void replaceCell(int cellnr, TorvixPageComponent *withpc);
    int getChildIndexOfCell(int cellnr) const;
    // The path from this node down to the page whose number is pageNr, searching the first
    // section of every page; empty when there is none within maxdep levels.
    QList<TorvixPageComponent *> findPage(int pageNr, int curdep, int maxdep) const;

    QString getPIN() const;
    void fillColors();
    // Case-sensitive lookup in extraraw first when preferRaw, then in extra.
    QString getExtraValue(const QString &param, bool preferRaw) const;
    // The nodes the tree is made of, apart from its rows: a page, a section of a page, and a
    // row that leads to a page by its number (a row of a page node leads to that page); by
    // their kinds' part (model/ComponentKinds.h).
    bool isPage() const { return treePart() == TreePart::Page; }
    bool isSection() const { return treePart() == TreePart::Section; }
    bool isPageLink() const { return treePart() == TreePart::PageLink; }
    TreePart treePart() const;
    // A row that is a gap between design one's groups, and one that heads a group (by their
    // kinds, model/ComponentKinds.h).
    bool isSpacer() const;
    bool isGroupHeader() const;
    // Sets the group look of the rows below a page or section.
    void setGrouping();

    // Enable and visibility bindings: mode 0 never, 1 always, 2 while the bound value is
    // non-zero, 3 while it is zero.
    void initVisEn();
    void refreshVisEnStatus();
    bool isEnabled();
    bool isVisible();
    // The enable state follows another component's value that has not come yet: the row is
    // not operable, but neither is it known to be disabled (a start from cached pages before
    // the gateway answers).
    bool enableAwaited() const;
    void resetbasevisen();
    void resetVisEnToAppOpenD(int d);
    void resetVisEnToAppOpen();

    // The value cache: status-store entries "<account>.<component key>.<slot>".
    qint32 currentIValue() const;
    void setCurrentIValue(qint32 v);
    qint32 currentIValue2() const;
    void setCurrentIValue2(qint32 v);
    qint32 currentIValue3() const;
    void setCurrentIValue3(qint32 v);
    // Slot I1 with all 64 bits (a clock's seconds).
    qint64 currentI64Value() const;
    void setCurrentI64Value(qint64 v);
    double currentFValue() const;
    void setCurrentFValue(double v);
    double currentFValue2() const;
    void setCurrentFValue2(double v);
    double currentFValue3() const;
    void setCurrentFValue3(double v);
    QString currentSValue() const;
    void setCurrentSValue(const QString &v);
    // Slots I1 and F1 as reported (in this run or an earlier one); empty while the gateway
    // never reported them, which a row shows as unknownValueText(), never as 0.
    std::optional<qint32> knownIValue() const;
    std::optional<double> knownFValue() const;
    // The component key; a node without one (no status group, or "0" without "RSt") caches
    // nothing: it would share its entries with every other such node.
    QString getComponentKey() const;
    // When a weather or energy-manager node last asked for its values (it asks at most every
    // half hour); none yet: the first refresh asks.
    QDateTime lastSlowRequest;

    // A value the gateway reported for this node; the tag tells which slot or binding.
    Q_INVOKABLE void setValue(const QString &svalue, const QString &EIS, int Tag);
    void deliverStatusValue(const QString &key, const QString &value, int tag)
    {
        setValue(value, QString(), tag);
    }
    void refreshValues();
    // Asks the controller for the values of this node and its subtree down to depth d.
    void refreshValuesDept(int d);
    // Asks for the values, visibility and enabling of this node alone.
    void refreshOwnValues();
    // A pushed status line: feeds the bindings that watch group.
    void processStatusString(const QString &group, const QString &svalue, const QString &vtype,
                             int d);
    // Every binding that processStatusString with depth d can feed, in the order it feeds
    // them: the status key it follows, its node and its value tag (EnableBindingTag or
    // VisibilityBindingTag). A page indexes them by key (a page's bindings stay as
    // configured while it is shown).
    void forEachStatusBinding(
        int d,
        const std::function<void(const QString &key, TorvixPageComponent *node, int tag)> &visit);

    // The component file. A failed save shows a warning and keeps the previous file; a
    // missing file loads nothing; a damaged one throws FileFormatError.
    void SaveToFile(const QString &fn);
    void LoadFromFile(const QString &fn);
    void SaveToWriter(TypedValueWriter &w, ComponentFileWriting &state);
    void LoadFromReader(TypedValueReader &r, ComponentFileReading &state);
    // The status-store key of a slot of a status key, under the owner of the node's tree.
    QString storeKey(const QString &key, const QString &slot) const;

private:
    // The value-cache slots, in the order of their names (ComponentValues.cpp).
    enum class Slot { I1, I2, I3, F1, F2, F3, S1, Count };
    // Where a slot's entry is, with the tree's owner and the component key its key was built
    // from: a slot written line after line builds its key once, and again when either changed.
    struct SlotPlace
    {
        QString owner;
        QString component;
        StatusStore::Place place;
    };
    // The root of the node's tree, whose valueOwner its entries are kept under.
    const TorvixPageComponent *treeRoot() const;
    // The status-store place of a slot; null for a node without a component key.
    StatusStore::Place *slotPlace(Slot slot) const;
    QString slotValue(Slot slot) const;
    void setSlotValue(Slot slot, const QString &value);
    void setGrouping(WalkMemo &memo);
    void resetVisEnToAppOpenD(int d, WalkMemo &memo);
    bool findPage(int pageNr, int curdep, int maxdep, WalkMemo &memo,
                  QList<TorvixPageComponent *> &path) const;
    void refreshValuesDept(int d, WalkMemo &memo);
    void requestOwnValues();
    // This node and the nodes whose bindings a pushed status line reaches, children first.
    void walkStatusListeners(int d, WalkMemo &memo,
                             const std::function<void(TorvixPageComponent *)> &visit);
    void readFullRecord(TypedValueReader &r, ComponentFileReading &state);

    mutable std::unique_ptr<std::array<SlotPlace, std::size_t(Slot::Count)>> m_slotPlaces;
};

// Value request tags: 0, 1 and 2 pick a row's slot; these two answer the bindings.
constexpr int EnableBindingTag = 55551;
constexpr int VisibilityBindingTag = 55552;

// Binding modes 2 and 3 follow the value of another component.
inline bool isBoundMode(quint8 mode)
{
    return mode == 2 || mode == 3;
}

// The status key of charging station n: "cid" and n × 100 + a fixed base; empty for a
// station number below 1 (or none).
QString chargerStatusKey(const QString &station);
// The key under which the gateway reports every energy element at once.
QString allEnergyElementsKey();
// The gateway component a row's status group names by its id (an energy-manager element); 0
// for none (an empty status group, or 0). The profile reader leaves out the rows of such kinds
// whose status group names no id in full.
quint64 statusGroupId(const TorvixPageComponent &node);

// What a row shows for a value the gateway never reported: a dash, not a 0 that would pass
// for a reading.
QString unknownValueText();

// The kinds of node that a section shows as rows of its list.
bool isRowKind(const QString &cType);

// Every titled page in and below `root`, in the order a walk from the root meets them (each once,
// however often the profile links it).
QList<TorvixPageComponent *> titledPages(TorvixPageComponent *root);
