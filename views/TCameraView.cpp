/*
 * Shows one camera's picture and sends its pan, tilt and zoom commands. Connect picks the source:
 * a demo movie or RTSP stream goes through the player, other cameras through the JPEG decoder, and
 * both deliver to onFrame, whose picture paintEvent draws into the rectangle doLayout worked out.
 * Slider moves and clicks become requests sent by sendRequest; the replies come back to
 * onFinishedCommand, which moves the sliders to the reported position. The flag updatingslider
 * separates those moves from the user's, so that a report is not sent back as a command.
 */
#include "views/TCameraView.h"

#include "core/CameraStreamPolicy.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/RtspPlayer.h"
#include "core/SourceWarnings.h"
#include "core/THTTPcall.h"
#include "core/TMJPEGDecoder.h"
#include "core/TorvixSettings.h"
#include "model/IKanzo.h"
#include "views/TCameraFrame.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {

// Slider values are tenths of the camera's units.
constexpr double sliderScale = 10;
constexpr int selectIconSize = 30;

int sliderValue(double v)
{
    // Clamping to 1e8 before the scaling keeps the result within 1e9, which fits an int. 12.34
    // becomes 123, so hundredths are lost.
    return int(std::lround(std::clamp(v, -1e8, 1e8) * sliderScale));
}

QString sliderStyle()
{
    return QStringLiteral(
        "QSlider { background: transparent; }"
        "QSlider::groove:horizontal { height: 6px; border-radius: 3px; background: "
        "rgba(255,255,255,110); }"
        "QSlider::groove:vertical { width: 6px; border-radius: 3px; background: "
        "rgba(255,255,255,110); }"
        "QSlider::handle:horizontal { width: 22px; height: 22px; margin: -8px 0; border-radius: "
        "11px; background: white; border: 1px solid rgba(0,0,0,90); }"
        "QSlider::handle:vertical { width: 22px; height: 22px; margin: 0 -8px; border-radius: "
        "11px; background: white; border: 1px solid rgba(0,0,0,90); }");
}

// A pan, tilt or zoom slider: it reports a new value once, when the user lets go, wherever on
// it the press began. The toolkit's slider answers a press on its track with a page step at
// once and then every 50 ms while the button stays down, each a command that moves the camera
// a little; here the handle jumps under the pointer and is held there, as if it had been
// pressed, and can be dragged on from there.
class PtzSlider : public QSlider
{
public:
    PtzSlider(Qt::Orientation orientation, QWidget *parent)
        : QSlider(orientation, parent)
    {
        // Without tracking the value changes when the handle is let go, not during the drag, so
        // one drag gives one valueChanged.
        setTracking(false);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        // The toolkit's own handling is right for a press on the handle, and for other buttons, a
        // second button held down or an empty range, where there is nothing to drag.
        if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton ||
            minimum() == maximum() || handleRect().contains(at)) {
            QSlider::mousePressEvent(event);
            return;
        }
        // With tracking off this moves the handle but not the value, so no command goes out until
        // the release.
        setSliderDown(true);
        setSliderPosition(valueUnder(at));
        const QPointF handle = QRectF(handleRect()).center();
        // The press is replayed at the middle of the moved handle, so that the base class takes it
        // for a press on the handle and starts a drag instead of a page step.
        QMouseEvent onHandle(event->type(), handle, mapToGlobal(handle), event->button(),
                             event->buttons(), event->modifiers());
        QSlider::mousePressEvent(&onHandle);
        // The event system looks at the original event, so it gets the outcome of the replayed
        // one.
        event->setAccepted(onHandle.isAccepted());
    }

