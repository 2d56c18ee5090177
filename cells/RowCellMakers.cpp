#include "cells/RowCellMakers.h"

#include "cells/TorvixCameraCell.h"
#include "cells/TorvixClockCell.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixEmptyStartCell.h"
#include "cells/TorvixFlexTextCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "cells/TorvixGraphCell.h"
#include "cells/TorvixIconRowCell.h"
#include "cells/TorvixOCPPChargerCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixRTCCell.h"
#include "cells/TorvixRTCSmallCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSonosCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/NumberRoutines.h"
#include "model/TorvixPageComponent.h"
#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

namespace {

void setCaption(TorvixBaseCell *cell, const QString &caption)
{
    if (cell->leftLabel)
        cell->leftLabel->setText(caption);
}

// A cell class that takes no steps of its own.
template <class Cell>
TorvixBaseCell *plainCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new Cell(context.owner, pc);
}

// A cell class whose caption is the component's name.
template <class Cell>
TorvixBaseCell *captionedCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new Cell(context.owner, pc);
    setCaption(cell, pc->Name);
    return cell;
}

// A cell class whose own options go in before the final ones (so a default can stand under
// them, for kinds that add their own).
template <class Cell>
TorvixBaseCell *optionedCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new Cell(context.owner, pc);
    cell->setExtra(pc->extra);
    return cell;
}

// A camera row connects its streams once its options are in.
TorvixBaseCell *cameraCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixCameraCell(context.owner, pc);
    cell->setExtra(pc->extra);
    cell->Connect();
    return cell;
}

TorvixBaseCell *pageCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixPageCell(context.owner, pc);
    cell->setIndiColor(context.pageIconColor);
    setCaption(cell, pc->Name);
    return cell;
}

// A thermostat: the compact row in design one, the classic row otherwise.
TorvixBaseCell *thermostatCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (getDesign() == 1)
        return new TorvixRTCSmallCell(context.owner, pc);
    return new TorvixRTCCell(context.owner, pc);
}

// A value row: its caption, its default units, its options (once more at the end) and the
// last known value, which shows before the gateway answers (a dash while none is known).
TorvixBaseCell *valueCell(const RowCellContext &context, TorvixPageComponent *pc,
                          const QString &defaults)
{
    auto *cell = new TorvixFreeValueCell(context.owner, pc);
    setCaption(cell, pc->Name);
    cell->setExtra(defaults);
    if (const std::optional<double> known = pc->knownFValue())
        cell->setValue(pc->statusgroup, QString(), FloatToStrDot(*known), 0);
    return cell;
}

template <const char *Units>
TorvixBaseCell *unitValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, QLatin1String(Units));
}

TorvixBaseCell *freeValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, pc->extra);
}

constexpr char temperatureUnits[] = "units=*s;*g;C";
constexpr char brightnessUnits[] = "units=*s;lux";
constexpr char windUnits[] = "units=*s;m/s";
constexpr char pressureUnits[] = "units=*s;Pa";
constexpr char humidityUnits[] = "units=*s;*p;";

// A "time" row marked "spacer" is a gap between rows, not a clock.
TorvixBaseCell *clockCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (pc->isSpacer())
        return new TorvixBaseCell(context.owner, pc);
    auto *cell = new TorvixClockCell(context.owner, pc, context.prevHasShadow);
    setCaption(cell, pc->Name);
    cell->setExtra(pc->extra);
    cell->setValue(pc->statusgroup, QString(), QString::number(pc->currentI64Value()), 0);
    return cell;
}

// A set point: its own options, then the temperature defaults, whose keys the final options
// take back.
TorvixBaseCell *temperatureControlCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixFreeControlCell(context.owner, pc);
    cell->setExtra(pc->extra);
    cell->setExtra(QStringLiteral("units=*s;*g;C,factor=1,shift=0,decimals=2,sendEIS=9.001"));
    return cell;
}

} // namespace

TorvixBaseCell *MakeCaptionedBaseCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return captionedCell<TorvixBaseCell>(context, pc);
}

TorvixBaseCell *MakeTemperatureValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return unitValueCell<temperatureUnits>(context, pc);
}

const QHash<QString, RowCellMaker> &SharedRowCellMakers()
{
    static const QHash<QString, RowCellMaker> makers{
        {QStringLiteral("page"), &pageCell},
        {QStringLiteral("subpage"), &pageCell},
        {QStringLiteral("switch"), &captionedCell<TorvixSwitchCell>},
        {QStringLiteral("rtc"), &thermostatCell},
        {QStringLiteral("dimmer"), &captionedCell<TorvixDimmerCell>},
        {QStringLiteral("rgb"), &captionedCell<TorvixRGBCell>},
        {QStringLiteral("sendvalue"), &captionedCell<TorvixSendValueCell>},
        {QStringLiteral("freevalue"), &freeValueCell},
        {QStringLiteral("inten"), &unitValueCell<brightnessUnits>},
        {QStringLiteral("wind"), &unitValueCell<windUnits>},
        {QStringLiteral("press"), &unitValueCell<pressureUnits>},
        {QStringLiteral("humid"), &unitValueCell<humidityUnits>},
        {QStringLiteral("time"), &clockCell},
        {QStringLiteral("freecontrol"), &optionedCell<TorvixFreeControlCell>},
        {QStringLiteral("tempcontrol"), &temperatureControlCell},
        {QStringLiteral("iconrow"), &optionedCell<TorvixIconRowCell>},
        {QStringLiteral("flextext"), &optionedCell<TorvixFlexTextCell>},
        {QStringLiteral("emptystartup"), &plainCell<TorvixEmptyStartCell>},
        {QStringLiteral("graph"), &plainCell<TorvixGraphCell>},
        {QStringLiteral("sonos"), &plainCell<TorvixSonosCell>},
        {QStringLiteral("camera"), &cameraCell},
        {QStringLiteral("ocppcharger"), &captionedCell<TorvixOCPPChargerCell>},
    };
    return makers;
}
