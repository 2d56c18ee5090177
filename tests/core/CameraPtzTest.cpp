#include "core/CameraPtz.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraPtzTest, TheFormatterTakesFloatConversionsOnly)
{
    struct Case
    {
        const char *format;
        QList<double> values;
        const char *result; // nullptr: refused
    };
    const Case cases[] = {
        {"/ptz?pan=%f", {12.5}, "/ptz?pan=12.50"},
        {"/ptz?p=%.1f&t=%.0f&z=%.3f", {1, -2.6, 3}, "/ptz?p=1.0&t=-3&z=3.000"},
        {"/p=%g", {10}, "/p=10"},
        {"/p=%g", {0.25}, "/p=0.25"},
        {"/p=%e", {1234.5}, "/p=1.23450000000000E+003"},
        {"/p=%.3e", {-0.5}, "/p=-5.00E-001"},
        {"/p=%n", {1234567.891}, "/p=1,234,567.89"},
        {"/p=%6.1f|%-6.1f|", {1.5, 2.5}, "/p=   1.5|2.5   |"},
        {"/p=%1:f,%0:f", {1, 2}, "/p=2.00,1.00"},
        {"100%% %f", {1}, "100% 1.00"},
        {"/p=%d", {1}, nullptr},
        {"/p=%s", {1}, nullptr},
        {"/p=%x", {1}, nullptr},
        {"/p=%f%f", {1}, nullptr},
        {"/p=%", {1}, nullptr},
        {"/p=%*f", {1, 2}, nullptr},
        {"/p=%3:f", {1, 2}, nullptr},
        {"/p=%999999999999.1f", {1}, "/p=" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const std::optional<QString> result = formatPtzText(QString::fromLatin1(c.format), c.values);
        if (!c.result) {
            EXPECT_FALSE(result.has_value());
        } else if (QByteArray(c.result) == "/p=") {
            // A huge width is held to a sane one.
            ASSERT_TRUE(result.has_value());
            EXPECT_LE(result->size(), 80);
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, QString::fromLatin1(c.result));
        }
    }
}

TEST(CameraPtzTest, CommandsAreSentOnlyWhenSound)
{
    const auto sound = [](const char *method, const char *path, const char *body) {
        return isSoundPtzRequest(
            {QString::fromLatin1(method), QString::fromLatin1(path), QString::fromLatin1(body)});
    };
    EXPECT_TRUE(sound("GET", "/ptz?x=1", ""));
    EXPECT_TRUE(sound("put", "/ptz", "a=1&b=2"));
    EXPECT_FALSE(sound("GET /x HTTP/1.1\r\nX:", "/ptz", ""));
    EXPECT_FALSE(sound("G-T", "/ptz", ""));
    EXPECT_FALSE(sound("", "/ptz", ""));
    EXPECT_FALSE(sound("GET", "/ptz HTTP/1.1\r\nHost: x", ""));
    EXPECT_FALSE(sound("GET", "/p z", ""));
    EXPECT_FALSE(sound("POST", "/ptz", "a\r\nb"));
}

TEST(CameraPtzTest, SliderCommandsFollowTheCameraPaths)
{
    CameraSettings axes;
    axes.panPath = QStringLiteral("/pan?v=%.1f");
    axes.tiltPath = QStringLiteral("/tilt?v=%.1f");
    axes.tiltInv = true; // per-axis commands carry the tilt as it is
    PtzPosition at{10, 20, 30};
    std::optional<PtzRequest> pan = ptzSliderCommand(axes, PtzAxis::Pan, at);
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->method, QStringLiteral("GET"));
    EXPECT_EQ(pan->path, QStringLiteral("/pan?v=10.0"));
    EXPECT_EQ(ptzSliderCommand(axes, PtzAxis::Tilt, at)->path, QStringLiteral("/tilt?v=20.0"));
    EXPECT_FALSE(ptzSliderCommand(axes, PtzAxis::Zoom, at));

    CameraSettings combined;
    combined.ptzPath = QStringLiteral("/ptz?p=%.0f&t=%.0f&z=%.0f");
    combined.ptzPayload = QStringLiteral("pan=%.1f;tilt=%.1f;zoom=%.1f");
    combined.ptzMethod = QStringLiteral("PUT");
    combined.tiltInv = true;
    combined.tiltMin = -50;
    combined.tiltMax = 50;
    std::optional<PtzRequest> all = ptzSliderCommand(combined, PtzAxis::Zoom, at);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->method, QStringLiteral("PUT"));
    EXPECT_EQ(all->path, QStringLiteral("/ptz?p=10&t=-20&z=30"));
    EXPECT_EQ(all->body, QStringLiteral("pan=10.0;tilt=-20.0;zoom=30.0"));

    combined.ptzMethod = QStringLiteral("GET\r\nX-Evil: 1");
    EXPECT_FALSE(ptzSliderCommand(combined, PtzAxis::Pan, at));
    combined.ptzMethod.clear();
    combined.ptzPath = QStringLiteral("/ptz?%s");
    EXPECT_FALSE(ptzSliderCommand(combined, PtzAxis::Pan, at));
}

