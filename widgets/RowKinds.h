#pragma once

#include "core/ColorRoutines.h"
#include "model/ComponentKinds.h"
#include "widgets/IPhotoIconView.h"
#include "widgets/ISceneValue.h"
#include "widgets/PhotoIconValues.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <span>

class IPhotoIcon;
class QObject;
class QWidget;
class TorvixBaseCell;
class TorvixPageComponent;

// What a row's cell is made with: the page that owns it, the colour of page icons, and
// whether the row above drops a shadow on it.
struct RowCellContext
{
    QObject *owner = nullptr;
    int pageIconColor = 0;
    bool prevHasShadow = false;
};

// Makes the cell of a row by its kind; nullptr when the row shows no cell.
using RowCellMaker = TorvixBaseCell *(*)(const RowCellContext &context, TorvixPageComponent *pc);

// What a row of the scene editor is made with: the list it stands in, its caption and the
// colour of its texts.
struct SceneCellContext
{
    QWidget *parent = nullptr;
    QString caption;
    ArgbColor textColor = 0;
};

// Makes the scene editor's row of a scene item; it keeps the item's value.
using SceneCellMaker = TorvixBaseCell *(*)(const SceneCellContext &context,
                                           std::unique_ptr<ISceneValue> value);

// The scene editor's row of the scene items of one type.
struct SceneCell
{
    SceneItemType item;
    SceneCellMaker make = nullptr;
};

// Where a floor-plan page shows the cell of a clicked icon: the design, the scale and the
// page node's background colour (0 when it has none).
struct PopupBarPlace
{
    bool designOne = false;
    qreal scale = 1;
    ArgbColor pageBackground = 0;
};

// How the bottom bar of a floor-plan page shows the cell of a clicked icon.
struct PopupBar
{
    // The cell shows in the bar; otherwise it stays hidden and only carries out the click.
    bool shown = false;
    // Height in pixels (already scaled); 0 when the cell opens a popup of its own.
    qreal height = 0;
    // The cell's select action runs at once (a thermostat opens its popup).
    bool selectAtOnce = false;
    // The bar's fill; 0 is transparent.
    ArgbColor fill = 0;
    // A player bar is at most this wide and centred; 0: the page's width.
    qreal maxWidth = 0;
};

// One value a floor-plan page asks for on behalf of an icon: the status key, and the role
// the answer comes back with.
struct PhotoRead
{
    QString key;
    int role = 0;
    bool operator==(const PhotoRead &) const = default;
};

// A status key a floor-plan icon acts on, and the role a pushed value of it has for the icon
// (anyRole: the icon sorts it out itself).
struct PhotoStatusKey
{
    static constexpr int anyRole = -1;
    QString key;
    int role = anyRole;
};

// A pushed value for a floor-plan icon: its status key, the value and the role it came in.
struct PhotoStatus
{
    QString key;
    QString value;
    int role = 0;
};

// How an icon on a floor plan looks and acts beyond showing its off and on pictures on its
// shape and opening its cell on a press.
struct PhotoIconLook
{
    // Shows a dimmer's level; with the option "upnpcom=1" a press does not switch it.
    bool dimLevel = false;
    // Its shape takes the colour of its three channels, and its picture stands out from it.
    bool colourFill = false;
    // Shows its thermostat's mode.
    bool thermostat = false;
    // Without a picture of its own it shows the picture of an icon row.
    bool iconRowPicture = false;
    // Shows the picture its option "fgImageID" names, as it is and without shape.
    bool staticPicture = false;
    // Shows a picture the controller fetches for it, without shape.
    bool cover = false;
    // A player: every status line that holds its device id reaches it, and in the classic
    // design a press opens the full-screen player instead of its cell.
    bool player = false;
    // A long press runs its cell's long tap.
    bool longPressTap = false;
    // The design-one picture an icon code stands for; none, or empty: the numbered icon.
    QString (*designOnePicture)(const QString &extra, int code) = nullptr;
};

