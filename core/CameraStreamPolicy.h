#pragma once

#include "core/CameraOptions.h"

#include <QString>

// Where a camera's pictures come from, and what a stream failure means.

struct CameraAddress
{
    QString url;
    bool useOCS = false; // reached through the relay service
};

// The base address of the camera's HTTP requests: the local one on the local route, else
// the local one through the relay when the account uses the relay (and the camera may),
// else the external one. relayRefused: the relay turned this camera down before.
CameraAddress chooseCameraUrl(const CameraSettings &camera, bool localRoute, bool accountUsesRelay,
                              bool relayRefused);
// The RTSP address: the local one on the local route, else the external one; RTSP never
// goes through the relay.
QString chooseRtspUrl(const CameraSettings &camera, bool localRoute);

// The RTSP address with the camera's user name and password in it, unless it names
// credentials of its own (or the camera has none).
QString rtspUrlWithCredentials(const QString &url, const QString &username,
                               const QString &password);

// The built-in movie a demo camera plays: cam3 for 3, cam2 for 2, cam1 for any other.
QString demoMovieFile(int demoNr);

// The address with any user name and password in it replaced by "***", for the log.
QString addressForLog(const QString &url);

// What the view does about a failure of its picture stream (codes of MjpegFailure).
struct CameraFailureAction
{
    QString logLine;    // empty: nothing is logged
    QString warning;    // English text of the warning; empty: none
    bool tryExternal = false; // the relay refused: go to the external address directly
};

// relayFallbackSafe: the external address is encrypted or the camera carries no
// credentials, so the stream may go there without the relay.
CameraFailureAction cameraFailureAction(int code, bool relayFallbackSafe);
