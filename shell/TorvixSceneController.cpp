#include "shell/TorvixSceneController.h"

#include "cells/TJalzPopupForm.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixEditTextCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixPartCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/DelayedCalls.h"
#include "core/Localisation.h"
#include "core/LocalisedNames.h"
#include "core/SceneListItem.h"
#include "pages/DockedRows.h"
#include "widgets/DockLayout.h"
#include "widgets/ToLabel.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <cmath>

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

// The number as the user writes it: shortest form, the user's decimal separator.
QString localNumber(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString hvacChoices()
{
    QStringList names;
    for (int mode = 0; mode <= 4; ++mode)
        names << HvacModeName(mode);
    return names.join(QLatin1Char(','));
}

} // namespace

bool hasSecondValue(const SceneListItem &item)
{
    return (item.options / 2) % 2 == 1;
}

QString shutterPartText(const SceneListItem &item)
{
    QString text = QString::number(item.ival()) + QLatin1Char('%');
    if (hasSecondValue(item))
        text += QLatin1String(" / ") + QString::number(item.rval()) + QChar(0x00B0);
    return text;
}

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
    clearCandidatePaint();
    // One layout pass for the whole list, once the new cells are in.
    m_rows->dock()->setEnabled(false);
    m_rows->dock()->takeAll();
    for (TorvixBaseCell *cell : std::as_const(m_cells))
        delete cell;
    m_cells.clear();
    m_backItem.reset();
    if (addBack) {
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
    if (cell)
        cell->forceClassic = true;
    return cell;
}

TorvixBaseCell *TorvixSceneController::createPartListCell(SceneListItem *item)
{
    TorvixBaseCell *cell = nullptr;
    if (item->iscommand && item->rtype == 1) {
        auto *group = new TorvixPageCell(nullptr, nullptr, m_rows);
        group->linkedParent = this;
        cell = group;
        caption(cell, item->name, fgColor);
    } else if (item->iscommand || (item->rtype == -1 && item->id == 0)) {
        auto *entry = new TorvixSendValueCell(nullptr, nullptr, m_rows);
        entry->linkedParent = this;
        cell = entry;
        caption(cell, item->name, fgColor);
    } else {
        auto *part = new TorvixPartCell(nullptr, m_rows);
        part->linkedParent = this;
        part->topLabel->setText(item->name);
        const bool slats = item->rtype == 0 && hasSecondValue(*item);
        part->bottomLabel->setText(ComponentTypeName(slats ? shutterKind : item->rtype));
        part->topLabel->setTextColor(fgColor);
        part->bottomLabel->setTextColor(fgColor);
        cell = part;
    }
    cell->linkedObject = item;
    return cell;
}

TorvixBaseCell *TorvixSceneController::createEditingCell(SceneListItem *item)
{
    if (item->iscommand) {
        switch (item->rtype) {
        case 0:
        case 1: {
            auto *cell = new TorvixSendValueCell(nullptr, nullptr, m_rows);
            caption(cell, item->name, fgColor);
            cell->linkedObject = item;
            return cell;
        }
        case 2:
        case 3:
        case 4:
        case 5:
            return createValueCell(item);
        default:
            return nullptr;
        }
    }
    switch (item->rtype) {
    case 0: {
        auto *cell = new TorvixSwitchCell(nullptr, nullptr, m_rows);
        cell->setOnOff(item->ival() != 0);
        caption(cell, item->name, fgColor);
        cell->linkedObject = item;
        cell->preview = preview;
        return cell;
    }
    case 1:
    case 5:
    case 31:
    case 32:
        return createValueCell(item);
    case 2:
    case 3:
    case 4:
    case -5:
    case -6:
    case -7:
    case -8: {
        auto *cell = new TorvixSendValueCell(nullptr, nullptr, m_rows);
        const QString name =
            item->rtype < 0 ? ComponentTypeName(item->rtype) + QLatin1String(" - ") + item->name
                            : item->name;
        caption(cell, name, fgColor);
        cell->linkedObject = item;
        return cell;
    }
    case shutterKind: {
        auto *cell = new TorvixSendValueCell(nullptr, nullptr, m_rows);
        caption(cell, item->name, fgColor);
        cell->rightLabel->setText(shutterPartText(*item));
        cell->rightLabel->setTextColor(fgColor);
        cell->rightLabel->setAutoWidth();
        cell->linkedParent = this;
        cell->linkedObject = item;
        onPartSelectItem = [this](SceneListItem *selected) { SceneItemSelected(selected); };
        return cell;
    }
    case -1:
    case -2: {
        auto *cell = new TorvixSendValueCell(nullptr, nullptr, m_rows);
        caption(cell, item->name, fgColor);
        return cell;
    }
    default: {
        auto *cell = new TorvixBaseCell(nullptr, nullptr, m_rows);
        cell->linkedObject = item;
        return cell;
    }
    }
}