TEST(CameraPtzTest, ClickToCenterScalesToThePicture)
{
    CameraSettings camera;
    camera.centerPath = QStringLiteral("/center?x=[x]&y=[y]&again=[x]");
    const QRectF control(0, 30, 320, 240);
    std::optional<PtzRequest> middle =
        ptzCenterCommand(camera, QPointF(160, 150), control, QSizeF(640, 480));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->path, QStringLiteral("/center?x=320&y=240&again=320"));
    EXPECT_FALSE(ptzCenterCommand(camera, QPointF(160, 10), control, QSizeF(640, 480)));
    EXPECT_FALSE(ptzCenterCommand(camera, QPointF(320, 100), control, QSizeF(640, 480)));
    camera.centerPath.clear();
    EXPECT_FALSE(ptzCenterCommand(camera, QPointF(160, 150), control, QSizeF(640, 480)));
}

TEST(CameraPtzTest, PositionRepliesInThreeDialects)
{
    struct Case
    {
        const char *name;
        const char *reply;
        bool tiltInv;
        std::optional<double> pan, tilt, zoom;
        bool done;
    };
    const Case cases[] = {
        {"key=value, not limited", "pan=10\ntilt=-5\nzoom=250\n", false, 10, -5, 250, true},
        {"key=value, keys in any case", "PAN=1\r\n", false, 1, std::nullopt, std::nullopt, true},
        {"status zoom 64", "status.Postion[0]=1\nstatus.Postion[2]=64", false, 1, std::nullopt,
         43, true},
        {"status zoom 16", "status.Postion[0]=1\nstatus.Postion[2]=16", false, 1, std::nullopt,
         -21.5, true},
        {"status zoom limited", "status.Postion[0]=1\nstatus.Postion[2]=200", false, 1,
         std::nullopt, 100, true},
        {"absolute", "status.AbsPosition[0]=1234\nstatus.Postion[0]=7\nstatus.AbsPosition[1]=-500",
         false, 12.34, -5, std::nullopt, true},
        {"xml", "<AbsoluteHigh>\n<azimuth>900</azimuth>\n<elevation>30</elevation>\n"
                "<absoluteZoom>20</absoluteZoom>\n</AbsoluteHigh>",
         false, 900, 30, 20, true},
        {"xml inverted tilt", "<AbsoluteHigh>\n<elevation>30</elevation>\n</AbsoluteHigh>", true,
         std::nullopt, -30, std::nullopt, true},
        {"xml on one line", "<AbsoluteHigh><azimuth>900</azimuth></AbsoluteHigh>", false,
         std::nullopt, std::nullopt, std::nullopt, true},
        {"unknown", "hello\nworld", false, std::nullopt, std::nullopt, std::nullopt, false},
        {"not a number", "tilt=abc", false, std::nullopt, 0, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CameraSettings camera;
        camera.tiltInv = c.tiltInv;
        const PtzReply reply = parsePtzReply(QString::fromLatin1(c.reply), camera);
        EXPECT_EQ(reply.pan, c.pan);
        EXPECT_EQ(reply.tilt, c.tilt);
        EXPECT_EQ(reply.zoom, c.zoom);
        EXPECT_EQ(reply.done, c.done);
    }
}

} // namespace
