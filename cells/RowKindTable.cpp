// The row kinds: one record per kind of the page configuration, each naming its list cell,
// the cell and bar a click on its floor-plan icon opens, what that icon reads, acts on and
// shows or the view it hosts, how its rows keep their values and stand in design one's groups,
// what its nodes are in the tree's structure, and the scene editor's rows of its scene items.
// A new kind brings its cell class and makers (and its functions, where the existing ones do
// not fit) and takes one record here.
#include "cells/RowKindTable.h"

#include "cells/PhotoIconLooks.h"
#include "cells/PhotoIconReads.h"
#include "cells/PhotoIconStatus.h"
#include "cells/PhotoIconTexts.h"
#include "cells/PhotoIconViews.h"
#include "cells/PopupBarPolicy.h"
#include "cells/RowCellMakers.h"
#include "cells/SceneCellMakers.h"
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

// The scene editor's rows by the scene items' types.
constexpr SceneCell switchScene[] = {{scenePart(0), &MakeSceneSwitchCell},
                                     // A shutter shows its position and opens its popup.
                                     {scenePart(36), &MakeSceneButtonCell}};
// SceneCellOf() searches these arrays in the order of the records in rowKinds and takes the first
// equal type. An item type should therefore stand under one kind only, or the later entry is never
// reached.
constexpr SceneCell dimmerScene[] = {{scenePart(1), &MakeSceneLevelCell}};
// One entry is enough, as the whole colour is set in a single row of the editor.
constexpr SceneCell colourScene[] = {{scenePart(5), &MakeSceneColourCell}};
// One kind can have several scene items with different rows: type 31 gets a choice, type 32 a
// number.
constexpr SceneCell thermostatScene[] = {{scenePart(31), &MakeSceneChoiceCell},
                                         {scenePart(32), &MakeSceneNumberCell}};
// The three types share one maker but need an entry each, because types are compared for equality
// and not by range.
constexpr SceneCell sendValueScene[] = {{scenePart(2), &MakeSceneButtonCell},
                                        {scenePart(3), &MakeSceneButtonCell},
                                        {scenePart(4), &MakeSceneButtonCell}};
// Part numbers may be negative. Those of commandScene below start at -5, so the two lists do not
// overlap.
constexpr SceneCell scenarioScene[] = {{scenePart(-1), &MakeSceneButtonCell},
                                       {scenePart(-2), &MakeSceneButtonCell}};
// A gateway script runs like a command.
constexpr SceneCell commandScene[] = {
    {sceneCommand(0), &MakeSceneButtonCell}, {sceneCommand(1), &MakeSceneButtonCell},
    {sceneCommand(2), &MakeSceneLevelCell},  {sceneCommand(3), &MakeSceneLevelCell},
    {sceneCommand(4), &MakeSceneTextCell},   {sceneCommand(5), &MakeSceneChoiceCell},
    {scenePart(-5), &MakeSceneButtonCell},   {scenePart(-6), &MakeSceneButtonCell},
    {scenePart(-7), &MakeSceneButtonCell},   {scenePart(-8), &MakeSceneButtonCell}};

// The field showsWebPage holds a function, and a kind that leaves it empty counts as showing no
// web page. A kind that is a web page whatever its options therefore needs this small function.
bool alwaysWebPage(const TorvixPageComponent &)
{
    return true;
}

// A clock with the option "spacer" is a gap between groups, not a clock.
bool markedSpacer(const TorvixPageComponent &node)
{
    // The word may stand anywhere in the options and in any case, so "Spacer" counts too.
    // MakeClockCell() decides by the node's isSpacer() instead, so a change here alone does not
    // change which cell the row gets.
    return node.extra.contains(QLatin1String("spacer"), Qt::CaseInsensitive);
}

// Used both as the keyword of the placeholder's record and in RowKindTable(), so the two cannot
// drift apart.
constexpr char placeholderKind[] = "emptystartup";

