#pragma once

#include <QString>

// The settings of one camera of a camera component, as its option text gives them. Texts
// marked hex in the option text arrive here decoded.
struct CameraSettings
{
    QString username, password;
    double refreshSeconds = 3;   // pause of the stream's refresh timer
    QString url, urlEx;          // base addresses on the local network and from outside
    QString rtspUrl, rtspUrlEx;  // RTSP stream addresses, local and from outside
    bool isRTSP = false;         // an RTSP address was given
    double sizeX = 320, sizeY = 240; // the picture's aspect
    QString imagePath;           // the picture stream's path behind the base address
    QString infoPath;            // the pan/tilt/zoom position request
    QString centerPath;          // click-to-center, with "[x]" and "[y]"
    QString panPath, tiltPath, zoomPath; // one number each
    QString ptzPath, ptzPayload; // pan, tilt and zoom at once (three numbers)
    QString ptzMethod;           // method of every pan/tilt/zoom command; empty: GET
    double panMin = -100, panMax = 100;
    double tiltMin = -100, tiltMax = 100;
    double zoomMin = -100, zoomMax = 100;
    bool tiltInv = false;  // the camera's tilt runs the other way
    bool neverOCS = false; // never through the relay service
    bool rtspTcp = true;   // RTSP over TCP, else UDP
    bool warning = true;   // stream failures raise a warning
    int demoNr = -1;       // 0 or more: a demo camera playing a built-in movie

    bool isDemo() const { return demoNr >= 0; }
};

// What the option text does to the frame that holds the cameras. Views that do not
// exist when their item comes are skipped, so "QUAD" or "SCC" go before the items of
// cameras 2 and up.
class CameraOptionTarget
{
public:
    virtual ~CameraOptionTarget() = default;
    virtual int cameraCount() const = 0;
    // Camera n (from 1), or nullptr when the frame has no such view.
    virtual CameraSettings *cameraSettings(int n) = 0;
    virtual void setCameraCount(int n) = 0;
    virtual void setQuadLayout() = 0;
    virtual void setSequenceLayout(double seconds) = 0;
    virtual void allowSelect() = 0;
};

// Limits of what an option text may ask for.
constexpr int maxCameraViews = 16;
constexpr double minCameraRefreshSeconds = 0.5;
constexpr double maxCameraRefreshSeconds = 3600;
constexpr double minSequenceSeconds = 1;
constexpr double maxSequenceSeconds = 3600;

struct CameraOptionStatus
{
    bool ok = true;
    QString badItem; // the item at which the parse ended
};

// Applies the camera option text ("key=value" items separated by commas, keys optionally
// "CAM" + a two-digit camera number) item by item to the target. A camera number or a
// view count that is no decimal number ends the parse there; the items before it stay
// applied. Counts and times are held within the limits above.
CameraOptionStatus applyCameraOptions(const QString &options, CameraOptionTarget &target);
