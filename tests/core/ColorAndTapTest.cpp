/*
 * Checks small helpers against fixed values: the light-colour test, the colour temperature scale,
 * the tap debounce and the XML walk. The debounce test relies on the time that MarkTapTime()
 * leaves behind for the IsTapTooSoon() calls after it.
 */
#include "core/ColorRoutines.h"
#include "core/TapDebounce.h"
#include "core/XmlWalk.h"

#include <QDomDocument>
#include <gtest/gtest.h>
#include <QStringList>

namespace {

TEST(ColorRoutinesTest, LightColorThresholds)
{
    EXPECT_FALSE(IsLightColor(0xFF808080)); // sum 384
    EXPECT_TRUE(IsLightColor(0xFF818080));  // sum 385
    EXPECT_TRUE(IsLightColor(0x009A0000));  // one channel at 154, alpha ignored
    // 0x99 is 153, one below the channel value that passes above.
    EXPECT_FALSE(IsLightColor(0xFF990000));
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
    // 300 ms after the mark is too soon; exactly 400 ms no longer is.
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