private:
    QRect part(QStyle::SubControl control) const
    {
        // The style is asked afresh each time, so the rectangles follow the current size, position
        // and style sheet.
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
    }
    QRect handleRect() const { return part(QStyle::SC_SliderHandle); }
    // The value that puts the handle's middle on the point.
    int valueUnder(QPoint point) const
    {
        const QRect groove = part(QStyle::SC_SliderGroove);
        const QRect handle = handleRect();
        const bool across = orientation() == Qt::Horizontal;
        const int length = across ? handle.width() : handle.height();
        const int first = across ? groove.left() : groove.top();
        // The last place where the handle still fits; right() and bottom() are inclusive, hence
        // the + 1. A groove from 0 to 199 with a handle of 22 gives 178. A press at 100 puts the
        // handle's start at 100 - 11 = 89, half of 178, and so the value in the middle of the
        // range.
        const int last = (across ? groove.right() : groove.bottom()) - length + 1;
        const int at = (across ? point.x() : point.y()) - length / 2;
        QStyleOptionSlider option;
        initStyleOption(&option);
        // Places before the groove's start or past its end give the minimum or maximum. The
        // upsideDown flag makes the top of a vertical slider its maximum.
        return QStyle::sliderValueFromPosition(minimum(), maximum(), at - first, last - first,
                                               option.upsideDown);
    }
};

// The select icon: the picture "camfull" or "camnormal" on a dark round plate.
class SelectIcon : public QWidget
{
public:
    explicit SelectIcon(QWidget *parent)
        : QWidget(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setPicture(QStringLiteral("camfull"));
    }
    void setPicture(const QString &name)
    {
        m_picture = TLocalImages::getResourceImage(name);
        update();
    }
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 120));
        p.drawRoundedRect(rect(), 6, 6);
        // A picture that could not be loaded leaves the bare plate, which still takes clicks.
        if (!m_picture.isNull())
            p.drawImage(QRectF(rect()).adjusted(4, 4, -4, -4), m_picture);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the icon cancels the click.
        if (rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
    // Accepted here so that it does not pass on to the camera view, which would toggle full
    // screen.
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    QImage m_picture;
};

} // namespace

