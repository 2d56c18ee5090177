// Scenes of the camera rows: demo 1's cameras with their movies, and a camera row showing live
// pictures of the camera test peers on 127.0.0.1 (an MJPEG stream, the RTSP server, single
// pictures and a demo movie) in the single, quad and sequence layouts and full screen.

#include "ShotContext.h"

#include "cells/TorvixCameraCell.h"
#include "core/OrvixBase.h"
#include "views/TCameraFrame.h"
#include "views/TCameraView.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A test peer from tools/ on 127.0.0.1; it goes with this object.
class Peer
{
public:
    Peer(const QString &script, const QStringList &arguments)
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(ORVIX_SOURCE_DIR "/tools/") + script} +
                            arguments);
        while (m_process.waitForReadyRead(20000)) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT ")) {
                    m_port = line.mid(5).toInt();
                    return;
                }
            }
        }
        throw ShotFailure{script + QStringLiteral(" did not start")};
    }
    ~Peer()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// Pictures of a garage door camera for the MJPEG peer: a little movement from one to the next.
void writeStreamPictures(const QString &folder)
{
    for (int i = 0; i < 3; ++i) {
        QImage picture(640, 480, QImage::Format_RGB32);
        QPainter p(&picture);
        QLinearGradient sky(0, 0, 0, 480);
        sky.setColorAt(0, QColor(70, 90, 120));
        sky.setColorAt(1, QColor(40, 44, 50));
        p.fillRect(picture.rect(), sky);
        p.fillRect(QRect(120, 140, 400, 280), QColor(170, 170, 164));
        for (int y = 160; y < 420; y += 40)
            p.fillRect(QRect(130, y, 380, 4), QColor(140, 140, 134));
        p.fillRect(QRect(0, 420, 640, 60), QColor(90, 90, 92));
        p.setBrush(QColor(230, 190, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(560, 100 + i * 6), 14, 14);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(22);
        p.setFont(font);
        p.drawText(QPoint(16, 34), QStringLiteral("Garage  07:45:0%1").arg(i));
        p.end();
        picture.save(folder + QStringLiteral("/frame%1.jpg").arg(i), "JPG", 85);
        if (i == 0)
            picture.save(folder + QStringLiteral("/snap.jpg"), "JPG", 85);
    }
}

QString hex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

bool allShowPictures(TCameraFrame &frame, int count)
{
    for (int n = 1; n <= count; ++n) {
        if (!frame.getCamera(n) || frame.getCamera(n)->picture().isNull())
            return false;
    }
    return true;
}

} // namespace

ORVIX_SHOT_SCENE("cameras", "demo 1's security page with its two demo cameras")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Security"));
    auto &door = ctx.rowOf<TorvixCameraCell>(QStringLiteral("Front door"));
    ctx.waitFor([&] { return allShowPictures(*door.frame(), 1); }, QStringLiteral("the movie"));
    ctx.settle(1500);
    ctx.save(QStringLiteral("cameras-demo"));
    if (ctx.design() == ShotDesign::One) {
        // Scheme 5 draws square corners; the pictures still fill their frames.
        ctx.applyScheme(5);
        ctx.openPage(QStringLiteral("Security"));
        auto &square = ctx.rowOf<TorvixCameraCell>(QStringLiteral("Front door"));
        ctx.waitFor([&] { return allShowPictures(*square.frame(), 1); },
                    QStringLiteral("the movie"));
        ctx.settle(1500);
        ctx.save(QStringLiteral("cameras-demo-scheme5"));
    }
}

