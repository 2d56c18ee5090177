/*
 * Decides how the bottom bar presents a clicked icon's cell. The checks run from special to
 * general, each returning the bar as filled in so far, so their order matters: hidden kinds first,
 * then cells with their own popup, then the thermostat, then the plain height for each design.
 */
#include "pages/PopupBarPolicy.h"

#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "widgets/PhotoIconValues.h"

namespace {

constexpr ArgbColor opaqueWhite = 0xFFFFFFFF;
constexpr qreal playerBarWidth = 500;

} // namespace

PopupBar popupBarFor(const TorvixPageComponent &node, bool designOne, qreal scale,
                     ArgbColor pageBackground)
{
    PopupBar bar;
    const QString &kind = node.cType;
    bar.shown = isKindIn(kind, {"switch", "scene", "sendvalue", "sendcommand", "semelement",
                                "dimmer", "freecontrol", "tempcontrol", "iconrow", "rgb", "rtc",
                                "sonos", "ocppcharger"});
    if (!bar.shown)
        return bar;
    const auto plain = [&](const char *key) { return ExtraValue(node.extra, QLatin1String(key)); };
    // A colour-temperature dimmer and a shutter open their own popups.
    if ((kind == QLatin1String("dimmer") && !plain("colorTempID").isEmpty()) ||
        (kind == QLatin1String("switch") && !plain("posID").isEmpty()))
        return bar;
    if (kind == QLatin1String("rtc")) {
        if (designOne) {
            // The height stays 0 here.
            bar.selectAtOnce = true;
            return bar;
        }
        bar.fill = pageBackground != 0 ? pageBackground : opaqueWhite;
        // At scale 1.5 this is 210 with the fan button and 165 without.
        bar.height = scale * (plain("FANbutton") == QLatin1String("1") ? 140 : 110);
        return bar;
    }
    // The thermostat must be handled before this, or it would get the common classic height.
    if (!designOne) {
        bar.height = scale * 75;
        return bar;
    }
    if (kind == QLatin1String("tempcontrol") || kind == QLatin1String("freecontrol")) {
        bar.height = scale * 130;
    } else if (kind == QLatin1String("sonos")) {
        bar.height = scale * 212;
        bar.maxWidth = playerBarWidth;
    } else {
        bar.height = scale * 90;
    }
    return bar;
}