TCameraView::TCameraView(TCameraFrame *frame, QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
{
    // Tells the toolkit not to clear the background first, which obliges paintEvent to fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    makeDecoder();

    auto *icon = new SelectIcon(this);
    icon->onClick = [this] { SelectCam(); };
    icon->setGeometry(5, 25, selectIconSize, selectIconSize);
    icon->hide();
    SelectCamI = icon;

    const auto slider = [this](Qt::Orientation orientation, PtzAxis axis) {
        auto *s = new PtzSlider(orientation, this);
        s->setStyleSheet(sliderStyle());
        s->hide();
        // valueChanged also fires for keyboard steps and for values set by the code;
        // onSliderReleased drops the latter by checking updatingslider.
        connect(s, &QSlider::valueChanged, this, [this, axis] { onSliderReleased(axis); });
        // Taking hold of a slider restarts the hide timer.
        connect(s, &QSlider::sliderPressed, this, [this] { showControls(); });
        return s;
    };
    Fzooms = slider(Qt::Horizontal, PtzAxis::Zoom);
    Ftilts = slider(Qt::Vertical, PtzAxis::Tilt);
    Fpans = slider(Qt::Horizontal, PtzAxis::Pan);
    setSliderRanges();

    hidetimer = new QTimer(this);
    hidetimer->setSingleShot(true);
    hidetimer->setInterval(controlsShownMs);
    connect(hidetimer, &QTimer::timeout, this, &TCameraView::hideControls);
    clickTimer = new QTimer(this);
    clickTimer->setSingleShot(true);
    // A click is acted on only after this delay, with the point of the latest release.
    clickTimer->setInterval(clickDelayMs);
    connect(clickTimer, &QTimer::timeout, this, [this] { MouseClick(m_clickPoint); });
    rTimer = new QTimer(this);
    connect(rTimer, &QTimer::timeout, this, &TCameraView::onRefreshTimer);
    // Comes last because it uses the decoder, the refresh timer and, through showControls, the
    // icon, the sliders and the hide timer.
    applySettings();
}

TCameraView::~TCameraView() = default;

void TCameraView::makeDecoder()
{
    delete decoder;
    decoder = new TMJPEGDecoder(this);
    connect(decoder, &TMJPEGDecoder::OnFrame, this, &TCameraView::onFrame);
    connect(decoder, &TMJPEGDecoder::OnFailed, this,
            [this](int code, const QString &) { onFailed(code); });
    decoder->SetAuth(m_settings.username, m_settings.password);
}

void TCameraView::applySettings()
{
    decoder->SetAuth(m_settings.username, m_settings.password);
    // Seconds to whole milliseconds, 0.5 becoming 500. The decoder is given the same interval as
    // the timer that repeats Connect.
    rTimer->setInterval(int(std::lround(m_settings.refreshSeconds * 1000)));
    decoder->setRefreshInterval(rTimer->interval());
    if (!hidden)
        showControls();
}

bool TCameraView::isPlayingVideo() const
{
    return player && player->isPlaying();
}

QString TCameraView::chooseUrl()
{
    IKanzo *kanzo = Kanzo();
    // Without a Kanzo object the camera counts as local and no account is consulted.
    const bool local = !kanzo || kanzo->onLocalRoute();
    const TorvixSettings *account = kanzo ? kanzo->currentAccount() : nullptr;
    const CameraAddress address =
        chooseCameraUrl(m_settings, local, account && account->useOCS, EnaOCS);
    // A side effect callers rely on: useOCS belongs to the address just returned and can change
    // with each call.
    useOCS = address.useOCS;
    return address.url;
}

void TCameraView::Connect()
{
    if (firstConnect) {
        // The constructor set the ranges before any options were read, so they are set again here.
        // This comes before the status request, because a slider clamps a reported position to its
        // range.
        setSliderRanges();
        firstConnect = false;
        if (m_settings.isDemo()) {
            // The first call for a demo only schedules the start; the timer below is not started
            // by it.
            QTimer::singleShot(demoStartDelayMs, this, [this] { StartDemoVideo(); });
            return;
        }
        // Asks once for the camera's present state, so that the sliders can start from its real
        // position.
        if (!m_settings.infoPath.isEmpty())
            sendRequest(PtzRequest{QStringLiteral("GET"), m_settings.infoPath, QString()});
    }
    // Each tick calls Connect again, which is how a lost picture is fetched anew; starting a
    // running timer begins its interval afresh.
    rTimer->start();
    if (m_settings.isDemo())
        return;
    if (m_settings.isRTSP)
        startVideo();
    else
        decoder->Connect(chooseUrl() + m_settings.imagePath, useOCS);
}

void TCameraView::startVideo()
{
    // Refresh ticks come through here while the stream runs; only a stopped one is started again.
    if (isPlayingVideo())
        return;
    // Made on first need and then kept, so the signals are connected once. The end of a stream is
    // logged for real cameras but not for demos.
    if (!player) {
        player = new RtspPlayer(this);
        connect(player, &RtspPlayer::frameReady, this, &TCameraView::onFrame);
        connect(player, &RtspPlayer::ended, this, [this](const QString &text) {
            if (!m_settings.isDemo())
                Log(QStringLiteral("Camera stream: RTSP ") + text);
        });
    }
    VideoSource source;
    if (m_settings.isDemo()) {
        QFile movie(demoMovieFile(m_settings.demoNr));
        // The whole movie is read into memory. A file that is missing or empty leaves source.movie
        // empty, and nothing is played.
        if (movie.open(QIODevice::ReadOnly))
            source.movie = movie.readAll();
        source.loop = true;
        if (source.movie.isEmpty())
            return;
    } else {
        const IKanzo *kanzo = Kanzo();
        // The player gets the user name and password inside the address, whereas the decoder takes
        // them through SetAuth.
        source.url =
            rtspUrlWithCredentials(chooseRtspUrl(m_settings, !kanzo || kanzo->onLocalRoute()),
                                   m_settings.username, m_settings.password);
        source.tcp = m_settings.rtspTcp;
        source.timeoutMs = OrvixConfig::get().cameraStallTimeoutMs;
    }
    player->play(source);
}

void TCameraView::StartDemoVideo()
{
    // Set only when the start delay is over, so that showDemoVideo and the refresh timer cannot
    // start the movie earlier.
    demoStarted = true;
    startVideo();
}

void TCameraView::Disconnect()
{
    if (player)
        player->stop();
    rTimer->stop();
    if (!m_settings.isDemo())
        decoder->Disconnect();
}

void TCameraView::didShow()
{
    Connect();
}

void TCameraView::willHide()
{
    // Stops the player and the repeated connecting but, unlike Disconnect, makes no call on the
    // decoder.
    if (player)
        player->stop();
    rTimer->stop();
}

void TCameraView::pauseDemoVideo()
{
    if (m_settings.isDemo() && player)
        player->stop();
}

void TCameraView::showDemoVideo()
{
    if (m_settings.isDemo() && demoStarted)
        startVideo();
}

void TCameraView::onRefreshTimer()
{
    if (m_settings.isDemo()) {
        if (demoStarted)
            startVideo();
        return;
    }
    Connect();
}

void TCameraView::onFrame(const QImage &frame)
{
    // Both the decoder and the player deliver here. A disconnect does not clear the picture, so
    // the last frame stays on view.
    m_picture = frame;
    update();
    Q_EMIT pictureShown();
}

void TCameraView::onFailed(int code)
{
    const QUrl external(m_settings.urlEx);
    // The external address may be tried only if it is https or the camera has neither a user name
    // nor a password; otherwise the credentials would travel over a plain connection. An http
    // address with just a user name set gives false.
    const bool fallbackSafe = external.scheme() == QLatin1String("https") ||
                              (m_settings.username.isEmpty() && m_settings.password.isEmpty());
    const CameraFailureAction action = cameraFailureAction(code, fallbackSafe);
    if (!action.logLine.isEmpty())
        Log(action.logLine);
    // A camera that keeps refusing warns once per connection, not at every retry.
    if (!action.warning.isEmpty() && m_settings.warning &&
        SourceWarnings::claim(
            QStringLiteral("camera %1 %2 %3 %4")
                .arg(m_settings.url, m_settings.urlEx, m_settings.imagePath, action.warning)))
        ShowWarning(Translate(action.warning));
    if (action.tryExternal) {
        // Both flags change what the next Connect does: EnaOCS enters the choice of address in
        // chooseUrl, and firstConnect makes it ask for the camera's status again over the new
        // route.
        EnaOCS = true;
        firstConnect = true;
        Disconnect();
        makeDecoder();
        Connect();
    }
}

void TCameraView::doLayout()
{
    const double w = width(), h = height();
    // Both stay 0 when the picture size is not configured; the rectangle then has no height and
    // the check below replaces it with the whole view.
    double fx = 0, fy = 0;
    if (m_settings.sizeX != 0 && m_settings.sizeY != 0) {
        fx = w / m_settings.sizeX;
        fy = h / m_settings.sizeY;
    }
    // The smaller scale wins, so the picture fits whole and is centred between bars. A 640 x 480
    // picture in an 800 x 480 view has scales 1.25 and 1, so it is 640 wide and starts at 80.
    if (fx > fy) {
        const double pw = fy * m_settings.sizeX;
        m_pictureRect = QRectF((w - pw) / 2, 0, pw, h);
    } else {
        const double ph = fx * m_settings.sizeY;
        m_pictureRect = QRectF(0, (h - ph) / 2, w, ph);
    }
    if (!m_pictureRect.isValid() || !std::isfinite(m_pictureRect.width()))
        m_pictureRect = rect();
    placeSliders();
    update();
}

void TCameraView::resizeEvent(QResizeEvent *)
{
    doLayout();
}

void TCameraView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Gives the black bars around the picture, and the black view before the first frame.
    p.fillRect(rect(), Qt::black);
    if (!m_picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(m_pictureRect, m_picture);
    }
}

