#pragma once

#include "core/CameraOptions.h"
#include "core/CameraPtz.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QSlider;
class QTimer;
class RtspPlayer;
class TCameraFrame;
class THTTPcall;
class TMJPEGDecoder;

// Where the pan/tilt/zoom sliders lie in a view of a size: zoom along the top, tilt down the
// right, pan along the bottom. Design one keeps them well inside a large view; a small view
// (a quarter of a quad frame) takes smaller margins, so that they neither overlap nor shrink
// to their knob.
struct PtzSliderPlaces
{
    QRect zoom, tilt, pan;
};
PtzSliderPlaces ptzSliderPlaces(QSize view, bool designOne);

// One camera of a camera frame: its MJPEG picture stream (TMJPEGDecoder), its RTSP stream or,
// for a demo camera, a built-in movie (both RtspPlayer), drawn in the camera's aspect on
// black. It picks the local or the external address by the gateway's route and the relay,
// connects again while a stream is down, and reports stream failures. A click shows the
// select icon and the pan/tilt/zoom sliders for 4 s; a click while they show centres the
// camera on that point; a double click takes the frame full screen and back.
class TCameraView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int clickDelayMs = 1000;
    static constexpr int controlsShownMs = 4000;
    static constexpr int demoStartDelayMs = 1300;
    static constexpr int statusPollMs = 3000;
    static constexpr int statusPollLimit = 4;

    explicit TCameraView(TCameraFrame *frame, QWidget *parent = nullptr);
    ~TCameraView() override;

    // The settings the frame's option text fills; applySettings() passes them on.
    CameraSettings &settings() { return m_settings; }
    const CameraSettings &settings() const { return m_settings; }
    void applySettings();

    void Connect();
    void Disconnect();
    void didShow();
    void willHide();
    void pauseDemoVideo();
    void showDemoVideo();
    void doLayout();

    void setAllowSelect(bool allow);

    // What the view shows now.
    QImage picture() const { return m_picture; }
    QRectF pictureRect() const { return m_pictureRect; }
    bool controlsShown() const { return !hidden; }
    bool isSelected() const { return Fselected; }
    QSlider *panSlider() const { return Fpans; }
    QSlider *tiltSlider() const { return Ftilts; }
    QSlider *zoomSlider() const { return Fzooms; }
    QWidget *selectIcon() const { return SelectCamI; }
    PtzPosition position() const { return m_position; }
    bool ptzDone() const { return ptzdone; }
    bool isPlayingVideo() const;

    // The single click's action (delayed after a release): show the controls, or centre.
    void MouseClick(QPointF point);
    void SelectCam();

Q_SIGNALS:
    // A new picture was drawn.
    void pictureShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void makeDecoder();
    void onFrame(const QImage &frame);
    void onFailed(int code);
    void onRefreshTimer();
    void startVideo();
    void StartDemoVideo();
    void showControls();
    void hideControls();
    void placeSliders();
    void setSliderRanges();
    void onSliderReleased(PtzAxis axis);
    void setPan(double v);
    void setTilt(double v);
    void setZoom(double v);
    void sendRequest(const PtzRequest &request);
    void onFinishedCommand(bool bodyText, const QString &body);
    void CameraStatusPoll();
    QString chooseUrl();

    QPointer<TCameraFrame> m_frame;
    CameraSettings m_settings;
    TMJPEGDecoder *decoder = nullptr;
    RtspPlayer *player = nullptr; // the RTSP stream or the demo movie, made on first use
    QImage m_picture;
    QRectF m_pictureRect;
    bool EnaOCS = false; // the relay refused this camera
    bool useOCS = false; // the last chosen address goes through the relay
    bool firstConnect = true;
    bool FallowSelect = false;
    bool Fselected = false;
    bool hidden = true;
    bool demoStarted = false;

    QWidget *SelectCamI = nullptr;
    QSlider *Fzooms = nullptr;
    QSlider *Ftilts = nullptr;
    QSlider *Fpans = nullptr;
    QTimer *hidetimer = nullptr;  // hides the controls
    QTimer *clickTimer = nullptr; // the single click, unless a double click comes
    QTimer *rTimer = nullptr;     // refresh: connects a stream that ended
    QTimer *infoTimer = nullptr;  // pan/tilt/zoom status poll
    QPointF m_clickPoint;

    PtzPosition m_position;
    bool ptzdone = false;
    bool updatingslider = false;
    int infoTImerNR = 0;
};
