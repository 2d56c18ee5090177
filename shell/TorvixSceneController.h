#pragma once

#include "core/ColorRoutines.h"
#include "widgets/Backdrop.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <memory>

class DockedRows;
class ISceneValue;
class SceneListItem;
class TorvixBaseCell;

// The scrolling list of scene items that the scene, schedule and simulation editors show. It
// works in two modes:
//  - editing list: one row per part of a scene, made by the row kind that names the part's
//    type; the row edits its part through a scene value instead of sending, and the part is
//    previewed while preview is set;
//  - part list (partlist): the catalogue to pick from: command groups open like pages (with
//    a "Back..." entry heading the sub-list), commands and components are handed to
//    onPartSelectItem when tapped.
// In delete mode (candelete) the cell under the mouse turns red and a tap on it hands its
// item to onDeleteItem instead of operating the cell; the mode stays on.
//
// The controller owns its cells, not the items or their lists: the owner keeps them alive
// while the controller exists and rebuilds it after changing the list. Main thread only.
class TorvixSceneController : public QScrollArea, public BackdropSource
{
    Q_OBJECT
public:
    using SSIProc = std::function<void(SceneListItem *item)>;

    TorvixSceneController(QWidget *owner, QList<SceneListItem *> *items, bool partlist);
    ~TorvixSceneController() override;

    // Recreates the cells of the list shown.
    void Rebuild();
    // The cell of one item, or nullptr when the item has none in this mode.
    TorvixBaseCell *CreateCell(SceneListItem *item);
    // The item a row of the list stands for; nullptr for a row that stands for none it can
    // delete (a scenario entry of the editing list) or a cell not in the list.
    SceneListItem *itemOf(const TorvixBaseCell *cell) const { return m_itemOf.value(cell); }
    void doLayout();
    // Part list: back to the list shown before the command group opened last.
    void goBackList();
    // Part list: back to the root list.
    void setToMainItem();
    // Editing list: opens the shutter popup for a shutter part.
    void SceneItemSelected(SceneListItem *item);
    // The shutter popup wrote into a part: the part's value text follows 250 ms later.
    void SceneUpdateJalzItem(SceneListItem *item);
    // Sets the delete candidate (nullptr: none, which also ends delete mode).
    void setDeleteItem(SceneListItem *item);

    // Part list: opens the sub-list of a command group.
    void openGroup(SceneListItem *group);
    // Hands item to the part selection handler, when one is set.
    void partSelected(SceneListItem *item);
    // BackdropSource: the list lies on its owner's ground (bgColor), which its rows' texts
    // stand out from.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;

    const QList<TorvixBaseCell *> &cells() const { return m_cells; }
    QList<SceneListItem *> *currentItems() const { return currentitems; }
    bool isPartList() const { return partlist; }
    SceneListItem *deleteItem() const { return fdeleteItem; }

    ArgbColor fgColor = 0xFFFFFFFF;
    ArgbColor bgColor = 0; // 0: the ground is not known
    bool preview = false;
    bool addBack = false;
    SSIProc onPartSelectItem;
    SSIProc onDeleteItem;
    bool allowdelete = false;
    bool candelete = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TorvixBaseCell *createPartListCell(SceneListItem *item);
    TorvixBaseCell *createEditingCell(SceneListItem *item);
    std::unique_ptr<ISceneValue> valueOf(SceneListItem *item, std::function<void()> opened);
    void addCell(TorvixBaseCell *cell);
    void cellMouseEnter(TorvixBaseCell *cell);
    bool deleteCheck();
    void clearCandidatePaint();

    DockedRows *m_rows;
    QList<TorvixBaseCell *> m_cells;
    QHash<const TorvixBaseCell *, SceneListItem *> m_itemOf;
    QList<QList<SceneListItem *> *> previousLists;
    SceneListItem *fdeleteItem = nullptr;
    QPointer<TorvixBaseCell> prevDelCell;
    QList<SceneListItem *> *items;
    QList<SceneListItem *> *currentitems;
    const bool partlist;
    // The "Back..." entry of the list shown; it outlives the cell that shows it.
    std::unique_ptr<SceneListItem> m_backItem;
    SceneListItem *m_popupItem = nullptr; // the part the shutter popup was opened for
};
