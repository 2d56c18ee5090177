/*
 * Cuts the option text at commas and each item at its "=", then tries every key twice: first in
 * the per-camera table, which fills one CameraSettings, then among the keys that arrange the
 * frame. Nothing is kept here between items, as all results go straight into the target. The order
 * of the text therefore counts, and a later item overrides an earlier one with the same key.
 */
#include "core/CameraOptions.h"

#include "core/NumberRoutines.h"
#include "core/TextRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

// Infinite and NaN results are swapped for the fallback too, because std::clamp cannot hold NaN
// within its limits: comparisons with NaN are false.
double number(const QString &text, double fallback)
{
    const double value = StrToFloatSafe(text, fallback);
    return std::isfinite(value) ? value : fallback;
}

// A plain decimal integer (sign allowed), as the option text writes camera numbers and counts.
bool decimal(const QString &text, int &value)
{
    bool ok = false;
    // The base is fixed at 10, so a "0x" prefix fails instead of being read as hex. On failure
    // toInt leaves 0 in value, so callers must go by the result and not by the number.
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

// "640x480" gives 640 and 480. Without an "x" the present size stays; a half that cannot be read
// falls back to its own default.
void applySize(CameraSettings &camera, const QString &value)
{
    const qsizetype x = value.indexOf(QLatin1Char('x'));
    if (x < 0)
        return;
    camera.sizeX = number(value.left(x), 320);
    camera.sizeY = number(value.mid(x + 1), 240);
}

// Applies a key of the camera table; whether the key was one.
void applyCameraKey(CameraSettings &camera, const QString &key, const QString &value)
{
    // Keys match by exact case. The hex lambda decodes only when the matching branch calls it, so
    // plain values never go through HexToText.
    const auto is = [&key](const char *name) { return key == QLatin1String(name); };
    const auto hex = [&value] { return HexToText(value); };
    if (is("username"))
        camera.username = hex();
    else if (is("password"))
        camera.password = hex();
    else if (is("refresh"))
        camera.refreshSeconds =
            std::clamp(number(value, 3), minCameraRefreshSeconds, maxCameraRefreshSeconds);
    else if (is("url"))
        camera.url = hex();
    else if (is("urlex"))
        camera.urlEx = hex();
    else if (is("rtspurl")) {
        camera.rtspUrl = hex();
        // Either RTSP address is enough to set the flag, and no key clears it again.
        camera.isRTSP = true;
    } else if (is("rtspurlex")) {
        camera.rtspUrlEx = hex();
        camera.isRTSP = true;
    } else if (is("size"))
        applySize(camera, value);
    else if (is("image-path"))
        camera.imagePath = hex();
    else if (is("info-path"))
        camera.infoPath = hex();
    else if (is("center-path"))
        camera.centerPath = hex();
    else if (is("pan-path"))
        camera.panPath = hex();
    else if (is("tilt-path"))
        camera.tiltPath = hex();
    else if (is("zoom-path"))
        camera.zoomPath = hex();
    else if (is("ptz-path"))
        camera.ptzPath = hex();
    else if (is("ptz-payload"))
        camera.ptzPayload = hex();
    else if (is("ptz-method"))
        camera.ptzMethod = value;
    else if (is("pan-min"))
        camera.panMin = number(value, -100);
    else if (is("pan-max"))
        camera.panMax = number(value, 100);
    else if (is("tilt-min"))
        camera.tiltMin = number(value, -100);
    else if (is("tilt-max"))
        camera.tiltMax = number(value, 100);
    else if (is("zoom-min"))
        camera.zoomMin = number(value, -100);
    else if (is("zoom-max"))
        camera.zoomMax = number(value, 100);
    else if (is("tilt-inv")) {
        // Only "1" has an effect; other values leave the setting as it was, so a later "0" does
        // not undo it. "OCS" works alike with "0".
        if (value == QLatin1String("1"))
            camera.tiltInv = true;
    } else if (is("OCS")) {
        if (value == QLatin1String("0"))
            camera.neverOCS = true;
    } else if (is("forceUDP"))
        camera.rtspTcp = value != QLatin1String("1");
    else if (is("noWarning"))
        camera.warning = false;
    else if (is("demonr"))
        camera.demoNr = StrToIntSafe(value, 0);
}

} // namespace

CameraOptionStatus applyCameraOptions(const QString &options, CameraOptionTarget &target)
{
    const QStringList items = options.split(QLatin1Char(','));
    for (const QString &item : items) {
        const QStringList parts = item.split(QLatin1Char('='));
        if (parts.size() < 2)
            continue;
        QString key = parts.at(0);
        const QString &value = parts.at(1);
        int n = 0;
        if (key.startsWith(QLatin1String("CAM"))) {
            // "CAM02url" gives n = 2 and leaves the key "url". A key without the prefix keeps n =
            // 0, which stands for camera 1 below.
            if (!decimal(key.mid(3, 2), n))
                return {false, item};
            key = key.mid(5);
        }
        // The pointer is fetched anew for each item, since an earlier item may have changed the
        // number of views. A missing view skips only the camera table; the frame keys below still
        // run.
        if (CameraSettings *camera = target.cameraSettings(n > 0 ? n : 1))
            applyCameraKey(*camera, key, value);
        if (key == QLatin1String("QUAD")) {
            target.setCameraCount(4);
            target.setQuadLayout();
        } else if (key == QLatin1String("CSEL")) {
            target.allowSelect();
        } else if (key == QLatin1String("SCC")) {
            int count = 0;
            if (!decimal(value, count))
                return {false, item};
            // "SCC=40" gives 16 views and "SCC=0" gives 1.
            target.setCameraCount(std::clamp(count, 1, maxCameraViews));
        } else if (key == QLatin1String("SEQ")) {
            target.setSequenceLayout(
                std::clamp(number(value, 3), minSequenceSeconds, maxSequenceSeconds));
        }
    }
    return {};
}
