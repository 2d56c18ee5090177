// The list page's cell factory: one row per component kind whose cell exists. A kind
// without a row shows a plain base cell, so a configuration with a kind this client does not
// know still shows its caption row. Add a row when a cell class comes.
#include "cells/TorvixCameraCell.h"
#include "cells/TorvixClockCell.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixEmptyStartCell.h"
#include "cells/TorvixFlexTextCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "cells/TorvixGraphCell.h"
#include "cells/TorvixIconRowCell.h"
#include "cells/TorvixRTCCell.h"
#include "cells/TorvixRTCSmallCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "cells/TorvixWeatherCell.h"
#include "core/NumberRoutines.h"
#include "pages/ToLabel.h"
#include "pages/TorvixBaseCell.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageCell.h"
#include "pages/TorvixPageComponent.h"

#include <QHash>
#include <QLocale>

namespace {

// Makes the cell of one kind with the steps that kind takes before the row's own options.
using ListCellMaker = TorvixBaseCell *(*)(TorvixListPage *page, TorvixPageComponent *pc,
                                          bool prevHasShadow);

void setCaption(TorvixBaseCell *cell, const QString &caption)
{
    if (cell->leftLabel)
        cell->leftLabel->setText(caption);
}

// A cell class that takes no steps of its own.
template <class Cell> TorvixBaseCell *plainCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    return new Cell(page, pc);
}

// A cell class whose caption is the component's name.
template <class Cell>
TorvixBaseCell *captionedCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new Cell(page, pc);
    setCaption(cell, pc->Name);
    return cell;
}

TorvixBaseCell *pageCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new TorvixPageCell(page, pc);
    cell->setIndiColor(page->pageIconColor);
    setCaption(cell, pc->Name);
    return cell;
}

// A thermostat: the compact row in design one, the classic row otherwise.
TorvixBaseCell *thermostatCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    if (getDesign() == 1)
        return new TorvixRTCSmallCell(page, pc);
    return new TorvixRTCCell(page, pc);
}

TorvixBaseCell *groupHeaderCell(TorvixListPage *page, TorvixPageComponent *pc, bool prevHasShadow)
{
    auto *cell = new TorvixBaseCell(page, pc);
    setCaption(cell, QLocale().toUpper(pc->Name));
    cell->prevHasShadow = prevHasShadow;
    cell->isHeader = true;
    return cell;
}

// A cell class whose own options go in before the final ones (so a default can stand under
// them, for kinds that add their own).
template <class Cell> TorvixBaseCell *optionedCell(TorvixListPage *page, TorvixPageComponent *pc,
                                                  bool)
{
    auto *cell = new Cell(page, pc);
    cell->setExtra(pc->extra);
    return cell;
}

// A value row: its caption, its default units, its options (once more at the end) and the
// last known value, which shows before the gateway answers.
TorvixBaseCell *valueCell(TorvixListPage *page, TorvixPageComponent *pc, const QString &defaults)
{
    auto *cell = new TorvixFreeValueCell(page, pc);
    setCaption(cell, pc->Name);
    cell->setExtra(defaults);
    cell->setValue(pc->statusgroup, QString(), FloatToStrDot(pc->currentFValue()), 0);
    return cell;
}

template <const char *Units>
TorvixBaseCell *unitValueCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    return valueCell(page, pc, QLatin1String(Units));
}

TorvixBaseCell *freeValueCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    return valueCell(page, pc, pc->extra);
}

constexpr char temperatureUnits[] = "units=*s;*g;C";
constexpr char brightnessUnits[] = "units=*s;lux";
constexpr char windUnits[] = "units=*s;m/s";
constexpr char pressureUnits[] = "units=*s;pa";
constexpr char humidityUnits[] = "units=*s;*p;";

// A camera row connects its streams once its options are in.
TorvixBaseCell *cameraCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new TorvixCameraCell(page, pc);
    cell->setExtra(pc->extra);
    cell->Connect();
    return cell;
}

// A "time" row marked "spacer" is a gap between rows, not a clock.
TorvixBaseCell *clockCell(TorvixListPage *page, TorvixPageComponent *pc, bool prevHasShadow)
{
    if (pc->isSpacer())
        return new TorvixBaseCell(page, pc);
    auto *cell = new TorvixClockCell(page, pc, prevHasShadow);
    setCaption(cell, pc->Name);
    cell->setExtra(pc->extra);
    cell->setValue(pc->statusgroup, QString(), QString::number(pc->currentI64Value()), 0);
    return cell;
}

// A set point: its own options, then the temperature defaults, whose keys the final options
// take back.
TorvixBaseCell *temperatureControlCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new TorvixFreeControlCell(page, pc);
    cell->setExtra(pc->extra);
    cell->setExtra(QStringLiteral("units=*s;*g;C,factor=1,shift=0,decimals=2,sendEIS=9.001"));
    return cell;
}

// Type keywords, compared exactly.
const QHash<QString, ListCellMaker> &listCellMakers()
{
    static const QHash<QString, ListCellMaker> makers{
        {QStringLiteral("page"), &pageCell},
        {QStringLiteral("subpage"), &pageCell},
        {QStringLiteral("switch"), &captionedCell<TorvixSwitchCell>},
        {QStringLiteral("rtc"), &thermostatCell},
        {QStringLiteral("dimmer"), &captionedCell<TorvixDimmerCell>},
        {QStringLiteral("rgb"), &captionedCell<TorvixRGBCell>},
        {QStringLiteral("sendvalue"), &captionedCell<TorvixSendValueCell>},
        {QStringLiteral("freevalue"), &freeValueCell},
        {QStringLiteral("tempc"), &unitValueCell<temperatureUnits>},
        {QStringLiteral("inten"), &unitValueCell<brightnessUnits>},
        {QStringLiteral("wind"), &unitValueCell<windUnits>},
        {QStringLiteral("press"), &unitValueCell<pressureUnits>},
        {QStringLiteral("humid"), &unitValueCell<humidityUnits>},
        {QStringLiteral("time"), &clockCell},
        {QStringLiteral("freecontrol"), &optionedCell<TorvixFreeControlCell>},
        {QStringLiteral("tempcontrol"), &temperatureControlCell},
        {QStringLiteral("iconrow"), &optionedCell<TorvixIconRowCell>},
        {QStringLiteral("flextext"), &optionedCell<TorvixFlexTextCell>},
        {QStringLiteral("groupheader"), &groupHeaderCell},
        {QStringLiteral("emptystartup"), &plainCell<TorvixEmptyStartCell>},
        {QStringLiteral("graph"), &plainCell<TorvixGraphCell>},
        {QStringLiteral("camera"), &cameraCell},
        {QStringLiteral("weatherinfo"), &plainCell<TorvixWeatherCell>},
    };
    return makers;
}

} // namespace

TorvixBaseCell *TorvixListPage::CreateListCell(TorvixPageComponent *component, bool prevHasShadow)
{
    const ListCellMaker maker = listCellMakers().value(component->cType);
    TorvixBaseCell *cell = maker ? maker(this, component, prevHasShadow)
                                 : captionedCell<TorvixBaseCell>(this, component, prevHasShadow);
    cell->setExtra(component->extra);
    return cell;
}