// Fields a record leaves out keep the defaults of RowKind, and those it names must follow the
// order in which RowKind declares them, as C++ demands. Keywords must be unique: the index in
// RowKindOf() would keep the later of two equal ones, while SceneCellOf() would still walk through
// both. The list cell and the popup cell are chosen separately, so "groupheader" has a header cell
// in a list but opens a captioned base cell from an icon.
const RowKind rowKinds[] = {
    {.keyword = "page",
     .listCell = &MakePageCell,
     .popupCell = &MakePageCell,
     .group = RowGroup::PageRow,
     .part = TreePart::Page},
    // A page's rows stand in its sections; a section is no row of its own.
    {.keyword = "section",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .listed = false,
     .part = TreePart::Section},
    {.keyword = "subpage",
     .listCell = &MakePageCell,
     .popupCell = &MakePageCell,
     .group = RowGroup::PageRow,
     .part = TreePart::PageLink},
    {.keyword = "switch",
     .listCell = &MakeCaptionedCell<TorvixSwitchCell>,
     .popupCell = &MakeCaptionedCell<TorvixSwitchCell>,
     .sceneCells = switchScene,
     .bar = &switchBar,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &switchStatus,
     .iconLook = &switchIcon,
     .values = &wholeNumberValues},
    {.keyword = "dimmer",
     .listCell = &MakeCaptionedCell<TorvixDimmerCell>,
     .popupCell = &MakeCaptionedCell<TorvixDimmerCell>,
     .sceneCells = dimmerScene,
     .bar = &dimmerBar,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &dimmerStatus,
     .iconLook = &dimmerIcon,
     .values = &levelValues},
    {.keyword = "rgb",
     .listCell = &MakeCaptionedCell<TorvixRGBCell>,
     .popupCell = &MakeCaptionedCell<TorvixRGBCell>,
     .sceneCells = colourScene,
     .bar = &rowBar,
     .iconReads = &colourReads,
     .iconKeys = &colourKeys,
     .iconStatus = &colourStatus,
     .iconLook = &colourLightIcon,
     .values = &threeChannelValues},
    {.keyword = "rtc",
     .listCell = &MakeThermostatCell,
     .popupCell = &MakeThermostatCell,
     .sceneCells = thermostatScene,
     .bar = &thermostatBar,
     .iconReads = &thermostatReads,
     .iconKeys = &thermostatKeys,
     .iconStatus = &thermostatStatus,
     .iconLook = &thermostatIcon,
     .values = &thermostatValues},
    {.keyword = "sendvalue",
     .listCell = &MakeCaptionedCell<TorvixSendValueCell>,
     .popupCell = &MakeCaptionedCell<TorvixSendValueCell>,
     .sceneCells = sendValueScene,
     .bar = &rowBar,
     .iconLook = &sendValueIcon},
    {.keyword = "scene",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .sceneCells = scenarioScene,
     .bar = &rowBar,
     .listed = false},
    {.keyword = "sendcommand",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .sceneCells = commandScene,
     .bar = &rowBar,
     .listed = false},
    {.keyword = "freevalue",
     .listCell = &MakeFreeValueCell,
     .popupCell = &MakeFreeValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &numberStatus,
     .iconText = &freeNumberText,
     .values = &numberValues},
    // A plain "tempc" icon opens a plain cell; "tempcx" is a temperature on a floor plan.
    {.keyword = "tempc",
     .listCell = &MakeTemperatureValueCell,
     .popupCell = &MakeBaseCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &numberStatus,
     .iconText = &temperatureText,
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
     .iconStatus = &numberStatus,
     .iconText = &brightnessText,
     .values = &numberValues},
    {.keyword = "wind",
     .listCell = &MakeWindValueCell,
     .popupCell = &MakeWindValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &numberStatus,
     .iconText = &windText,
     .values = &numberValues},
    {.keyword = "press",
     .listCell = &MakePressureValueCell,
     .popupCell = &MakePressureValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &numberStatus,
     .iconText = &pressureText,
     .values = &numberValues},
    {.keyword = "humid",
     .listCell = &MakeHumidityValueCell,
     .popupCell = &MakeHumidityValueCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &numberStatus,
     .iconText = &humidityText,
     .values = &numberValues},
    {.keyword = "time",
     .listCell = &MakeClockCell,
     .popupCell = &MakeClockCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &clockStatus,
     .iconText = &clockText,
     .values = &clockValues,
     .spacer = &markedSpacer},
    {.keyword = "freecontrol",
     .listCell = &MakeOptionedCell<TorvixFreeControlCell>,
     .popupCell = &MakeOptionedCell<TorvixFreeControlCell>,
     .bar = &controlBar,
     .iconReads = &controlReads,
     .iconKeys = &controlKeys,
     .iconStatus = &controlStatus,
     .iconText = &freeNumberText,
     .values = &setPointValues},
    {.keyword = "tempcontrol",
     .listCell = &MakeTemperatureControlCell,
     .popupCell = &MakeTemperatureControlCell,
     .bar = &controlBar,
     .iconReads = &controlReads,
     .iconKeys = &controlKeys,
     .iconStatus = &controlStatus,
     .iconText = &temperatureText,
     .values = &setPointValues},
    {.keyword = "iconrow",
     .listCell = &MakeOptionedCell<TorvixIconRowCell>,
     .popupCell = &MakeOptionedCell<TorvixIconRowCell>,
     .bar = &rowBar,
     .iconReads = &iconRowReads,
     .iconKeys = &iconRowKeys,
     .iconStatus = &iconRowStatus,
     .iconLook = &iconRowIcon},
    {.keyword = "flextext",
     .listCell = &MakeOptionedCell<TorvixFlexTextCell>,
     .popupCell = &MakeOptionedCell<TorvixFlexTextCell>,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &freeTextStatus,
     .iconText = &freeText,
     .values = &textValues},
    {.keyword = placeholderKind,
     .listCell = &MakePlainCell<TorvixEmptyStartCell>,
     .popupCell = &MakePlainCell<TorvixEmptyStartCell>,
     .part = TreePart::Placeholder},
    {.keyword = "graph",
     .listCell = &MakePlainCell<TorvixGraphCell>,
     .popupCell = &MakePlainCell<TorvixGraphCell>,
     .iconView = &MakeChartView,
     .group = RowGroup::Own},
    {.keyword = "sonos",
     .listCell = &MakePlainCell<TorvixSonosCell>,
     .popupCell = &MakePlayerPopupCell,
     .bar = &playerBar,
     .iconReads = &playerReads,
     .iconLook = &playerIcon,
     .iconView = &MakeCompactPlayerView},
    {.keyword = "camera",
     .listCell = &MakeCameraCell,
     .popupCell = &MakeCameraCell,
     .iconView = &MakeCameraView,
     .group = RowGroup::Own},
    {.keyword = "ocppcharger",
     .listCell = &MakeCaptionedCell<TorvixOCPPChargerCell>,
     .popupCell = &MakeCaptionedCell<TorvixOCPPChargerCell>,
     .bar = &rowBar,
     .iconReads = &chargerReads,
     .iconKeys = &chargerKeys,
     .iconStatus = &chargerStatus,
     .values = &chargerValues},
    {.keyword = "groupheader",
     .listCell = &MakeGroupHeaderCell,
     .popupCell = &MakeCaptionedBaseCell,
     .group = RowGroup::Header},
    {.keyword = "weatherinfo",
     .listCell = &MakeWeatherCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconKeys = &statusKey,
     .iconStatus = &forecastStatus,
     .iconView = &MakeWeatherView,
     .values = &forecastValues},
    {.keyword = "albumcover",
     .listCell = &MakeAlbumCoverCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconReads = &statusRead,
     .iconKeys = &statusKey,
     .iconStatus = &coverStatus,
     .iconLook = &coverIcon,
     .values = &textValues},
    {.keyword = "url",
     .listCell = &MakeWebCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconView = &MakeWebView,
     .group = RowGroup::Own,
     .showsWebPage = &alwaysWebPage},
    {.keyword = "semelement",
     .listCell = &MakeEnergyCell,
     .popupCell = &MakeEnergyElementCell,
     .bar = &rowBar,
     .iconReads = &energyReads,
     .iconStatus = &energyStatus,
     .iconView = &MakeEnergyOverviewView,
     .values = &energyValues,
     .showsWebPage = &showsEnergyChart},
    // Listed rows that show only their caption.
    {.keyword = "text",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconText = &fixedText},
    {.keyword = "staticimage",
     .listCell = &MakeCaptionedBaseCell,
     .popupCell = &MakeCaptionedBaseCell,
     .iconLook = &staticPictureIcon},
};

