#include "core/CameraOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A frame of camera settings that records what the option text does to it.
struct RecordingFrame : CameraOptionTarget
{
    std::vector<CameraSettings> cameras = std::vector<CameraSettings>(1);
    int layout = 1; // 1 single, 2 sequence, 4 quad
    double sequenceSeconds = 0;
    int selectAllowedFor = 0; // cameras that existed when CSEL came

    int cameraCount() const override { return int(cameras.size()); }
    CameraSettings *cameraSettings(int n) override
    {
        return n >= 1 && n <= cameraCount() ? &cameras[size_t(n - 1)] : nullptr;
    }
    void setCameraCount(int n) override { cameras.resize(size_t(n)); }
    void setQuadLayout() override { layout = 4; }
    void setSequenceLayout(double seconds) override
    {
        layout = 2;
        sequenceSeconds = seconds;
    }
    void allowSelect() override { selectAllowedFor = cameraCount(); }
};

RecordingFrame apply(const char *options, CameraOptionStatus *status = nullptr)
{
    RecordingFrame frame;
    const CameraOptionStatus result = applyCameraOptions(QString::fromLatin1(options), frame);
    if (status)
        *status = result;
    return frame;
}

TEST(CameraOptionsTest, TextValuesAreHexadecimalUtf8)
{
    const RecordingFrame frame =
        apply("url=2f63616d,username=c3a46e6e,password=7365637265742070617373,image-path=2f73");
    const CameraSettings &c = frame.cameras.at(0);
    EXPECT_EQ(c.url, QStringLiteral("/cam"));
    EXPECT_EQ(c.username, QStringLiteral("änn"));
    EXPECT_EQ(c.password, QStringLiteral("secret pass"));
    EXPECT_EQ(c.imagePath, QStringLiteral("/s"));
    EXPECT_FALSE(c.isRTSP);
    EXPECT_TRUE(apply("rtspurlex=72").cameras.at(0).isRTSP);
}

TEST(CameraOptionsTest, SizeIsCutAtTheFirstLowerCaseX)
{
    struct Case
    {
        const char *options;
        double x, y;
    };
    const Case cases[] = {{"size=640x480", 640, 480}, {"size=640", 320, 240},
                          {"size=abcx480", 320, 480}, {"size=640X480", 320, 240},
                          {"size=1.5x2", 1.5, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        const CameraSettings s = apply(c.options).cameras.at(0);
        EXPECT_DOUBLE_EQ(s.sizeX, c.x);
        EXPECT_DOUBLE_EQ(s.sizeY, c.y);
    }
}

TEST(CameraOptionsTest, CameraNumbersReachOnlyViewsThatExist)
{
    RecordingFrame before = apply("CAM02url=41,QUAD=1");
    EXPECT_EQ(before.cameraCount(), 4);
    EXPECT_EQ(before.layout, 4);
    EXPECT_TRUE(before.cameras.at(1).url.isEmpty());

    RecordingFrame after = apply("QUAD=1,CAM02url=41,CAM00url=42,CAM05url=43");
    EXPECT_EQ(after.cameras.at(1).url, QStringLiteral("A"));
    EXPECT_EQ(after.cameras.at(0).url, QStringLiteral("B"));
}

TEST(CameraOptionsTest, FlagsTakeOnlyTheirOwnValues)
{
    struct Case
    {
        const char *options;
        bool tiltInv, neverOCS, tcp, warning;
    };
    const Case cases[] = {
        {"tilt-inv=1", true, false, true, true},
        {"tilt-inv=1,tilt-inv=0", true, false, true, true},
        {"OCS=0", false, true, true, true},
        {"OCS=1", false, false, true, true},
        {"forceUDP=1,size=1x1", false, false, false, true},
        {"forceUDP=1,forceUDP=0", false, false, true, true},
        {"noWarning=", false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        const CameraSettings s = apply(c.options).cameras.at(0);
        EXPECT_EQ(s.tiltInv, c.tiltInv);
        EXPECT_EQ(s.neverOCS, c.neverOCS);
        EXPECT_EQ(s.rtspTcp, c.tcp);
        EXPECT_EQ(s.warning, c.warning);
    }
}

TEST(CameraOptionsTest, NumbersFallBackToTheirDefaults)
{
    const CameraSettings s =
        apply("pan-min=x,pan-max=y,zoom-max=12.5,refresh=abc,demonr=q").cameras.at(0);
    EXPECT_DOUBLE_EQ(s.panMin, -100);
    EXPECT_DOUBLE_EQ(s.panMax, 100);
    EXPECT_DOUBLE_EQ(s.zoomMax, 12.5);
    EXPECT_DOUBLE_EQ(s.refreshSeconds, 3);
    EXPECT_EQ(s.demoNr, 0);
    EXPECT_EQ(apply("").cameras.at(0).demoNr, -1);
}

TEST(CameraOptionsTest, CountsAndTimesStayWithinLimits)
{
    EXPECT_EQ(apply("SCC=100000").cameraCount(), maxCameraViews);
    EXPECT_EQ(apply("SCC=0").cameraCount(), 1);
    EXPECT_EQ(apply("SCC=3").cameraCount(), 3);
    EXPECT_DOUBLE_EQ(apply("refresh=0").cameras.at(0).refreshSeconds, minCameraRefreshSeconds);
    EXPECT_DOUBLE_EQ(apply("refresh=1e9").cameras.at(0).refreshSeconds, maxCameraRefreshSeconds);
    EXPECT_DOUBLE_EQ(apply("SEQ=0").sequenceSeconds, minSequenceSeconds);
    EXPECT_DOUBLE_EQ(apply("SEQ=x").sequenceSeconds, 3);
    EXPECT_EQ(apply("SEQ=x").layout, 2);
    EXPECT_DOUBLE_EQ(apply("SEQ=inf").sequenceSeconds, 3);
}

TEST(CameraOptionsTest, ABadCameraNumberOrCountEndsTheParse)
{
    for (const char *options : {"url=41,CAM1Xurl=42,urlex=43", "url=41,SCC=two,urlex=43",
                                "url=41,CAM=1,urlex=43"}) {
        SCOPED_TRACE(options);
        CameraOptionStatus status;
        const RecordingFrame frame = apply(options, &status);
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(frame.cameras.at(0).url, QStringLiteral("A"));
        EXPECT_TRUE(frame.cameras.at(0).urlEx.isEmpty());
    }
    CameraOptionStatus status;
    apply("url=41,odd item,a=b=c", &status);
    EXPECT_TRUE(status.ok);
}

TEST(CameraOptionsTest, SelectReachesTheViewsThatExistThen)
{
    EXPECT_EQ(apply("CSEL=1,QUAD=1").selectAllowedFor, 1);
    EXPECT_EQ(apply("QUAD=1,CSEL=1").selectAllowedFor, 4);
    EXPECT_EQ(apply("CAM03CSEL=1,SCC=3").selectAllowedFor, 1);
}

} // namespace
