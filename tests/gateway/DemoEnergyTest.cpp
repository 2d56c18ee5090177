/*
 * Drives a DemoEnergy object the way the program would, sending group commands and then reading
 * the resulting state back through status(). Each answer is base64 text around a JSON object,
 * which decoded() unpacks. State lives in the DemoEnergy object, so the charger steps build on one
 * another, while the energy flows depend on the time passed in.
 */
#include "gateway/DemoEnergy.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// An unknown key gives an empty object, whose fields then read as 0 or false; a test that must
// tell the two apart checks status() itself.
QJsonObject decoded(const std::optional<QString> &value)
{
    if (!value)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(value->toLatin1())).object();
}

TEST(DemoEnergyTest, ChargersFollowTheirActions)
{
    DemoEnergy energy;
    const QString two = QStringLiteral("cid1125899906842923");
    EXPECT_EQ(decoded(energy.status(two, 0)).value("status").toInt(), 0) << "waits for a car";
    struct Step
    {
        const char *group;
        int status;
        bool fast;
    };
    // The order matters, because the steps share one charger: ocpp-2-4 turns fast on and ocpp-2-3
    // has to turn it off again while the status stays 2.
    const Step steps[] = {{"ocpp-2-1", 2, false}, {"ocpp-2-4", 2, true}, {"ocpp-2-3", 2, false},
                          {"ocpp-2-2", 5, false}, {"ocpp-2-5", 0, false}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.group);
        EXPECT_TRUE(energy.command(QLatin1String(step.group), QStringLiteral("1")));
        const QJsonObject doc = decoded(energy.status(two, 0));
        EXPECT_EQ(doc.value("status").toInt(), step.status);
        EXPECT_EQ(doc.value("fast").toBool(), step.fast);
    }
    // Refused are the value 0 for a group that takes 1, a number past the five known actions, and
    // a group of another form.
    EXPECT_FALSE(energy.command(QStringLiteral("ocpp-2-1"), QStringLiteral("0")));
    EXPECT_FALSE(energy.command(QStringLiteral("ocpp-2-6"), QStringLiteral("1")));
    EXPECT_FALSE(energy.command(QStringLiteral("1/2/3"), QStringLiteral("1")));
    EXPECT_EQ(decoded(energy.status(QStringLiteral("cid1125899906842823"), 0))
                  .value("status")
                  .toInt(),
              2)
        << "charger 1 charges";
    // This key is just one above charger 1's, so a near miss must not be answered.
    EXPECT_FALSE(energy.status(QStringLiteral("cid1125899906842824"), 0));
}

TEST(DemoEnergyTest, TheFlowsFollowTheSun)
{
    DemoEnergy energy;
    const QString key = QStringLiteral("cid844424930131972");
    // The second argument is the time of day in seconds: 7200 is two in the morning and 46800 is
    // one in the afternoon.
    const QJsonObject night = decoded(energy.status(key, 2 * 3600));
    const QJsonObject noon = decoded(energy.status(key, 13 * 3600));
    EXPECT_DOUBLE_EQ(night.value("B").toDouble(), 0);
    EXPECT_GT(noon.value("B").toDouble(), 4);
    EXPECT_LT(noon.value("C").toDouble(), 0) << "the battery takes the surplus";
    for (const QJsonObject &doc : {night, noon}) {
        // What the house uses comes from the grid, the production and the battery.
        EXPECT_NEAR(doc.value("A").toDouble() + doc.value("B").toDouble() +
                        doc.value("C").toDouble(),
                    doc.value("F").toDouble(), 0.03);
    }
}

} // namespace