void TCameraView::mouseReleaseEvent(QMouseEvent *event)
{
    m_clickPoint = event->position();
    clickTimer->start();
}

void TCameraView::mouseDoubleClickEvent(QMouseEvent *)
{
    clickTimer->stop();
    if (m_frame)
        m_frame->MouseDblClick();
}

void TCameraView::MouseClick(QPointF point)
{
    // With the controls hidden, a click only brings them up; the camera moves on a click made
    // while they are shown.
    if (hidden) {
        showControls();
        return;
    }
    showControls();
    // The command needs both the drawn rectangle and the frame's pixel size to relate the point to
    // the picture. No request comes back when there is nothing to send.
    if (const std::optional<PtzRequest> request =
            ptzCenterCommand(m_settings, point, m_pictureRect, m_picture.size()))
        sendRequest(*request);
}

void TCameraView::SelectCam()
{
    if (!m_frame)
        return;
    // The constructor stores a SelectIcon in this pointer, which the cast depends on.
    auto *icon = static_cast<SelectIcon *>(SelectCamI);
    if (Fselected) {
        Fselected = false;
        icon->setPicture(QStringLiteral("camfull"));
        m_frame->EndSelect();
    } else {
        Fselected = true;
        icon->setPicture(QStringLiteral("camnormal"));
        m_frame->BeginSelect(this);
    }
    showControls();
}

