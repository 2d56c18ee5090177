#pragma once

#include "core/ColorRoutines.h"

#include <QRect>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class QWidget;
class TorvixPageComponent;

// What a floor-plan icon makes the view it hosts with: the icon as the view's parent, the node
// and its page's node (may be null), the icon's colours, and whether it lays a plate under the
// view (its option "usebg" is not 0).
struct PhotoViewContext
{
    QWidget *icon = nullptr;
    TorvixPageComponent *node = nullptr;
    const TorvixPageComponent *pageNode = nullptr;
    // The icon's text colour, and the one its options and page give it in either design.
    ArgbColor textColor = 0;
    ArgbColor optionTextColor = 0;
    ArgbColor iconColor = 0;
    // The page's text colour.
    ArgbColor pageTextColor = 0;
    bool plate = true;
};

// Where the icon puts its view on each layout: its placed part (in the icon's coordinates), the
// part inside the card a chart or a web page lies on, how far the view shrinks on a plan smaller
// than its design's (at most 1), and the colours as they are now.
struct PhotoViewPlace
{
    QRect area;
    QRect onCard;
    qreal shrink = 1;
    ArgbColor textColor = 0;
    ArgbColor iconColor = 0;
    ArgbColor pageTextColor = 0;
};

// What lies under a hosted view on the plan.
enum class PhotoViewGround {
    // Nothing: the view covers the icon (a camera).
    Bare,
    // A plate of the page's colour, where the icon's option "usebg" is not 0 (an energy
    // overview, a player, a forecast).
    Plate,
    // A card of the theme, in the classic design a white one (a chart, a web page).
    Card,
};

// How a hosted view sits on the plan.
struct PhotoViewLook
{
    PhotoViewGround ground = PhotoViewGround::Bare;
    // Its size in thousandths of the plan's width (its design size on a plan 1000 pixels
    // wide); none: the icon's own size. A view of its own size shows no picture of the icon.
    std::optional<QSizeF> designSize;
    // It shows everything on the plan itself: a press opens no cell and no player.
    bool selfContained = false;
};

// A view a floor-plan icon hosts in place of its picture or text (a camera, a chart, a web page,
// a forecast, a player, the energy flow), made by its row kind's record (RowKind::iconView).
// The icon owns it and hands it the page's life; the view's widget is a child of the icon.
class IPhotoIconView
{
public:
    virtual ~IPhotoIconView() = default;

    virtual QWidget *widget() const = 0;
    virtual PhotoViewLook look() const = 0;
    virtual void layOut(const PhotoViewPlace &place) = 0;
    // The view's data as its status brings it (a forecast, every energy element's data, a
    // player's state).
    virtual void takeData(const QString &) {}
    // The data the view of an icon made anew showed last, handed again: shown as it was.
    virtual void takeKeptData(const QString &data) { takeData(data); }
    // Its data grew old and is asked for again on a refresh.
    virtual bool dataDue() const { return false; }
    // The page goes and comes back (cameras stop and run again, a web page stops loading).
    virtual void willHide() {}
    virtual void didShow() {}
    virtual void pauseDemoVideo() {}
    virtual void showDemoVideo() {}
    // A web page's native view hides while something lies over the page.
    virtual void setWebShown(bool) {}
};

// Makes the view an icon of a kind hosts; nullptr where the node hosts none.
using PhotoViewMaker = std::unique_ptr<IPhotoIconView> (*)(const PhotoViewContext &context);
