/*
 * Drives camera frames against peers that act as cameras, and checks what the user sees and what
 * the camera is asked for. A test packs its settings into one option string, hands it to
 * setExtra() and, where it needs a stream or a position, calls Connect(). Streams and commands run
 * asynchronously, so the tests poll for a picture or a recorded request instead of expecting it at
 * once. Design, full-screen state, dialog hooks and source warnings are global, so the fixture
 * puts them back after each test.
 */
#include "views/TCameraFrame.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/SourceWarnings.h"
#include "support/CameraPeer.h"
#include "support/FakeKanzo.h"
#include "support/RtspPeer.h"
#include "support/WaitUntil.h"
#include "views/TCameraView.h"
#include "widgets/oDesign.h"

#include <QJsonObject>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// Option values are joined with commas and equals signs, which a path such as "/ptz/pan?v=%.1f"
// contains itself. Hex digits cannot clash with them: "AB" becomes 4142. Going through UTF-8 first
// keeps characters outside Latin-1 intact.
QString hex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

class TCameraFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The design decides the margins the geometry checks rely on, so it is set before the
        // frame is made.
        setDesign(0);
        // A fatal failure here keeps the test body from running, but TearDown() still runs. The
        // frame is then still null, which delete accepts.
        ASSERT_TRUE(camera.start()) << camera.errorText().toStdString();
        page.resize(400, 300);
        frame = new TCameraFrame(&page);
        frame->resize(400, 300);
        page.show();
    }
    void TearDown() override
    {
        // The frame goes first, while the page and the camera peer still exist. A test that has
        // freed it itself must have set the pointer to null.
        delete frame;
        baseState().fullScreenHost = nullptr;
        baseState().fullScreenView = nullptr;
        baseState().onEndFullScreen = nullptr;
        baseState().kioskMode = false;
        // A hook can hold references to a test's local variables, so it must not survive into the
        // next test.
        dialogHooks() = DialogHooks();
        SourceWarnings::reset();
        setDesign(0);
    }

    // Options of camera n (0: without prefix) streaming the peer's MJPEG stream.
    QString mjpeg(int n, const QString &path = QStringLiteral("/stream?interval=50")) const
    {
        // The number is padded to two digits: 2 gives "CAM02", while 0 gives no prefix at all.
        const QString prefix =
            n ? QStringLiteral("CAM%1").arg(n, 2, 10, QLatin1Char('0')) : QString();
        // For camera 1 this reads "CAM01url=<hex>,CAM01image-path=<hex>". There is no comma at
        // either end, so callers put one before whatever they append.
        return prefix + QStringLiteral("url=") + hex(camera.url(QString())) + QLatin1Char(',') +
               prefix + QStringLiteral("image-path=") + hex(path);
    }
    // Cameras count from 1 here, also for options made with mjpeg(0): the single camera without a
    // prefix is getCamera(1).
    bool showsPicture(int n, int timeoutMs = 10000)
    {
        return waitUntil([&] { return !frame->getCamera(n)->picture().isNull(); }, timeoutMs);
    }
    // One line per request in the form "method path body". Both spaces are kept when the body is
    // empty, so the expected line of a plain GET ends with a space.
    QStringList pathsRequested()
    {
        QStringList paths;
        for (const QJsonObject &request : camera.requests())
            paths << request.value(QLatin1String("method")).toString() + QLatin1Char(' ') +
                         request.value(QLatin1String("path")).toString() + QLatin1Char(' ') +
                         request.value(QLatin1String("body")).toString();
        return paths;
    }
    // Compares whole lines, not parts of them, against everything recorded so far. A test that
    // must know how often something was sent has to compare counts or lists itself.
    bool requested(const QString &line)
    {
        return waitUntil([&] { return pathsRequested().contains(line); });
    }

    FakeKanzo kanzo;
    // Members are destroyed in reverse order, so the page and any frames left on it go before the
    // peer they talk to.
    CameraPeer camera;
    QWidget page;
    TCameraFrame *frame = nullptr;
};

