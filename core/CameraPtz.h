#pragma once

#include "core/CameraOptions.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// Pan, tilt and zoom of a camera: the commands built from the paths of its options and the
// position read from the camera's status reply. The command paths come from the gateway:
// they are filled by our own formatter, which takes floating-point conversions only, and a
// command whose method or path is not sound is never sent.

// Fills a format text with numbers. Conversions are "%" [index ":"] ["-"] [width]
// ["." precision] and one of f (fixed, 2 decimals by default), e (scientific), g (general,
// 15 significant digits by default) or n (fixed with thousands separators); "%%" is a
// percent sign. The decimal point is "." whatever the locale. Any other conversion, or one
// past the numbers given, leaves no result.
std::optional<QString> formatPtzText(const QString &format, const QList<double> &values);

struct PtzRequest
{
    QString method = QStringLiteral("GET");
    QString path;
    QString body;
};

enum class PtzAxis { Pan, Tilt, Zoom };

// The camera's present position as the view keeps it.
struct PtzPosition
{
    double pan = 0, tilt = 0, zoom = 0;
};

// Whether a request may go out: a method of letters only, a path without CR, LF or spaces
// and a body without CR or LF.
bool isSoundPtzRequest(const PtzRequest &request);

// The command after the user let go of one axis's slider. position holds the values the
// sliders show (the tilt already turned to the camera's sense); it is updated by the
// command. No result when the camera has no path for it or the command is not sound.
std::optional<PtzRequest> ptzSliderCommand(const CameraSettings &camera, PtzAxis moved,
                                           PtzPosition &position);

// The click-to-center path for a click at point over a picture of pictureSize drawn in
// imageRect; no result outside the picture, without a center path or a sound request.
std::optional<PtzRequest> ptzCenterCommand(const CameraSettings &camera, QPointF point,
                                           const QRectF &imageRect, QSizeF pictureSize);

// What a status reply told of the position.
struct PtzReply
{
    std::optional<double> pan, tilt, zoom;
    // The reply was of a known dialect: no further replies are read.
    bool done = false;
};

// Reads a status reply in one of three dialects: lines of key=value ("pan", "tilt",
// "zoom"), lines of "status.Postion[i]=v" or "status.AbsPosition[i]=v", or XML with an
// "<AbsoluteHigh>" block holding "<azimuth>", "<elevation>" and "<absoluteZoom>".
PtzReply parsePtzReply(const QString &reply, const CameraSettings &camera);
