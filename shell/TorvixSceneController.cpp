/*
 * Shows a list of scene items as scrolling rows, either as parts to choose from or as cells that
 * edit values. currentitems points at the list on show: the owner's list or, after openGroup, a
 * group's subs, with previousLists as the way back. Rebuild throws away the cells and makes them
 * anew from that list, so changes to the items appear only after it runs. Taps reach the owner
 * through callbacks, and in delete mode hovering marks a candidate that the next click hands to
 * onDeleteItem. The items belong to the owner and must outlive the rows.
 */
#include "shell/TorvixSceneController.h"

#include "cells/RowKindTable.h"
#include "cells/TJalzPopupForm.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixPartCell.h"
#include "cells/TorvixSendValueCell.h"
#include "core/DelayedCalls.h"
#include "core/Localisation.h"
#include "core/LocalisedNames.h"
#include "core/SceneListItem.h"
#include "pages/DockedRows.h"
#include "shell/SceneItemValue.h"
#include "widgets/DockLayout.h"
#include "widgets/ToLabel.h"

#include <QEvent>

namespace {

constexpr ArgbColor deleteCandidateFill = 0xFFFF0000;
constexpr int navigationDelayMs = 250;
constexpr int shutterRebuildDelayMs = 250;
constexpr int shutterKind = 36;

void caption(TorvixBaseCell *cell, const QString &text, ArgbColor colour)
{
    if (cell->leftLabel) {
        cell->leftLabel->setText(text);
        cell->leftLabel->setTextColor(colour);
    }
}

bool isScript(const SceneListItem &item)
{
    // Covers the types -8 to -5; createEditingCell puts the type's name in front of these entries'
    // own names.
    return !item.iscommand && item.rtype <= -5 && item.rtype >= -8;
}

// A scenario entry of a scene stands in the list, but the user cannot delete it there.
bool isScenarioEntry(const SceneListItem &item)
{
    return !item.iscommand && (item.rtype == -1 || item.rtype == -2);
}

} // namespace

TorvixSceneController::TorvixSceneController(QWidget *owner, QList<SceneListItem *> *items,
                                             bool partlist)
    : QScrollArea(owner)
    , m_rows(new DockedRows(this))
    , items(items)
    , currentitems(items)
    , partlist(partlist)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(m_rows);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                 "{ background: transparent; }"));
    // The list paints nothing itself: what lies under its rows is its owner's ground.
    viewport()->setAutoFillBackground(false);
    // An owner with a layout takes the list into it; without one the list fills the owner's
    // present area and does not follow later resizing by itself.
    if (owner && owner->layout())
        owner->layout()->addWidget(this);
    else if (owner)
        setGeometry(owner->rect());
    Rebuild();
}

TorvixSceneController::~TorvixSceneController()
{
    // The shared shutter popup outlives this list; it must not write into a part any more.
    if (TJalzPopupForm *popup = TJalzPopupForm::existing(); popup && m_popupItem)
        popup->releaseSceneItem(m_popupItem);
}

void TorvixSceneController::Rebuild()
{
    // Must run first: it repaints the marked cell, which is deleted a few lines below.
    clearCandidatePaint();
    // One layout pass for the whole list, once the new cells are in.
    m_rows->dock()->setEnabled(false);
    // The dock lets go of the cells before they are deleted, so it holds no pointer to a dead one.
    m_rows->dock()->takeAll();
    for (TorvixBaseCell *cell : std::as_const(m_cells))
        delete cell;
    m_cells.clear();
    m_itemOf.clear();
    // Goes after the cells, because the old back row was made from this item.
    m_backItem.reset();
    if (addBack) {
        // The back entry is in none of the owner's lists, so the controller keeps it alive itself.
        m_backItem = std::make_unique<SceneListItem>();
        m_backItem->name = Translate(QStringLiteral("Back..."));
        addCell(CreateCell(m_backItem.get()));
    }
    if (currentitems) {
        for (SceneListItem *item : std::as_const(*currentitems))
            addCell(CreateCell(item));
    }
    m_rows->dock()->setEnabled(true);
    m_rows->dock()->invalidate();
    doLayout();
}