TEST_F(TCameraFrameTest, ASingleCameraShowsItsStreamInsideTheFrame)
{
    frame->setExtra(mjpeg(0) + QStringLiteral(",size=640x480"));
    frame->Connect();
    ASSERT_TRUE(showsPicture(1));
    TCameraView *view = frame->getCamera(1);
    // Ten pixels stay free on each side: 400 - 20 = 380 and 300 - 20 = 280.
    EXPECT_EQ(view->geometry(), QRect(10, 10, 380, 280));
    // 640 x 480 in 380 x 280: as high as the view, centred.
    EXPECT_NEAR(view->pictureRect().width(), 280 * 640 / 480.0, 0.5);
    // At a height of 280 the picture is 373.3 wide, which leaves 6.7 of the 380 pixels, or 3.3 on
    // each side.
    EXPECT_NEAR(view->pictureRect().x(), (380 - 280 * 640 / 480.0) / 2, 0.5);
    // A second connect leaves the running stream alone: its pictures go on showing, where a
    // new stream would have been asked for before its first picture came.
    const qsizetype streams = pathsRequested().filter(QStringLiteral("/stream")).size();
    // Counting starts after the first picture has come, so what is counted are pictures that
    // follow it.
    int shown = 0;
    QObject::connect(view, &TCameraView::pictureShown, view, [&shown] { ++shown; });
    frame->Connect();
    ASSERT_TRUE(waitUntil([&] { return shown >= 2; }));
    EXPECT_EQ(pathsRequested().filter(QStringLiteral("/stream")).size(), streams);
}

TEST_F(TCameraFrameTest, AQuadShowsMjpegRtspPicturesAndADemoMovie)
{
    // This peer is local to the test and is gone before TearDown() frees the frame, which is why
    // the streams are disconnected at the end of the body.
    RtspPeer rtsp;
    ASSERT_TRUE(rtsp.start()) << rtsp.errorText().toStdString();
    frame->setExtra(QStringLiteral("QUAD=1,") + mjpeg(1) + QLatin1Char(',') +
                    QStringLiteral("CAM02rtspurl=") + hex(rtsp.url()) + QLatin1Char(',') +
                    mjpeg(3, QStringLiteral("/snap.jpg")) + QStringLiteral(",CAM04demonr=3"));
    EXPECT_EQ(frame->viewType(), TCameraFrame::Quad);
    frame->Connect();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(showsPicture(n, 15000)) << "camera " << n;
    // The 380 x 280 area is split into quarters of 190 x 140. Camera 4 therefore starts at 10 +
    // 190 = 200 and 10 + 140 = 150.
    EXPECT_EQ(frame->getCamera(1)->geometry(), QRect(10, 10, 190, 140));
    EXPECT_EQ(frame->getCamera(4)->geometry(), QRect(200, 150, 190, 140));
    // The sources deliver pictures of their own sizes, so these checks also show that each view
    // got the picture of its own source.
    EXPECT_EQ(frame->getCamera(2)->picture().size(), QSize(640, 480));
    EXPECT_EQ(frame->getCamera(3)->picture().size(), CameraPeer::snapSize);
    EXPECT_EQ(frame->getCamera(4)->picture().size(), QSize(640, 360));
    frame->Disconnect();
    EXPECT_FALSE(frame->getCamera(2)->isPlayingVideo());
}

