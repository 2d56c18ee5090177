/*
 * Decides which bar the floor plan shows for a clicked icon's cell. Each function starts from
 * barOfHeight() or ownPopupBar() and then changes what its kind needs; the heights are multiplied
 * by the place's scale.
 */
#include "cells/PopupBarPolicy.h"

#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"

namespace {

constexpr ArgbColor opaqueWhite = 0xFFFFFFFF;
constexpr qreal playerBarWidth = 500;
constexpr qreal classicBarHeight = 75;

// The given height counts in design one alone: at scale 2 a row's bar is 180 high there and 150 in
// the classic design.
PopupBar barOfHeight(const PopupBarPlace &place, qreal designOneHeight)
{
    PopupBar bar;
    bar.shown = true;
    bar.height = place.scale * (place.designOne ? designOneHeight : classicBarHeight);
    return bar;
}

// The cell opens a popup of its own: the bar shows it without a height.
PopupBar ownPopupBar()
{
    PopupBar bar;
    bar.shown = true;
    return bar;
}

// An option that is present but empty counts as not set.
bool hasOption(const TorvixPageComponent &node, const char *key)
{
    return !ExtraValue(node.extra, QLatin1String(key)).isEmpty();
}

} // namespace

PopupBar rowBar(const TorvixPageComponent &, const PopupBarPlace &place)
{
    return barOfHeight(place, 90);
}

PopupBar controlBar(const TorvixPageComponent &, const PopupBarPlace &place)
{
    return barOfHeight(place, 130);
}

PopupBar playerBar(const TorvixPageComponent &, const PopupBarPlace &place)
{
    PopupBar bar = barOfHeight(place, 212);
    if (place.designOne)
        bar.maxWidth = playerBarWidth;
    return bar;
}

PopupBar thermostatBar(const TorvixPageComponent &node, const PopupBarPlace &place)
{
    PopupBar bar = ownPopupBar();
    if (place.designOne) {
        bar.selectAtOnce = true;
        return bar;
    }
    // A page background of 0 means the page has no colour, so white is used. At scale 1.5 the bar
    // is 165 high, or 210 with the fan button.
    bar.fill = place.pageBackground != 0 ? place.pageBackground : opaqueWhite;
    const bool fan = ExtraValue(node.extra, QStringLiteral("FANbutton")) == QLatin1String("1");
    bar.height = place.scale * (fan ? 140 : 110);
    return bar;
}

PopupBar dimmerBar(const TorvixPageComponent &node, const PopupBarPlace &place)
{
    return hasOption(node, "colorTempID") ? ownPopupBar() : rowBar(node, place);
}

PopupBar switchBar(const TorvixPageComponent &node, const PopupBarPlace &place)
{
    return hasOption(node, "posID") ? ownPopupBar() : rowBar(node, place);
}
