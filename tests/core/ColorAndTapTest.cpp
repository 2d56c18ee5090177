#include "core/ColorRoutines.h"
#include "core/TapDebounce.h"
#include "core/XmlWalk.h"

#include <QStringList>
#include <QDomDocument>
#include <gtest/gtest.h>
#include <QStringList>

namespace {

TEST(ColorRoutinesTest, LightColorThresholds)
{
    EXPECT_FALSE(IsLightColor(0xFF808080)); // sum 384
    EXPECT_TRUE(IsLightColor(0xFF818080));  // sum 385
    EXPECT_TRUE(IsLightColor(0x009A0000));  // one channel at 154, alpha ignored
    EXPECT_FALSE(IsLightColor(0xFF990000));
}

TEST(ColorRoutinesTest, TextColoursStayReadableOnTheirBackground)
{
    struct Case
    {
        ArgbColor preferred, background, shown;
    };
    const Case cases[] = {
        {0xFF000000, 0xFF0A0A0A, 0xFFFFFFFF}, // black title on the black classic bar
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}, // white caption on a white group bar
        {0xFFEEEEDD, 0xFF0A0A0A, 0xFFEEEEDD}, // light on dark stays
        {0xFF4A4A4A, 0xFFEFEFF4, 0xFF4A4A4A}, // dark grey on light grey stays
        {0xFF777777, 0xFF808080, 0xFF000000}, // grey on grey: black stands out more
        {0xFF777777, 0xFF505050, 0xFFFFFFFF}, // on darker grey: white
        {0x00FFFFFF, 0xFF000000, 0xFFFFFFFF}, // no colour set
        {0x80FFFFFF, 0xFF000000, 0x80FFFFFF}, // a half-transparent colour is still a colour
        {0xFF728CA7, 0xFF000000, 0xFF728CA7}, // blue-grey on black reads
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadableTextColor(c.preferred, c.background), c.shown)
            << std::hex << c.preferred << " on " << c.background;
    EXPECT_NEAR(ContrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0xFF123456, 0xFF123456), 1.0, 1e-9);
}

TEST(ColorRoutinesTest, ColourTemperatureEnds)
{
    EXPECT_EQ(ColorTempToColor(2100), 0xFFFED677u);
    EXPECT_EQ(ColorTempToColor(6500), 0xFFB8E9FDu);
    EXPECT_EQ(KelvinToColor(3000, 3000, 3000) >> 24, 0xFFu); // no division by zero
}

TEST(TapDebounceTest, TapsCloserThan400msAreTooSoon)
{
    MarkTapTime(10000);
    EXPECT_TRUE(IsTapTooSoon(10300));
    EXPECT_FALSE(IsTapTooSoon(10400));
}

TEST(XmlWalkTest, VisitsDepthFirstWithEnterAndLeave)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<a><b><c/></b><d/></a>")));
    QStringList trace;
    WalkXmlNodes(
        doc.firstChild(), [&](const QDomNode &n) { trace << "+" + n.nodeName(); },
        [&](const QDomNode &n) { trace << "-" + n.nodeName(); });
    EXPECT_EQ(trace.join(' '), "+a +b +c -c -b +d -d -a");
    WalkXmlNodes(doc.firstChild(), nullptr, nullptr); // empty procedures are allowed
}

} // namespace