TEST_F(TCameraFrameTest, TheSequenceShowsOneCameraAfterTheOther)
{
    frame->setExtra(QStringLiteral("SCC=3,SEQ=5,") + mjpeg(1) + QLatin1Char(',') + mjpeg(2) +
                    QLatin1Char(',') + mjpeg(3));
    frame->Connect();
    // Lists all visible cameras rather than the first, so two showing at once would fail the
    // comparison. isVisible() also needs the page to be shown, which SetUp() does.
    const auto shown = [this] {
        QList<int> visible;
        for (int n = 1; n <= 3; ++n) {
            if (frame->getCamera(n)->isVisible())
                visible << n;
        }
        return visible;
    };
    EXPECT_EQ(shown(), QList<int>{1});
    // The first change comes after a start interval of its own; the SEQ value, 5 seconds, applies
    // once the sequence has ticked.
    EXPECT_EQ(frame->sequenceTimer()->interval(), TCameraFrame::sequenceStartMs);
    QList<int> order;
    for (int tick = 0; tick < 4; ++tick) {
        // The tick is called directly, so the test need not wait for the timer. Starting from
        // camera 1, four ticks give 2, 3, then 1 again and 2.
        frame->seqTimer();
        order << shown();
    }
    EXPECT_EQ(order, (QList<int>{2, 3, 1, 2}));
    EXPECT_EQ(frame->sequenceTimer()->interval(), 5000);
    EXPECT_TRUE(showsPicture(2));
    EXPECT_EQ(frame->getCamera(2)->geometry(), QRect(10, 10, 380, 280));
}

TEST_F(TCameraFrameTest, SelectingAQuadCameraShowsItAloneUntilItIsDeselected)
{
    frame->setExtra(QStringLiteral("QUAD=1,CSEL=1"));
    TCameraView *third = frame->getCamera(3);
    // A click brings up the icon for selecting. SelectCam() then acts as a toggle: the first call
    // shows camera 3 alone, the second brings back all four and sets the selection to -1.
    third->MouseClick(QPointF(5, 5));
    EXPECT_TRUE(third->selectIcon()->isVisible());
    third->SelectCam();
    EXPECT_EQ(frame->selectedCamera(), 3);
    EXPECT_EQ(third->geometry(), QRect(10, 10, 380, 280));
    for (int n : {1, 2, 4})
        EXPECT_FALSE(frame->getCamera(n)->isVisible()) << n;
    third->SelectCam();
    EXPECT_EQ(frame->selectedCamera(), -1);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(frame->getCamera(n)->isVisible()) << n;
}

TEST_F(TCameraFrameTest, ADoubleClickGoesFullScreenAndBack)
{
    QWidget host;
    host.resize(800, 600);
    baseState().fullScreenHost = &host;
    baseState().kioskMode = true; // no system full screen under the offscreen platform
    frame->setExtra(QStringLiteral("QUAD=1"));
    frame->MouseDblClick();
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(frame->getCamera(1)->parentWidget(), &host);
    // QRect's bottom right is the last pixel inside, at left + width - 1. With a margin of 10, the
    // last column is therefore width - 11, for example 789 in a window 800 wide.
    EXPECT_EQ(frame->getCamera(4)->geometry().bottomRight(),
              QPoint(host.width() - 11, host.height() - 11));
    // Stops the test here if no callback was set, since the next line calls it.
    ASSERT_TRUE(baseState().onEndFullScreen);
    baseState().onEndFullScreen();
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(frame->getCamera(1)->parentWidget(), frame);

    // A frame freed while full screen takes its views along.
    frame->MouseDblClick();
    // While full screen, the views are children of the host and not of the frame, so Qt's parent
    // ownership alone would leave them behind.
    delete frame;
    // Keeps TearDown() from freeing the frame a second time.
    frame = nullptr;
    EXPECT_TRUE(host.findChildren<TCameraView *>().isEmpty());
    EXPECT_EQ(baseState().fullScreenView, nullptr);
}