void TorvixSceneController::addCell(TorvixBaseCell *cell)
{
    // An item for which no cell can be made is left out without stopping the rest.
    if (!cell)
        return;
    cell->installEventFilter(this);
    cell->onClickCheck = [this] { return deleteCheck(); };
    cell->show();
    m_cells.append(cell);
}

TorvixBaseCell *TorvixSceneController::CreateCell(SceneListItem *item)
{
    if (!item)
        return nullptr;
    TorvixBaseCell *cell = partlist ? createPartListCell(item) : createEditingCell(item);
    if (!cell)
        return nullptr;
    cell->forceClassic = true;
    // The map decides what can be a delete candidate. In an editing list a scenario entry is left
    // out of it, so hovering over one marks nothing.
    if (partlist || !isScenarioEntry(*item))
        m_itemOf.insert(cell, item);
    return cell;
}

std::unique_ptr<ISceneValue> TorvixSceneController::valueOf(SceneListItem *item,
                                                            std::function<void()> opened)
{
    // The value can be asked after the list is gone, so preview is read through a guarded pointer,
    // and at the time of asking, not now.
    const QPointer<TorvixSceneController> self(this);
    return std::make_unique<SceneItemValue>(
        *item, [self] { return self && self->preview; }, std::move(opened));
}

TorvixBaseCell *TorvixSceneController::createPartListCell(SceneListItem *item)
{
    const QPointer<TorvixSceneController> self(this);
    TorvixBaseCell *cell = nullptr;
    // A command of type 1 is a group: its tap opens its subs instead of selecting it, hence the
    // early return.
    if (item->iscommand && item->rtype == 1) {
        cell = new TorvixPageCell(nullptr, nullptr, m_rows);
        caption(cell, item->name, fgColor);
        cell->setSceneValue(valueOf(item, [self, item] {
            if (self)
                self->openGroup(item);
        }));
        return cell;
    }
    // Other commands, and the type -1 entry with id 0, get a plain row with just a name;
    // everything else gets its type as a second line.
    if (item->iscommand || (item->rtype == -1 && item->id == 0)) {
        cell = new TorvixSendValueCell(nullptr, nullptr, m_rows);
        caption(cell, item->name, fgColor);
    } else {
        auto *part = new TorvixPartCell(nullptr, m_rows);
        part->topLabel->setText(item->name);
        // Type 0 alone does not tell a shutter with slats; the second value does, and such a part
        // is captioned with the name of type 36.
        const bool slats = item->rtype == 0 && hasSecondValue(*item);
        part->bottomLabel->setText(ComponentTypeName(slats ? shutterKind : item->rtype));
        part->topLabel->setTextColor(fgColor);
        part->bottomLabel->setTextColor(fgColor);
        cell = part;
    }
    cell->setSceneValue(valueOf(item, [self, item] {
        if (self)
            self->partSelected(item);
    }));
    return cell;
}

TorvixBaseCell *TorvixSceneController::createEditingCell(SceneListItem *item)
{
    const SceneCellMaker make = SceneCellOf({item->iscommand, item->rtype});
    // Types without an editing cell give null, which CreateCell passes on and addCell skips.
    if (!make)
        return nullptr;
    const QString name = isScript(*item)
                             ? ComponentTypeName(item->rtype) + QLatin1String(" - ") + item->name
                             : item->name;
    const QPointer<TorvixSceneController> self(this);
    // Of the editing rows only a shutter's opens something: its popup.
    return make({m_rows, name, fgColor}, valueOf(item, [self, item] {
                    if (self)
                        self->SceneItemSelected(item);
                }));
}

std::optional<ArgbColor> TorvixSceneController::backdropAt(const QRect &) const
{
    // 0 stands for no colour set, so no backdrop is reported then.
    if (bgColor == 0)
        return std::nullopt;
    return bgColor;
}

void TorvixSceneController::doLayout()
{
    for (TorvixBaseCell *cell : std::as_const(m_cells))
        cell->doLayout(cell);
    m_rows->fitHeight();
}

void TorvixSceneController::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    doLayout();
}

