/*
 * Sends commands to simulated thermostats and reads the change from the status text, which is
 * base64. A key is rtc with one to six digits, and the same name opens each command, followed by
 * three comma-separated fields.
 */
#include "gateway/DemoThermostats.h"

#include <gtest/gtest.h>

namespace {

// A refused key becomes an empty string, in which no expected setting can be found.
QString decoded(const std::optional<QString> &status)
{
    return status ? QString::fromUtf8(QByteArray::fromBase64(status->toLatin1())) : QString();
}

TEST(DemoThermostatsTest, CommandsChangeTheStatusReadUnderTheThermostatsKey)
{
    DemoThermostats demo;
    for (const char *other : {"rtc", "12", "rtc1234567", "rtc12a", "xrtc1", "RTC1"})
        EXPECT_EQ(demo.status(QLatin1String(other)), std::nullopt) << other;
    EXPECT_TRUE(demo.status(QStringLiteral("rtc123456")));
    EXPECT_TRUE(decoded(demo.status(QStringLiteral("rtc1"))).contains("setPoint=21.0"));
    struct Step
    {
        const char *group;
        bool taken;
        const char *shows;
    };
    // The steps share one thermostat: field 4 moves the set point by half a degree, from 21.0 to
    // 21.5 and back, and the two refused commands at the end must leave it at 21.0.
    const Step steps[] = {
        {"rtc1,4,1,0.0", true, "setPoint=21.5"},
        {"rtc1,4,-1,0.0", true, "setPoint=21.0"},
        {"rtc1,11,0,0.0", true, "iconState=6"},
        {"rtc1,3,0,0.0", true, "iconState=0"},
        {"rtc1,99,3,0.0", true, "HVACcontrolMode=3"},
        {"rtc1,7,1,0.0", true, "setFanSpeed=0"},
        {"rtc1,6,-1,0.0", true, "heatCoolState=-1"},
        {"1/2/3", false, "setPoint=21.0"},
        {"rtc1,4,1", false, "setPoint=21.0"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.group);
        EXPECT_EQ(demo.command(QString::fromLatin1(s.group)), s.taken);
        EXPECT_TRUE(decoded(demo.status(QStringLiteral("rtc1"))).contains(QLatin1String(s.shows)))
            << decoded(demo.status(QStringLiteral("rtc1"))).toStdString();
    }
    // Thermostat 2 received no command, so its state must not follow thermostat 1.
    EXPECT_TRUE(decoded(demo.status(QStringLiteral("rtc2"))).contains("iconState=0"))
        << "each thermostat on its own";
}

} // namespace