// One kind of row (a component kind of the page configuration) and how its rows show: the
// cell of a list row, the cell and bar a click on its floor-plan icon opens, what that icon
// reads, acts on and shows (or the view it hosts), how its rows keep their values and stand in
// design one's groups, and the scene editor's rows of its scene items. All kinds stand in one
// table (cells/RowKindTable.cpp); a kind missing there is not listed, keeps no values and shows
// a captioned cell, without bar or reads.
struct RowKind
{
    const char *keyword = "";
    RowCellMaker listCell = nullptr;
    // nullptr from it: the icon opens nothing.
    RowCellMaker popupCell = nullptr;
    // The scene editor's rows of the scene items of this kind, by item type.
    std::span<const SceneCell> sceneCells;
    // None: the popup cell shows in no bar and only carries out the click.
    PopupBar (*bar)(const TorvixPageComponent &node, const PopupBarPlace &place) = nullptr;
    // None: the icon asks for nothing on a refresh (kinds that show no value, and those whose
    // icon asks itself: energy elements with an id, weather forecasts).
    QList<PhotoRead> (*iconReads)(const TorvixPageComponent &node) = nullptr;
    // None: the icon acts on no pushed value.
    QList<PhotoStatusKey> (*iconKeys)(const TorvixPageComponent &node) = nullptr;
    // What the icon shows of a pushed value of those keys; none: nothing.
    void (*iconStatus)(IPhotoIcon &icon, TorvixPageComponent &node,
                       const PhotoStatus &status) = nullptr;
    // How its icon writes its text; none: the icon is no text.
    PhotoText (*iconText)(const TorvixPageComponent &node) = nullptr;
    // How its icon looks; none: its off and on pictures on its shape.
    const PhotoIconLook *iconLook = nullptr;
    // Makes the view its icon hosts; none: it hosts none.
    PhotoViewMaker iconView = nullptr;
    // How its rows keep their values (model/ValueShapes.h); none: they keep and ask for none.
    const ValueShape *values = nullptr;
    // A section's list shows its rows; kinds for floor plans only are not listed.
    bool listed = true;
    // How its rows stand in design one's groups, and whether one is a gap between them instead
    // (model/ComponentKinds.h).
    RowGroup group = RowGroup::Member;
    bool (*spacer)(const TorvixPageComponent &node) = nullptr;
    // What its nodes are in the tree's structure (model/ComponentKinds.h).
    TreePart part = TreePart::Row;
    // None: neither its row nor its icon shows a web page.
    bool (*showsWebPage)(const TorvixPageComponent &node) = nullptr;

    PopupBar barFor(const TorvixPageComponent &node, const PopupBarPlace &place) const
    {
        return bar ? bar(node, place) : PopupBar();
    }
    QList<PhotoRead> readsFor(const TorvixPageComponent &node) const
    {
        return iconReads ? iconReads(node) : QList<PhotoRead>();
    }
    QList<PhotoStatusKey> keysFor(const TorvixPageComponent &node) const
    {
        return iconKeys ? iconKeys(node) : QList<PhotoStatusKey>();
    }
    std::optional<PhotoText> textFor(const TorvixPageComponent &node) const
    {
        return iconText ? std::optional<PhotoText>(iconText(node)) : std::nullopt;
    }
    const PhotoIconLook &lookOfIcon() const
    {
        static const PhotoIconLook plain;
        return iconLook ? *iconLook : plain;
    }
    std::unique_ptr<IPhotoIconView> viewFor(const PhotoViewContext &context) const
    {
        return iconView ? iconView(context) : nullptr;
    }
    void showStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status) const
    {
        if (iconStatus)
            iconStatus(icon, node, status);
    }
};

// The row kinds as the pages are given them (by the program, which has the cell classes):
// the record of a kind by its keyword, and the kind of the placeholder page a page stack shows
// before it has a page (the one kind of part TreePart::Placeholder). The pages know no cell
// class themselves.
struct RowKinds
{
    const RowKind &(*of)(const QString &keyword) = nullptr;
    const char *placeholder = "";
};