void TorvixSceneController::openGroup(SceneListItem *group)
{
    if (!group)
        return;
    addBack = true;
    // Remembers the list being left. Going from the main list into group G and on into H leaves
    // [main, G's subs] here.
    previousLists.append(currentitems);
    currentitems = &group->subs;
    // Rebuild deletes the tapped cell, so it waits 250 ms instead of running inside that cell's
    // tap.
    RunDelayed(
        this, [this] { Rebuild(); }, navigationDelayMs);
}

void TorvixSceneController::partSelected(SceneListItem *item)
{
    if (onPartSelectItem)
        onPartSelectItem(item);
}

void TorvixSceneController::goBackList()
{
    if (previousLists.isEmpty())
        return;
    currentitems = previousLists.takeLast();
    // The back row stays until the main list is reached: from H the first step shows G's subs with
    // it, the second shows the main list without it.
    addBack = currentitems != items;
    Rebuild();
}

void TorvixSceneController::setToMainItem()
{
    addBack = false;
    currentitems = items;
    previousLists.clear();
    Rebuild();
}

void TorvixSceneController::SceneItemSelected(SceneListItem *item)
{
    if (!item || item->rtype != shutterKind)
        return;
    QPointer<TorvixSceneController> self(this);
    JalzPopupBinding binding;
    binding.title = item->name;
    binding.parentObject = item;
    binding.sceneItemChanged = [self](SceneListItem *changed) {
        if (self)
            self->SceneUpdateJalzItem(changed);
    };
    // Remembered so that the destructor can detach the popup from this item.
    m_popupItem = item;
    // One item holds both shutter values, so the slats use the same id; 0 tells the popup that
    // there are none.
    const qint64 slatsId = hasSecondValue(*item) ? item->id : 0;
    TJalzPopupForm::open(binding, item->id, slatsId, item->ival(), item->rval());
}

void TorvixSceneController::SceneUpdateJalzItem(SceneListItem *)
{
    // Delayed so that the row's cell is not replaced while the popup is still reporting its
    // change.
    RunDelayed(
        this, [this] { Rebuild(); }, shutterRebuildDelayMs);
}

void TorvixSceneController::clearCandidatePaint()
{
    if (prevDelCell)
        prevDelCell->setBackgroundFill(0);
    prevDelCell = nullptr;
}

void TorvixSceneController::setDeleteItem(SceneListItem *item)
{
    fdeleteItem = item;
    clearCandidatePaint();
    // Passing null also ends delete mode, whereas passing an item does not start it. Callers that
    // want the mode to go on must set candelete again.
    if (!item)
        candelete = false;
}

void TorvixSceneController::cellMouseEnter(TorvixBaseCell *cell)
{
    if (!candelete || !cell)
        return;
    SceneListItem *item = itemOf(cell);
    if (!item) {
        // An entry without a part (a scenario or plain entry) is no candidate; the mode stays.
        fdeleteItem = nullptr;
        clearCandidatePaint();
        return;
    }
    // Removes the paint of the previous candidate, so it has to come before the new cell is stored
    // and painted.
    setDeleteItem(item);
    prevDelCell = cell;
    cell->setBackgroundFill(deleteCandidateFill);
}

bool TorvixSceneController::deleteCheck()
{
    // True lets the cell handle its click as usual; false means that the click was used up by the
    // deletion.
    if (!candelete || !fdeleteItem)
        return true;
    // Copied first, because setDeleteItem(nullptr) clears the field.
    SceneListItem *item = fdeleteItem;
    setDeleteItem(nullptr);
    // Switched back on so that several items can be deleted in a row, and before the callback,
    // which can thus still end the mode.
    candelete = true;
    if (onDeleteItem)
        onDeleteItem(item);
    return false;
}

bool TorvixSceneController::eventFilter(QObject *watched, QEvent *event)
{
    // For a watched object that is not a cell the cast gives null, which cellMouseEnter ignores.
    // The event is not consumed, so the cell still gets it.
    if (event->type() == QEvent::Enter)
        cellMouseEnter(qobject_cast<TorvixBaseCell *>(watched));
    return QScrollArea::eventFilter(watched, event);
}