TEST_F(TCameraFrameTest, DesignOneFillsTheFrameAndRoundsTheCornersExceptInSchemesFiveAndSix)
{
    struct Case
    {
        int scheme, radius;
    };
    for (const Case c : {Case{1, 21}, Case{4, 21}, Case{5, 0}, Case{6, 0}}) {
        SCOPED_TRACE(c.scheme);
        setDesign(1, c.scheme);
        // A new frame for each case, made after the design is set, so nothing carries over from
        // the scheme before.
        TCameraFrame rounded;
        rounded.resize(400, 300);
        rounded.setExtra(QString());
        EXPECT_EQ(rounded.cornerRadius(), c.radius);
        EXPECT_EQ(rounded.getCamera(1)->geometry(), QRect(0, 0, 400, 300));
        // An empty mask means the view is not clipped, which is expected exactly when the radius
        // is 0.
        EXPECT_EQ(rounded.getCamera(1)->mask().isEmpty(), c.radius == 0);
    }
    setDesign(0);
    TCameraFrame classic;
    classic.resize(400, 300);
    classic.setExtra(QString());
    EXPECT_EQ(classic.getCamera(1)->geometry(), QRect(10, 10, 380, 280));
}

TEST_F(TCameraFrameTest, ThePositionIsReadInEachDialect)
{
    struct Case
    {
        const char *dialect;
        double pan, tilt, zoom;
    };
    const Case cases[] = {{"kv", 10, -5, 250},
                          {"status", 12.5, 30, 43},
                          {"abs", 12.34, -5, 20},
                          {"xml", 900, 30, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialect);
        TCameraFrame cam(&page);
        cam.setExtra(mjpeg(0) + QStringLiteral(",info-path=") +
                     hex(QStringLiteral("/ptz/status?dialect=") + QLatin1String(c.dialect)) +
                     QStringLiteral(",zoom-min=0,zoom-max=300"));
        cam.Connect();
        TCameraView *view = cam.getCamera(1);
        // The position arrives in a reply of the camera, so it is compared after the view reports
        // that it is done.
        ASSERT_TRUE(waitUntil([view] { return view->ptzDone(); }));
        EXPECT_DOUBLE_EQ(view->position().pan, c.pan);
        EXPECT_DOUBLE_EQ(view->position().tilt, c.tilt);
        // Slider values are tenths; the vertical slider's top is its maximum.
        EXPECT_FALSE(view->tiltSlider()->invertedAppearance());
        // A tilt of -5 puts the slider at -50, and 30 puts it at 300.
        EXPECT_EQ(view->tiltSlider()->value(), qRound(c.tilt * 10));
        EXPECT_DOUBLE_EQ(view->position().zoom, c.zoom);
        cam.Disconnect();
    }
}

TEST_F(TCameraFrameTest, SlidersAndClicksSendCommandsToTheCamera)
{
    frame->setExtra(mjpeg(0, QStringLiteral("/snap.jpg")) +
                    QStringLiteral(",size=24x12,pan-path=") +
                    hex(QStringLiteral("/ptz/pan?v=%.1f")) + QStringLiteral(",center-path=") +
                    hex(QStringLiteral("/ptz/center?x=[x]&y=[y]")));
    frame->Connect();
    ASSERT_TRUE(showsPicture(1));
    TCameraView *view = frame->getCamera(1);
    EXPECT_FALSE(view->panSlider()->isVisible());
    // The first click makes the controls appear. Of pan and tilt, the options give a path for pan
    // alone, so the tilt slider stays hidden.
    view->MouseClick(QPointF(10, 10));
    EXPECT_TRUE(view->panSlider()->isVisible());
    EXPECT_FALSE(view->tiltSlider()->isVisible());
    // 255 tenths are 25.5, written with the one decimal that the path's format asks for.
    view->panSlider()->setValue(255);
    EXPECT_TRUE(requested(QStringLiteral("GET /ptz/pan?v=25.5 ")));
    // The middle of the picture is the middle of the camera's 24 x 12 pixels.
    const QPointF middle = view->pictureRect().center();
    // Half of 24 x 12 is 12 and 6. The click is given in view coordinates, so it has to be
    // converted to the camera's pixels through the rectangle of the drawn picture.
    view->MouseClick(middle);
    EXPECT_TRUE(requested(QStringLiteral("GET /ptz/center?x=12&y=6 ")));

    // With a ptz-path, moving one slider sends all three values, and those not moved stay 0. In
    // the payload, %2 picks the third value counting from 0, so 420 tenths of zoom give
    // "zoom=42.0". The frame is not connected: commands go out without a running stream.
    TCameraFrame combined(&page);
    combined.setExtra(mjpeg(0) + QStringLiteral(",zoom-path=7a,ptz-method=PUT,ptz-path=") +
                      hex(QStringLiteral("/ptz/all?p=%.0f&t=%.0f&z=%.0f")) +
                      QStringLiteral(",ptz-payload=") + hex(QStringLiteral("zoom=%2:.1f")));
    combined.getCamera(1)->zoomSlider()->setValue(420);
    EXPECT_TRUE(requested(QStringLiteral("PUT /ptz/all?p=0&t=0&z=42 zoom=42.0")));
}