void TCameraView::setAllowSelect(bool allow)
{
    FallowSelect = allow;
    if (!hidden)
        showControls();
}

void TCameraView::showControls()
{
    hidden = false;
    SelectCamI->setVisible(FallowSelect);
    // The sliders were created after the icon and would otherwise lie above it.
    SelectCamI->raise();
    // An axis without a path in the settings cannot be commanded and so gets no slider.
    Fpans->setVisible(!m_settings.panPath.isEmpty());
    Ftilts->setVisible(!m_settings.tiltPath.isEmpty());
    Fzooms->setVisible(!m_settings.zoomPath.isEmpty());
    // Every call starts the wait over, so the controls stay while they are being used.
    hidetimer->start();
}

void TCameraView::hideControls()
{
    hidden = true;
    SelectCamI->hide();
    Fpans->hide();
    Ftilts->hide();
    Fzooms->hide();
}

PtzSliderPlaces ptzSliderPlaces(QSize view, bool designOne)
{
    constexpr int thick = 22; // a slider's knob
    const int W = view.width(), H = view.height();
    // The classic places have fixed margins. A 200 x 150 view gives zoom (5, 2, 185, 22), tilt
    // (176, 20, 22, 110) and pan (5, 126, 185, 22); lengths stop at 0 in a tiny view.
    if (!designOne)
        return {{5, 2, qMax(0, W - 15), thick},
                {W - 24, 20, thick, qMax(0, H - 40)},
                {5, H - 24, qMax(0, W - 15), thick}};
    // The margins of a view of at least 300 x 200, shrunk with a smaller one.
    const qreal f = std::clamp(std::min(W / 300.0, H / 200.0), 0.0, 1.0);
    // At 300 x 200, f is 1: tilt starts at 300 - 22 - 23 = 255, and zoom and pan run from 75 for
    // 150 pixels, at heights 20 and 125.
    const qreal tiltRight = 23 * f;
    const int tiltX = qRound(W - thick - tiltRight);
    // The zoom and pan sliders end short of the tilt slider's column.
    const int inset = qRound(std::max(75 * f, thick + tiltRight + 4));
    // The 75 * f margin rules down to f = 0.5, where both terms are 37.5. Below that the other
    // term takes over and keeps about 4 pixels free before the tilt slider.
    const int across = qMax(0, W - 2 * inset);
    return {{inset, qRound(20 * f), across, thick},
            {tiltX, qRound(50 * f), thick, qMax(0, qRound(H - 100 * f))},
            {inset, qRound(H - thick - 53 * f), across, thick}};
}

void TCameraView::placeSliders()
{
    const PtzSliderPlaces places = ptzSliderPlaces(size(), getDesign() == 1);
    Fzooms->setGeometry(places.zoom);
    Ftilts->setGeometry(places.tilt);
    Fpans->setGeometry(places.pan);
}

void TCameraView::setSliderRanges()
{
    // A new range can push the current value to its edge and so emit valueChanged; the flag keeps
    // that from moving the camera.
    updatingslider = true;
    Fpans->setRange(sliderValue(m_settings.panMin), sliderValue(m_settings.panMax));
    Ftilts->setRange(sliderValue(m_settings.tiltMin), sliderValue(m_settings.tiltMax));
    Fzooms->setRange(sliderValue(m_settings.zoomMin), sliderValue(m_settings.zoomMax));
    updatingslider = false;
}

void TCameraView::setPan(double v)
{
    updatingslider = true;
    // The exact value is kept here, while the slider holds it rounded to tenths and clamped to its
    // range.
    m_position.pan = v;
    Fpans->setValue(sliderValue(v));
    updatingslider = false;
}

