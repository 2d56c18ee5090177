#include "gateway/DemoProfiles.h"
#include "gateway/DemoData.h"

#include <QDomDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QStringList languages = {QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("de"),
                               QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("ru"),
                               QStringLiteral("sv"), QStringLiteral("es")};

// What the simulated gateway answers: its status ids and the groups it reacts to.
struct Simulated
{
    Simulated()
    {
        for (const DemoData::Status &status : DemoData::statuses())
            ids.insert(QString::number(status.id));
        for (int unset = 89; unset <= 93; ++unset) // the buttons' own ids stay unset
            ids.insert(QString::number(unset));
        for (const DemoData::GroupWrite &write : DemoData::groupMap())
            groups.insert(QLatin1String(write.group));
        for (const DemoData::CentralFunction &function : DemoData::centralFunctions())
            groups.insert(QLatin1String(function.group));
        groups << QStringLiteral("3/1/0") << QLatin1String(DemoData::hvacModeGroup)
               << QLatin1String(DemoData::setpointGroup);
    }
    QSet<QString> ids;
    QSet<QString> groups;
};

QString child(const QDomElement &element, const char *name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

TEST(DemoProfilesTest, EveryDemoInEveryLanguageIsFoundInAnyLetterCase)
{
    for (int demo = 1; demo <= 3; ++demo) {
        for (const QString &language : languages) {
            EXPECT_TRUE(builtinDemoProfile(demo, language)) << demo << language.toStdString();
            EXPECT_TRUE(builtinDemoProfile(demo, language.toUpper()));
        }
    }
    EXPECT_FALSE(builtinDemoProfile(4, QStringLiteral("en")));
    EXPECT_FALSE(builtinDemoProfile(1, QStringLiteral("pt")));
}

TEST(DemoProfilesTest, ProfilesAddressOnlyWhatTheSimulatedGatewayAnswers)
{
    const Simulated simulated;
    const QSet<QString> ownKeys = {QStringLiteral("semelement"), QStringLiteral("ocppcharger")};
    for (int demo = 1; demo <= 3; ++demo) {
        for (const QString &language : languages) {
            const auto xml = builtinDemoProfile(demo, language);
            ASSERT_TRUE(xml);
            QDomDocument document;
            ASSERT_TRUE(document.setContent(*xml)) << demo << language.toStdString();
            ASSERT_EQ(document.documentElement().tagName(), QStringLiteral("components"));
            const QDomNodeList components = document.elementsByTagName(QStringLiteral("component"));
            ASSERT_GT(components.size(), 50);
            for (int n = 0; n < components.size(); ++n) {
                const QDomElement component = components.at(n).toElement();
                const QString type = child(component, "type");
                const QString status = child(component, "statusgroup");
                const QString send = child(component, "sendgroup");
                const QString where = QStringLiteral("demo %1 %2 %3 %4")
                                          .arg(demo)
                                          .arg(language, type, child(component, "desc"));
                if (!status.isEmpty() && !ownKeys.contains(type)) {
                    EXPECT_TRUE(simulated.ids.contains(status)) << where.toStdString();
                }
                if (!send.isEmpty()) {
                    EXPECT_TRUE(simulated.groups.contains(send)) << where.toStdString();
                }
            }
        }
    }
}

} // namespace