// The top of the tilt slider is the tilt maximum; a camera whose tilt runs the other way
// gets that maximum inverted in the combined command only.
TEST_F(TCameraFrameTest, TheTopOfTheTiltSliderTiltsUp)
{
    frame->setExtra(mjpeg(0) + QStringLiteral(",tilt-path=") +
                    hex(QStringLiteral("/ptz/tilt?v=%.2f")));
    QSlider *tilt = frame->getCamera(1)->tiltSlider();
    ASSERT_FALSE(tilt->invertedAppearance());
    // The maximum is 1000 tenths, sent as 100.00.
    tilt->setValue(tilt->maximum());
    EXPECT_TRUE(requested(QStringLiteral("GET /ptz/tilt?v=100.00 ")));

    TCameraFrame inverted(&page);
    inverted.setExtra(mjpeg(0) + QStringLiteral(",tilt-inv=1,tilt-path=7a,ptz-path=") +
                      hex(QStringLiteral("/ptz/all?p=%.1f&t=%.1f&z=%.1f")));
    QSlider *invertedTilt = inverted.getCamera(1)->tiltSlider();
    // The slider is moved to the same end as above, yet the command carries -100.0: the sign
    // changes in what is sent, not on the slider.
    invertedTilt->setValue(invertedTilt->maximum());
    EXPECT_TRUE(requested(QStringLiteral("GET /ptz/all?p=0.0&t=-100.0&z=0.0 ")));
}