ORVIX_SHOT_SCENE("cameras-live", "a camera row with live pictures of the camera test peers: "
                                 "quad, sequence (RTSP), single (MJPEG) and full screen")
{
    QTemporaryDir pictures;
    writeStreamPictures(pictures.path());
    Peer mjpeg(QStringLiteral("camera_peer.py"), {QStringLiteral("--pictures"), pictures.path()});
    Peer rtsp(QStringLiteral("rtsp_peer.py"), {});
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(mjpeg.port());
    const QString rtspUrl = QStringLiteral("rtsp://127.0.0.1:%1/cam").arg(rtsp.port());
    // Settings stay with a frame's views from one option text to the next: the live scenes go
    // from the quad (cameras 1 to 4) to the sequence of cameras 1 and 2 and camera 1 alone.
    const QString stream = QStringLiteral("url=") + hex(base) + QStringLiteral(",image-path=") +
                           hex(QStringLiteral("/stream?interval=100"));

    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Security"));
    auto &row = ctx.rowOf<TorvixCameraCell>(QStringLiteral("Front door"));
    TCameraFrame &frame = *row.frame();

    // Pan, tilt and zoom: the sliders start where the peer's camera says it stands (tilt 30
    // of -100 to 100: the tilt thumb above the middle).
    frame.setExtra(QStringLiteral("size=640x480,") + stream + QStringLiteral(",pan-path=") +
                   hex(QStringLiteral("/ptz/pan?v=%.1f")) + QStringLiteral(",tilt-path=") +
                   hex(QStringLiteral("/ptz/tilt?v=%.1f")) + QStringLiteral(",zoom-path=") +
                   hex(QStringLiteral("/ptz/zoom?v=%.1f")) + QStringLiteral(",info-path=") +
                   hex(QStringLiteral("/ptz/status?dialect=status")));
    frame.Connect();
    // The row's camera connected before, as a demo camera: a command's answer, which tells no
    // position, starts the status poll.
    frame.getCamera(1)->zoomSlider()->setValue(430);
    ctx.waitFor([&] { return frame.getCamera(1)->ptzDone(); }, QStringLiteral("the position"));
    ctx.waitFor([&] { return allShowPictures(frame, 1); }, QStringLiteral("a picture"));
    frame.getCamera(1)->MouseClick(QPointF(20, 20));
    ctx.settle(300);
    ctx.save(QStringLiteral("camera-ptz"));
    // A press held on the tilt track near its top, away from the handle: the handle goes
    // there at once and stays while the button is down (one command on release).
    QSlider &tilt = *frame.getCamera(1)->tiltSlider();
    const QPoint nearTop(tilt.width() / 2, tilt.height() / 8);
    QTest::mousePress(&tilt, Qt::LeftButton, Qt::NoModifier, nearTop);
    ctx.settle(1500);
    ctx.save(QStringLiteral("camera-ptz-track"));
    QTest::mouseRelease(&tilt, Qt::LeftButton, Qt::NoModifier, nearTop);

    const QString quad =
        QStringLiteral("QUAD=1,demonr=-1,size=640x480,") + stream +
        QStringLiteral(",CAM02size=640x480,CAM02rtspurl=") + hex(rtspUrl) +
        QStringLiteral(",CAM03size=640x480,CAM03url=") + hex(base) +
        QStringLiteral(",CAM03image-path=") + hex(QStringLiteral("/snap.jpg")) +
        QStringLiteral(",CAM04size=640x360,CAM04demonr=2,CSEL=1");
    frame.setExtra(quad);
    frame.Connect();
    ctx.waitFor([&] { return allShowPictures(frame, 4); }, QStringLiteral("four pictures"), 20000);
    ctx.settle(600);
    ctx.save(QStringLiteral("camera-quad"));
    // ORVIX_SHOT_CAMERA_HOLD_MS keeps the quad running, to measure the program's load.
    if (const int hold = qEnvironmentVariableIntValue("ORVIX_SHOT_CAMERA_HOLD_MS"); hold > 0)
        ctx.settle(hold);
    frame.getCamera(2)->MouseClick(QPointF(20, 20));
    ctx.settle(300);
    ctx.save(QStringLiteral("camera-quad-controls"));

    frame.setExtra(QStringLiteral("SCC=2,SEQ=3"));
    frame.Connect();
    frame.seqTimer();
    ctx.settle(1000);
    ctx.save(QStringLiteral("camera-sequence"));

    frame.setExtra(QString());
    frame.Connect();
    ctx.settle(600);
    ctx.save(QStringLiteral("camera-single"));

    frame.setExtra(quad);
    frame.Connect();
    frame.MouseDblClick();
    QWidget *host = baseState().fullScreenHost;
    if (!host || !frame.isFullScreen())
        throw ShotFailure{QStringLiteral("no full screen")};
    ctx.waitFor([&] { return allShowPictures(frame, 4); }, QStringLiteral("full screen pictures"),
                20000);
    ctx.settle(1500);
    ctx.saveWidget(*host, QStringLiteral("camera-fullscreen"));
    frame.endFullScreen();
    frame.Disconnect();
    ctx.settle(300);
}
