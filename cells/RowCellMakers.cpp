#include "cells/RowCellMakers.h"

#include "cells/TorvixCameraCell.h"
#include "cells/TorvixClockCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "cells/TorvixImageCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixRTCCell.h"
#include "cells/TorvixRTCSmallCell.h"
#include "cells/TorvixSEMElementCell.h"
#include "cells/TorvixSEMOverviewCell.h"
#include "cells/TorvixSonosCell.h"
#include "cells/TorvixWeatherCell.h"
#include "cells/TorvixWebCell.h"
#include "cells/WebCellPolicy.h"
#include "core/NumberRoutines.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QLocale>

namespace {

// A value row: its caption, its default units, its options (once more at the end) and the
// last known value, which shows before the gateway answers (a dash while none is known).
TorvixBaseCell *valueCell(const RowCellContext &context, TorvixPageComponent *pc,
                          const QString &defaults)
{
    auto *cell = new TorvixFreeValueCell(context.owner, pc);
    SetRowCaption(cell, pc->Name);
    cell->setExtra(defaults);
    if (const std::optional<double> known = pc->knownFValue())
        cell->setValue(pc->statusgroup, QString(), FloatToStrDot(*known), 0);
    return cell;
}

} // namespace

void SetRowCaption(TorvixBaseCell *cell, const QString &caption)
{
    if (cell->leftLabel)
        cell->leftLabel->setText(caption);
}

TorvixBaseCell *MakeCaptionedBaseCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return MakeCaptionedCell<TorvixBaseCell>(context, pc);
}

TorvixBaseCell *MakeBaseCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixBaseCell(context.owner, pc);
}

// A camera row connects its streams once its options are in.
TorvixBaseCell *MakeCameraCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixCameraCell(context.owner, pc);
    cell->setExtra(pc->extra);
    cell->Connect();
    return cell;
}

TorvixBaseCell *MakePageCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixPageCell(context.owner, pc);
    cell->setIndiColor(context.pageIconColor);
    SetRowCaption(cell, pc->Name);
    return cell;
}

// A thermostat: the compact row in design one, the classic row otherwise.
TorvixBaseCell *MakeThermostatCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (getDesign() == 1)
        return new TorvixRTCSmallCell(context.owner, pc);
    return new TorvixRTCCell(context.owner, pc);
}

// A "time" row marked "spacer" is a gap between rows, not a clock.
TorvixBaseCell *MakeClockCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (pc->isSpacer())
        return new TorvixBaseCell(context.owner, pc);
    auto *cell = new TorvixClockCell(context.owner, pc, context.prevHasShadow);
    SetRowCaption(cell, pc->Name);
    cell->setExtra(pc->extra);
    // A time never read shows as unknown, not as the first second of 1970.
    if (pc->knownIValue())
        cell->setValue(pc->statusgroup, QString(), QString::number(pc->currentI64Value()), 0);
    return cell;
}

// A set point: its own options, then the temperature defaults, whose keys the final options
// take back.
TorvixBaseCell *MakeTemperatureControlCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixFreeControlCell(context.owner, pc);
    cell->setExtra(pc->extra);
    cell->setExtra(QStringLiteral("units=*s;*g;C,factor=1,shift=0,decimals=2,sendEIS=9.001"));
    return cell;
}

TorvixBaseCell *MakeFreeValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, pc->extra);
}

TorvixBaseCell *MakeTemperatureValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, QStringLiteral("units=*s;*g;C"));
}

TorvixBaseCell *MakeBrightnessValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, QStringLiteral("units=*s;lux"));
}

TorvixBaseCell *MakeWindValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, QStringLiteral("units=*s;m/s"));
}

TorvixBaseCell *MakePressureValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, QStringLiteral("units=*s;Pa"));
}

TorvixBaseCell *MakeHumidityValueCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return valueCell(context, pc, QStringLiteral("units=*s;*p;"));
}

TorvixBaseCell *MakeGroupHeaderCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixBaseCell(context.owner, pc);
    if (cell->leftLabel)
        cell->leftLabel->setText(QLocale().toUpper(pc->Name));
    cell->prevHasShadow = context.prevHasShadow;
    cell->isHeader = true;
    return cell;
}

TorvixBaseCell *MakeWeatherCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixWeatherCell(context.owner, pc);
}

TorvixBaseCell *MakeAlbumCoverCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixImageCell(context.owner, pc);
}

TorvixBaseCell *MakeWebCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixWebCell(context.owner, pc);
    cell->xy = float(webAspect(pc->value));
    return cell;
}

// An energy-manager element: the element's own row when its status group names one, else the
// gateway's chart page when the options ask for one, else the energy flow overview.
bool showsEnergyChart(const TorvixPageComponent &pc)
{
    return statusGroupId(pc) == 0 && pc.extra.contains(QLatin1String("showchart="));
}

TorvixBaseCell *MakeEnergyCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (statusGroupId(*pc) != 0)
        return new TorvixSEMElementCell(context.owner, pc);
    if (!showsEnergyChart(*pc))
        return new TorvixSEMOverviewCell(context.owner, pc);
    auto *cell = new TorvixWebCell(context.owner, pc);
    cell->xy = 0.72f;
    const EnergyChartKind kind = energyChartKind(pc->extra);
    cell->setAsSEMChart(kind.secondChart, kind.phase);
    return cell;
}

// A compact player shows itself on the plan: it opens nothing.
TorvixBaseCell *MakePlayerPopupCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (pc->extra.contains(QLatin1String("compactplayer=1")))
        return nullptr;
    return new TorvixSonosCell(context.owner, pc);
}

// On a floor plan every energy element opens its row, with or without an element id.
TorvixBaseCell *MakeEnergyElementCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixSEMElementCell(context.owner, pc);
}