// A kind this client does not know still shows its caption row.
const RowKind unknownKind = {.keyword = "",
                             .listCell = &MakeCaptionedBaseCell,
                             .popupCell = &MakeCaptionedBaseCell,
                             .listed = false};

} // namespace

// Finds the record by the exact keyword, case included: "switch" gives its record, while "Switch"
// or an empty keyword gives unknownKind. The reference points into static data and stays valid for
// the whole run, so callers may keep it.
const RowKind &RowKindOf(const QString &keyword)
{
    // Built by the lambda on the first call and kept; later calls only look up. The pointers in it
    // stay good because rowKinds is a constant array that never moves.
    static const QHash<QString, const RowKind *> byKeyword = [] {
        QHash<QString, const RowKind *> index;
        // The loop must go by reference: the index stores the record's address, and that of a copy
        // would be dead after each round.
        for (const RowKind &record : rowKinds)
            index.insert(QLatin1String(record.keyword), &record);
        return index;
    }();
    // The second argument stands in for a missing key, so the pointer is not null and can be
    // dereferenced without a test.
    return *byKeyword.value(keyword, &unknownKind);
}

// Finds the scene editor's row for an item type by walking all records. For scenePart(32) it
// passes the kinds before "rtc", skips that record's first entry, 31, and returns
// &MakeSceneNumberCell from the second. When nothing matches, a command gives nullptr, so callers
// must be ready for that, while a part gets the plain cell.
SceneCellMaker SceneCellOf(SceneItemType type)
{
    for (const RowKind &record : rowKinds) {
        // A record without scene items has an empty list here, so it is passed over without a
        // special case.
        for (const SceneCell &cell : record.sceneCells) {
            // The whole type is compared, not just its number: scenePart(1) gives the level row of
            // a dimmer, sceneCommand(1) the button of a command.
            if (cell.item == type)
                return cell.make;
        }
    }
    // A part of a kind this client does not know still shows a row the user can delete.
    return type.command ? nullptr : &MakeScenePlainCell;
}