void TCameraView::setTilt(double v)
{
    updatingslider = true;
    m_position.tilt = v;
    // A vertical slider already has its maximum at the top, so the tilt goes in as it is.
    Ftilts->setValue(sliderValue(v));
    updatingslider = false;
}

void TCameraView::setZoom(double v)
{
    updatingslider = true;
    m_position.zoom = v;
    Fzooms->setValue(sliderValue(v));
    updatingslider = false;
}

void TCameraView::onSliderReleased(PtzAxis axis)
{
    // The change came from a range update or a reported position, not from the user.
    if (updatingslider)
        return;
    showControls();
    // Back from tenths to the camera's units: 123 gives 12.3.
    const auto value = [](const QSlider *s) { return s->value() / sliderScale; };
    switch (axis) {
    case PtzAxis::Pan:
        m_position.pan = value(Fpans);
        break;
    case PtzAxis::Tilt:
        m_position.tilt = value(Ftilts);
        break;
    case PtzAxis::Zoom:
        m_position.zoom = value(Fzooms);
        break;
    }
    if (!m_settings.ptzPath.isEmpty()) {
        // The combined command carries every axis as its slider shows it.
        if (axis != PtzAxis::Pan)
            m_position.pan = value(Fpans);
        if (axis != PtzAxis::Zoom)
            m_position.zoom = value(Fzooms);
    }
    if (const std::optional<PtzRequest> request = ptzSliderCommand(m_settings, axis, m_position))
        sendRequest(*request);
    else
        Log(QStringLiteral("Camera: a pan/tilt/zoom command was not sent, its path or method is "
                           "not sound"));
}

void TCameraView::sendRequest(const PtzRequest &request)
{
    if (!isSoundPtzRequest(request))
        return;
    // Each request has its own call object. It is a child of the view and is deleted once it
    // finishes or fails.
    auto *call = new THTTPcall(this);
    call->SetAuth(m_settings.username, m_settings.password);
    call->post = request.body;
    call->setOnFinished(this,
                        [this](THTTPcall *sender, int, int, bool bodyText, const QString &body) {
                            // Deleted later rather than at once, because the object is still
                            // running its own callback.
                            sender->deleteLater();
                            onFinishedCommand(bodyText, body);
                        });
    call->setOnFailed(this, [this](THTTPcall *sender, int, int) {
        sender->deleteLater();
        // A failure counts as a reply without text: no slider moves, but status polling can still
        // start.
        onFinishedCommand(false, QString());
    });
    // chooseUrl has to run before the next statement, which passes the useOCS it sets.
    const QString base = chooseUrl();
    call->Connect(base + request.path, useOCS, request.method);
}

void TCameraView::onFinishedCommand(bool bodyText, const QString &body)
{
    // After a reply marked as done, later ones neither move the sliders nor start polling.
    if (ptzdone)
        return;
    if (bodyText) {
        const PtzReply reply = parsePtzReply(body, m_settings);
        // A reply may name only some axes; the others keep their place.
        if (reply.pan)
            setPan(*reply.pan);
        if (reply.tilt)
            setTilt(*reply.tilt);
        if (reply.zoom)
            setZoom(*reply.zoom);
        ptzdone = reply.done;
    }
    // Without a status path there is nothing to ask.
    if (ptzdone || m_settings.infoPath.isEmpty())
        return;
    // Made on first need, so a camera without a status path never has this timer.
    if (!infoTimer) {
        infoTimer = new QTimer(this);
        infoTimer->setInterval(statusPollMs);
        connect(infoTimer, &QTimer::timeout, this, &TCameraView::CameraStatusPoll);
    }
    infoTImerNR = 0;
    infoTimer->start();
}

void TCameraView::CameraStatusPoll()
{
    // The answer takes the same way as a command's reply, through onFinishedCommand, and moves the
    // sliders until one is marked done.
    sendRequest(PtzRequest{QStringLiteral("GET"), m_settings.infoPath, QString()});
    if (++infoTImerNR >= statusPollLimit)
        infoTimer->stop();
}