// A press on a slider's track takes the handle there and holds it, as a press on the handle
// does: a drag goes on from there, and one command goes out on release. The handle does not
// step along while the button stays down.
TEST_F(TCameraFrameTest, APressOnTheTrackMovesTheHandleThereAndSendsOnce)
{
    const struct
    {
        const char *slider;
        QString options;
        // A pointer to the view's getter, so the same steps run on a vertical and a horizontal
        // slider.
        QSlider *(TCameraView::*of)() const;
        QString command; // with the value the slider shows, in tenths
    } cases[] = {
        {"tilt", QStringLiteral(",tilt-path=") + hex(QStringLiteral("/ptz/tilt?v=%.1f")),
         &TCameraView::tiltSlider, QStringLiteral("GET /ptz/tilt?v=%1 ")},
        {"pan, combined",
         QStringLiteral(",pan-path=7a,ptz-method=PUT,ptz-path=") +
             hex(QStringLiteral("/ptz/all?p=%.1f&t=%.1f&z=%.1f")),
         &TCameraView::panSlider, QStringLiteral("PUT /ptz/all?p=%1&t=0.0&z=0.0 ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slider);
        // Hides the fixture's peer of the same name within the loop. mjpeg() and pathsRequested()
        // are members of the fixture and still use the peer.
        TCameraFrame camera(&page);
        camera.resize(400, 300);
        camera.setExtra(mjpeg(0) + c.options);
        // A child added to a page that is already visible stays hidden until it is shown itself,
        // and the slider must be visible to be pressed.
        camera.show();
        TCameraView *view = camera.getCamera(1);
        view->MouseClick(QPointF(10, 10)); // the controls show
        QSlider *slider = (view->*c.of)();
        ASSERT_TRUE(slider->isVisible());
        // Near the track's end, far from the handle in its middle.
        const QPoint farEnd = slider->orientation() == Qt::Vertical
                                  ? QPoint(slider->width() / 2, slider->height() / 10)
                                  : QPoint(slider->width() * 9 / 10, slider->height() / 2);
        // The frame is not connected, so no stream requests mix in, and everything recorded after
        // this point comes from the slider.
        const qsizetype before = pathsRequested().size();
        const int shown = slider->value();
        QTest::mousePress(slider, Qt::LeftButton, {}, farEnd);
        EXPECT_TRUE(slider->isSliderDown()) << "the handle follows the pointer from here";
        EXPECT_EQ(slider->value(), shown) << "nothing is sent while the button is down";
        // While the button is down, the handle's place is in sliderPosition(); value() follows on
        // release, and that change is what sends the command.
        const int pressedAt = slider->sliderPosition();
        // The press lies a tenth of the track from its end, so the handle lands short of the
        // maximum. For the tilt maximum of 1000 it must be above 700.
        EXPECT_GT(pressedAt, slider->maximum() * 7 / 10) << "the handle went to the press";
        // Held, then dragged back towards the middle.
        const QPoint nearer = (farEnd + slider->rect().center()) / 2;
        QTest::mouseMove(slider, nearer);
        const int draggedTo = slider->sliderPosition();
        EXPECT_LT(draggedTo, pressedAt - 100);
        EXPECT_GT(draggedTo, 0);
        EXPECT_EQ(slider->value(), shown);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, nearer);
        EXPECT_EQ(slider->value(), draggedTo);
        // The expected text is built from where the handle really stopped: 404 would be sent as
        // 40.4.
        const QString sent = c.command.arg(draggedTo / 10.0, 0, 'f', 1);
        ASSERT_TRUE(requested(sent)) << sent.toStdString();
        // The wait above has seen the command arrive; the list since the press must then hold that
        // one line and nothing else, such as a command for the press itself.
        EXPECT_EQ(pathsRequested().mid(before), QStringList{sent}) << "one command";
    }
}

} // namespace

// A camera that refuses its login warns once per camera and gateway connection: not at each
// retry, nor when its page is shown again; it is tried again after a growing pause.
TEST_F(TCameraFrameTest, AWrongPasswordWarnsOncePerConnection)
{
    QStringList shown;
    // Collects the texts of the warnings in place of showing a popup, so they can be counted.
    dialogHooks().messagePopup = [&](const QString &, const QString &text) { shown << text; };
    const QString path = QStringLiteral("/stream?auth=basic");
    const QString options = mjpeg(0, path) + QStringLiteral(",username=") + hex("viewer") +
                            QStringLiteral(",password=") + hex("wrong") +
                            QStringLiteral(",refresh=1");
    // Counts the requests whose line contains this path, query included, so each attempt to open
    // the stream adds to it.
    const auto logins = [&] { return pathsRequested().filter(path).size(); };
    // Showing the page again is played by freeing the frame and making a new one with the same
    // options. What has been warned about must therefore be remembered outside the frame.
    const auto showCamera = [&] {
        delete frame;
        frame = new TCameraFrame(&page);
        frame->resize(400, 300);
        frame->setExtra(options);
        frame->Connect();
    };
    showCamera();
    // Waits for three attempts, so that a warning at each retry would show up as more than one
    // text.
    ASSERT_TRUE(waitUntil([&] { return logins() >= 3; }));
    EXPECT_EQ(shown, QStringList{"Username or password of the camera are not valid."});
    const qsizetype before = logins();
    showCamera();
    // A new attempt has to arrive first; without it, the unchanged number of warnings would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return logins() > before; }));
    EXPECT_EQ(shown.size(), 1);
    SourceWarnings::reset(); // the gateway connection was made again
    // No new frame is made here: the one still retrying warns again at a later attempt, once the
    // record of earlier warnings is cleared.
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
}
