#include "core/CameraStreamPolicy.h"

#include "core/MjpegStream.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraStreamPolicyTest, TheAddressFollowsTheRouteAndTheRelay)
{
    struct Case
    {
        const char *name;
        const char *url, *urlEx;
        bool local, accountRelay, refused, never;
        const char *chosen;
        bool relay;
    };
    const Case cases[] = {
        {"outside without relay", "http://cam", "http://ext", false, false, false, false,
         "http://ext", false},
        {"outside with relay", "http://cam", "http://ext", false, true, false, false, "http://cam",
         true},
        {"relay refused before", "http://cam", "http://ext", false, true, true, false,
         "http://ext", false},
        {"camera never uses the relay", "http://cam", "http://ext", false, true, false, true,
         "http://ext", false},
        {"local route", "http://cam", "http://ext", true, true, false, false, "http://cam", false},
        {"only external, local route", "", "http://ext", true, false, false, false, "http://ext",
         false},
        {"only local, outside", "http://cam", "", false, true, false, false, "http://cam", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CameraSettings camera;
        camera.url = QString::fromLatin1(c.url);
        camera.urlEx = QString::fromLatin1(c.urlEx);
        camera.neverOCS = c.never;
        const CameraAddress address = chooseCameraUrl(camera, c.local, c.accountRelay, c.refused);
        EXPECT_EQ(address.url, QString::fromLatin1(c.chosen));
        EXPECT_EQ(address.useOCS, c.relay);
    }
}

TEST(CameraStreamPolicyTest, RtspTakesTheLocalAddressOnTheLocalRoute)
{
    CameraSettings camera;
    camera.rtspUrl = QStringLiteral("rtsp://in");
    camera.rtspUrlEx = QStringLiteral("rtsp://out");
    EXPECT_EQ(chooseRtspUrl(camera, true), QStringLiteral("rtsp://in"));
    EXPECT_EQ(chooseRtspUrl(camera, false), QStringLiteral("rtsp://out"));
    camera.rtspUrl.clear();
    EXPECT_EQ(chooseRtspUrl(camera, true), QStringLiteral("rtsp://out"));
}

TEST(CameraStreamPolicyTest, CredentialsGoIntoTheRtspAddressButNeverIntoTheLog)
{
    EXPECT_EQ(rtspUrlWithCredentials(QStringLiteral("rtsp://127.0.0.1:554/cam"),
                                     QStringLiteral("viewer"), QStringLiteral("s3cret pass@")),
              QStringLiteral("rtsp://viewer:s3cret%20pass%40@127.0.0.1:554/cam"));
    EXPECT_EQ(rtspUrlWithCredentials(QStringLiteral("rtsp://own:pw@host/cam"),
                                     QStringLiteral("viewer"), QStringLiteral("x")),
              QStringLiteral("rtsp://own:pw@host/cam"));
    EXPECT_EQ(rtspUrlWithCredentials(QStringLiteral("rtsp://host/cam"), QString(), QString()),
              QStringLiteral("rtsp://host/cam"));

    EXPECT_EQ(addressForLog(QStringLiteral("rtsp://viewer:s3cret@127.0.0.1:554/cam?a=b@c")),
              QStringLiteral("rtsp://***@127.0.0.1:554/cam?a=b@c"));
    EXPECT_EQ(addressForLog(QStringLiteral("http://127.0.0.1/x@y")),
              QStringLiteral("http://127.0.0.1/x@y"));
}

TEST(CameraStreamPolicyTest, DemoMoviesByNumber)
{
    EXPECT_EQ(demoMovieFile(0), QStringLiteral(":/Movies/cam1.mov"));
    EXPECT_EQ(demoMovieFile(1), QStringLiteral(":/Movies/cam1.mov"));
    EXPECT_EQ(demoMovieFile(2), QStringLiteral(":/Movies/cam2.mov"));
    EXPECT_EQ(demoMovieFile(3), QStringLiteral(":/Movies/cam3.mov"));
    EXPECT_EQ(demoMovieFile(7), QStringLiteral(":/Movies/cam1.mov"));
}

TEST(CameraStreamPolicyTest, FailuresAndWhatTheyLeadTo)
{
    const CameraFailureAction credentials = cameraFailureAction(MjpegFailure::Credentials, true);
    EXPECT_EQ(credentials.logLine, QStringLiteral("Camera stream: Authentication failed"));
    EXPECT_EQ(credentials.warning, QStringLiteral("Username or password of the camera are not valid."));
    EXPECT_FALSE(credentials.tryExternal);

    EXPECT_TRUE(cameraFailureAction(MjpegFailure::RelayHashRefusal, true).tryExternal);
    const CameraFailureAction unsafe = cameraFailureAction(MjpegFailure::RelayHashRefusal, false);
    EXPECT_FALSE(unsafe.tryExternal);
    EXPECT_FALSE(unsafe.warning.isEmpty());
    EXPECT_FALSE(unsafe.logLine.isEmpty());

    EXPECT_EQ(cameraFailureAction(MjpegFailure::Relay, true).logLine,
              QStringLiteral("Camera stream: OCS connect failed"));
    EXPECT_EQ(cameraFailureAction(MjpegFailure::RelayHash, true).warning,
              QStringLiteral("connectOCSStreamInitError"));
    const CameraFailureAction quiet = cameraFailureAction(MjpegFailure::ConnectionGone, true);
    EXPECT_TRUE(quiet.logLine.isEmpty() && quiet.warning.isEmpty() && !quiet.tryExternal);
}

} // namespace