// Hands out the lookup function and the placeholder's keyword rather than the table, so users of
// the result go through RowKindOf() and get its fallback for unknown keywords.
RowKinds RowKindTable()
{
    return {&RowKindOf, placeholderKind};
}

// Tells whether a web page stands among the rows of a page, at any depth below it, and stops at
// the first one found. The page's own kind is not tested, only what lies under it. With a section
// that holds a "url" row, the section itself says no, the call for the section finds the row, and
// the answer is true. The children must form a tree, since nothing here remembers nodes already
// visited.
bool pageShowsWebView(const TorvixPageComponent &page)
{
    // A null child is skipped like a nested page, so a gap in the list does no harm.
    for (const TorvixPageComponent *child : page.childeren) {
        // A page among the rows is a link; its own rows show on that page.
        if (!child || child->isPage())
            continue;
        // A child of an unknown kind gets unknownKind, which names no web page function; its own
        // children are still searched.
        const RowKind &kind = RowKindOf(child->cType);
        // The pointer is tested before the call because a kind may leave it empty. A "semelement"
        // row answers by its options: with status group 0 and "showchart=" it is a web page,
        // otherwise the search goes on below it.
        if ((kind.showsWebPage && kind.showsWebPage(*child)) || pageShowsWebView(*child))
            return true;
    }
    // Reached too when the page has no children at all.
    return false;
}

// Gives the model a function that turns a keyword into the few facts it needs about a kind,
// without the cells, bars and icon functions of the full record. The lambda captures nothing, so
// it can be kept and called at any time.
ComponentKinds ComponentKindTable()
{
    return [](const QString &keyword) {
        // An unknown keyword needs no check: it yields the facts of unknownKind, which is not
        // listed and has the defaults for the rest.
        const RowKind &record = RowKindOf(keyword);
        // The values are given by position, so their order must match ComponentKind; a field added
        // there has to be filled from the record here as well.
        return ComponentKind{record.values, record.listed, record.group, record.spacer,
                             record.part};
    };
}