// The cells whose value the user sets. Each shows the item's value before it is linked to
// the item, so that showing it changes nothing.
TorvixBaseCell *TorvixSceneController::createValueCell(SceneListItem *item)
{
    TorvixBaseCell *cell = nullptr;
    if (item->rtype == 1 || (item->iscommand && (item->rtype == 2 || item->rtype == 3))) {
        auto *dimmer = new TorvixDimmerCell(nullptr, nullptr, m_rows);
        dimmer->setExtra(QStringLiteral("Extended"));
        if (item->iscommand && item->rtype == 2 && item->ivalmax > item->ivalmin)
            dimmer->slider->setRange(item->ivalmin, item->ivalmax);
        // A real number moves in tenths.
        const bool real = item->iscommand && item->rtype == 3;
        if (real && item->fvalmax > item->fvalmin)
            dimmer->slider->setRange(int(std::floor(item->fvalmin * 10)),
                                     int(std::ceil(item->fvalmax * 10)));
        else if (real)
            dimmer->slider->setRange(0, 1000);
        dimmer->slider->setValue(real ? int(std::lround(item->fval() * 10)) : item->ival());
        // A command's number has no unit of its own; a dimmer's is a percentage.
        dimmer->showNumberBeside(item->iscommand ? QString() : QStringLiteral("%"), fgColor, real);
        if (!item->iscommand && hasSecondValue(*item))
            dimmer->setCTEnabled(item->rval());
        cell = dimmer;
    } else if (item->rtype == 5 && !item->iscommand) {
        auto *rgb = new TorvixRGBCell(nullptr, nullptr, m_rows);
        rgb->setToColor(0xFF000000u | (ArgbColor(item->rval() & 0xFF) << 16) |
                        (ArgbColor(item->gval() & 0xFF) << 8) | ArgbColor(item->bval() & 0xFF));
        cell = rgb;
    } else if (item->rtype == 4 && item->iscommand) {
        auto *edit = new TorvixEditTextCell(nullptr, false, m_rows);
        edit->valueEdit->setText(item->sval());
        cell = edit;
    } else if (item->rtype == 5 && item->iscommand) {
        auto *choice = new TorvixEditTextCell(nullptr, true, m_rows);
        choice->setCSV(item->svalcvs, item->sval());
        cell = choice;
    } else if (item->rtype == 31) {
        auto *choice = new TorvixEditTextCell(nullptr, true, m_rows);
        choice->setCSV(hvacChoices(), HvacModeName(item->ival()));
        cell = choice;
    } else {
        auto *number = new TorvixEditTextCell(nullptr, false, m_rows);
        number->valueEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-0-9,.]*")), number->valueEdit));
        number->valueEdit->setText(localNumber(item->fval()));
        number->valueEdit->resize(70, number->valueEdit->height());
        cell = number;
    }
    caption(cell, item->name, fgColor);
    cell->linkedObject = item;
    cell->preview = preview;
    return cell;
}

std::optional<ArgbColor> TorvixSceneController::backdropAt(const QRect &) const
{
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

void TorvixSceneController::SelectedPageCell(TorvixPageCell *sender)
{
    if (!sender || !sender->linkedObject)
        return;
    addBack = true;
    previousLists.append(currentitems);
    currentitems = &sender->linkedObject->subs;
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
    m_popupItem = item;
    const qint64 slatsId = hasSecondValue(*item) ? item->id : 0;
    TJalzPopupForm::open(binding, item->id, slatsId, item->ival(), item->rval());
}

void TorvixSceneController::SceneUpdateJalzItem(SceneListItem *)
{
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
    if (!item)
        candelete = false;
}

void TorvixSceneController::cellMouseEnter(TorvixBaseCell *cell)
{
    if (!candelete || !cell)
        return;
    if (!cell->linkedObject) {
        // An entry without a part (a scenario or plain entry) is no candidate; the mode stays.
        fdeleteItem = nullptr;
        clearCandidatePaint();
        return;
    }
    setDeleteItem(cell->linkedObject);
    prevDelCell = cell;
    cell->setBackgroundFill(deleteCandidateFill);
}

bool TorvixSceneController::deleteCheck()
{
    if (!candelete || !fdeleteItem)
        return true;
    SceneListItem *item = fdeleteItem;
    setDeleteItem(nullptr);
    candelete = true;
    if (onDeleteItem)
        onDeleteItem(item);
    return false;
}

bool TorvixSceneController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        cellMouseEnter(qobject_cast<TorvixBaseCell *>(watched));
    return QScrollArea::eventFilter(watched, event);
}
