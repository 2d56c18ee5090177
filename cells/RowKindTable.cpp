// The row kinds: one record per kind of the page configuration, each naming its list cell,
// the cell and bar a click on its floor-plan icon opens, what that icon reads and acts on, and
// how its rows keep their values.
// A new kind brings its cell class and makers and takes one record here.
#include "cells/RowKindTable.h"

#include "cells/PhotoIconReads.h"
#include "cells/PopupBarPolicy.h"
#include "cells/RowCellMakers.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixEmptyStartCell.h"
#include "cells/TorvixFlexTextCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixGraphCell.h"
#include "cells/TorvixIconRowCell.h"
#include "cells/TorvixOCPPChargerCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSonosCell.h"
#include "cells/TorvixSwitchCell.h"
#include "model/ValueShapes.h"

#include <QHash>

namespace {

// A kind that shows the same cell in a list and in a floor-plan popup.
constexpr RowKind kind(const char *keyword, RowCellMaker cell)
{
    return {.keyword = keyword, .listCell = cell, .popupCell = cell};
}

bool alwaysWebPage(const TorvixPageComponent &)
{
    return true;
}

const RowKind rowKinds[] = {
    kind("page", &MakePageCell),
    kind("subpage", &MakePageCell),
    {.keyword = "switch",
     .listCell = &MakeCaptionedCell<TorvixSwitchCell>,
     .popupCell = &MakeCaptionedCell<TorvixSwitchCell>,
     .bar = &switchBar,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &wholeNumberValues},
    {.keyword = "dimmer",
     .listCell = &MakeCaptionedCell<TorvixDimmerCell>,
     .popupCell = &MakeCaptionedCell<TorvixDimmerCell>,
     .bar = &dimmerBar,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &levelValues},
    {.keyword = "rgb",
     .listCell = &MakeCaptionedCell<TorvixRGBCell>,
     .popupCell = &MakeCaptionedCell<TorvixRGBCell>,
     .bar = &rowBar,
     .iconReads = &colourReads,
     .iconKeys = &colourKeys,
     .values = &threeChannelValues},
    {.keyword = "rtc",
     .listCell = &MakeThermostatCell,
     .popupCell = &MakeThermostatCell,
     .bar = &thermostatBar,
     .iconReads = &thermostatReads,
     .iconKeys = &thermostatKeys,
     .values = &thermostatValues},
    {.keyword = "sendvalue",
     .listCell = &MakeCaptionedCell<TorvixSendValueCell>,
     .popupCell = &MakeCaptionedCell<TorvixSendValueCell>,
     .bar = &rowBar},
    {.keyword = "scene",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .bar = &rowBar,
     .listed = false},
    {.keyword = "sendcommand",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .bar = &rowBar,
     .listed = false},
    {.keyword = "freevalue",
     .listCell = &MakeFreeValueCell,
     .popupCell = &MakeFreeValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &numberValues},
    // A plain "tempc" icon opens a plain cell; "tempcx" is a temperature on a floor plan.
    {.keyword = "tempc",
     .listCell = &MakeTemperatureValueCell,
     .popupCell = &MakeBaseCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &numberValues},
    {.keyword = "tempcx",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeTemperatureValueCell,
     .listed = false},
    {.keyword = "inten",
     .listCell = &MakeBrightnessValueCell,
     .popupCell = &MakeBrightnessValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &numberValues},
    {.keyword = "wind",
     .listCell = &MakeWindValueCell,
     .popupCell = &MakeWindValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &numberValues},
    {.keyword = "press",
     .listCell = &MakePressureValueCell,
     .popupCell = &MakePressureValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &numberValues},
    {.keyword = "humid",
     .listCell = &MakeHumidityValueCell,
     .popupCell = &MakeHumidityValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &numberValues},
    {.keyword = "time",
     .listCell = &MakeClockCell,
     .popupCell = &MakeClockCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &clockValues},
    {.keyword = "freecontrol",
     .listCell = &MakeOptionedCell<TorvixFreeControlCell>,
     .popupCell = &MakeOptionedCell<TorvixFreeControlCell>,
     .bar = &controlBar,
     .iconReads = &controlReads,
     .iconKeys = &controlKeys,
     .values = &setPointValues},
    {.keyword = "tempcontrol",
     .listCell = &MakeTemperatureControlCell,
     .popupCell = &MakeTemperatureControlCell,
     .bar = &controlBar,
     .iconReads = &controlReads,
     .iconKeys = &controlKeys,
     .values = &setPointValues},
    {.keyword = "iconrow",
     .listCell = &MakeOptionedCell<TorvixIconRowCell>,
     .popupCell = &MakeOptionedCell<TorvixIconRowCell>,
     .bar = &rowBar,
     .iconReads = &iconRowReads,
     .iconKeys = &iconRowKeys},
    {.keyword = "flextext",
     .listCell = &MakeOptionedCell<TorvixFlexTextCell>,
     .popupCell = &MakeOptionedCell<TorvixFlexTextCell>,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &textValues},
    kind("emptystartup", &MakePlainCell<TorvixEmptyStartCell>),
    kind("graph", &MakePlainCell<TorvixGraphCell>),
    {.keyword = "sonos",
     .listCell = &MakePlainCell<TorvixSonosCell>,
     .popupCell = &MakePlayerPopupCell,
     .bar = &playerBar,
     .iconReads = &playerReads},
    kind("camera", &MakeCameraCell),
    {.keyword = "ocppcharger",
     .listCell = &MakeCaptionedCell<TorvixOCPPChargerCell>,
     .popupCell = &MakeCaptionedCell<TorvixOCPPChargerCell>,
     .bar = &rowBar,
     .iconReads = &chargerReads,
     .iconKeys = &chargerKeys,
     .values = &chargerValues},
    {.keyword = "groupheader",
     .listCell = &MakeGroupHeaderCell,
     .popupCell = &MakeCaptionedBaseCell},
    {.keyword = "weatherinfo",
     .listCell = &MakeWeatherCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconKeys = &statusKey,
     .values = &forecastValues},
    {.keyword = "albumcover",
     .listCell = &MakeAlbumCoverCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .values = &textValues},
    {.keyword = "url",
     .listCell = &MakeWebCell,
     .popupCell = &MakeCaptionedBaseCell,
     .showsWebPage = &alwaysWebPage},
    {.keyword = "semelement",
     .listCell = &MakeEnergyCell,
     .popupCell = &MakeEnergyElementCell,
     .bar = &rowBar,
     .iconReads = &energyReads,
     .values = &energyValues,
     .showsWebPage = &showsEnergyChart},
    // Listed rows that show only their caption.
    kind("text", &MakeCaptionedBaseCell),
    kind("staticimage", &MakeCaptionedBaseCell),
};

// A kind this client does not know still shows its caption row.
const RowKind unknownKind = {.keyword = "",
                             .listCell = &MakeCaptionedBaseCell,
                             .popupCell = &MakeCaptionedBaseCell,
                             .listed = false};

} // namespace

const RowKind &RowKindOf(const QString &keyword)
{
    static const QHash<QString, const RowKind *> byKeyword = [] {
        QHash<QString, const RowKind *> index;
        for (const RowKind &record : rowKinds)
            index.insert(QLatin1String(record.keyword), &record);
        return index;
    }();
    return *byKeyword.value(keyword, &unknownKind);
}

RowKinds RowKindTable()
{
    return {&RowKindOf};
}

bool showsWebPages(const TorvixPageComponent &root)
{
    const RowKind &kind = RowKindOf(root.cType);
    if (kind.showsWebPage && kind.showsWebPage(root))
        return true;
    for (const TorvixPageComponent *child : root.childeren) {
        if (child && showsWebPages(*child))
            return true;
    }
    return false;
}

ComponentKinds ComponentKindTable()
{
    return [](const QString &keyword) {
        const RowKind &record = RowKindOf(keyword);
        return ComponentKind{record.values, record.listed};
    };
}
