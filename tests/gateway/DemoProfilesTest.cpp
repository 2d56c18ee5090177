/*
 * Checks the built-in demo profiles in each demo language against the simulated gateway and
 * against the real profile parser. One test reads the raw XML and compares every component's
 * addresses with the sets collected in Simulated, so a profile cannot point at something that
 * never answers. Another loads the same XML into a RecordingKanzo and walks the resulting pages,
 * rows and links. The lookup by demo number and language is tested on its own.
 */
#include "gateway/DemoProfiles.h"
#include "gateway/DemoData.h"
#include "pages/TorvixPageComponent.h"
#include "support/DemoLanguages.h"
#include "support/RecordingKanzo.h"

#include <QDomDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QStringList &languages = orvixtest::demoLanguages();

// What the simulated gateway answers: its status ids and the groups it reacts to.
struct Simulated
{
    // Both sets are filled from DemoData's own tables, so an id or group added there is accepted
    // here without a change to this test.
    Simulated()
    {
        for (const DemoData::Status &status : DemoData::statuses())
            ids.insert(QString::number(status.id));
        // The range includes both ends, which adds the five ids 89 to 93. Without them a button
        // that names its own id would fail the address check.
        for (int unset = 89; unset <= 93; ++unset) // the buttons' own ids stay unset
            ids.insert(QString::number(unset));
        for (const DemoData::GroupWrite &write : DemoData::groupMap())
            groups.insert(QLatin1String(write.group));
        for (const DemoData::CentralFunction &function : DemoData::centralFunctions())
            groups.insert(QLatin1String(function.group));
        // These groups are not taken from the two tables above, so they are added by hand.
        groups << QStringLiteral("3/1/0") << QLatin1String(DemoData::hvacModeGroup)
               << QLatin1String(DemoData::setpointGroup);
    }
    QSet<QString> ids;
    QSet<QString> groups;
};

// A missing child gives an empty string, which the address check takes as no address at all.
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
    // Numbers past the last demo and languages without a profile give no value instead of falling
    // back to another profile.
    EXPECT_FALSE(builtinDemoProfile(4, QStringLiteral("en")));
    EXPECT_FALSE(builtinDemoProfile(1, QStringLiteral("pt")));
}

TEST(DemoProfilesTest, ProfilesAddressOnlyWhatTheSimulatedGatewayAnswers)
{
    const Simulated simulated;
    // Components of these types carry keys of their own in statusgroup, so that field is not
    // looked up among the status ids. Their sendgroup is still checked.
    const QSet<QString> ownKeys = {QStringLiteral("semelement"), QStringLiteral("ocppcharger")};
    for (int demo = 1; demo <= 3; ++demo) {
        for (const QString &language : languages) {
            const auto xml = builtinDemoProfile(demo, language);
            // The value is dereferenced just below, so the test has to stop here when there is
            // none.
            ASSERT_TRUE(xml);
            QDomDocument document;
            ASSERT_TRUE(document.setContent(*xml)) << demo << language.toStdString();
            ASSERT_EQ(document.documentElement().tagName(), QStringLiteral("components"));
            const QDomNodeList components = document.elementsByTagName(QStringLiteral("component"));
            // Guards the loop below, which would pass without checking anything if the document
            // held no components.
            ASSERT_GT(components.size(), 50);
            for (int n = 0; n < components.size(); ++n) {
                const QDomElement component = components.at(n).toElement();
                const QString type = child(component, "type");
                const QString status = child(component, "statusgroup");
                const QString send = child(component, "sendgroup");
                // Names the demo, language, type and description in a failure, since thousands of
                // components may run through the same two checks.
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

TEST(DemoProfilesTest, EveryProfileParsesIntoPagesWithTheirRowsAndLinks)
{
    struct Expected
    {
        int demo;
        qsizetype pages;
        int floorPlans;
    };
    // The counts are the same for every language, so a translation that loses or adds a page
    // fails.
    const Expected demos[] = {{1, 16, 4}, {2, 10, 1}, {3, 9, 1}};
    for (const Expected &e : demos) {
        for (const QString &language : languages) {
            const std::string where =
                QStringLiteral("demo %1 %2").arg(e.demo).arg(language).toStdString();
            // A new object for each profile keeps pages and sent commands of the previous one out
            // of the counts.
            RecordingKanzo kanzo;
            kanzo.demo = e.demo;
            ASSERT_TRUE(kanzo.parseProfileXML(*builtinDemoProfile(e.demo, language))) << where;
            // The tree alternates between sections and components: section 0 of the base page
            // holds the pages, and section 0 of each page holds its rows.
            const TorvixPageComponent *pages = kanzo.basePage->getSection(0);
            ASSERT_NE(pages, nullptr) << where;
            ASSERT_EQ(pages->childeren.size(), e.pages) << where;
            int floorPlans = 0;
            for (const TorvixPageComponent *page : pages->childeren) {
                EXPECT_FALSE(page->Name.isEmpty()) << where;
                // A page counts as a floor plan when iex is 1; the sum is compared after the last
                // page.
                floorPlans += page->iex == 1 ? 1 : 0;
                const TorvixPageComponent *rows = page->getSection(0);
                ASSERT_NE(rows, nullptr) << where;
                EXPECT_GT(rows->getNumberOfCells(), 2) << where << page->Name.toStdString();
                // A link to a page that exists takes that page's name.
                for (const TorvixPageComponent *row : rows->childeren) {
                    // The row's name is filled in from the target page, so an empty name reveals a
                    // link whose value matches no page.
                    if (row->cType == QLatin1String("subpage")) {
                        EXPECT_FALSE(row->Name.isEmpty())
                            << where << " link " << row->value.toStdString();
                    }
                }
            }
            EXPECT_EQ(floorPlans, e.floorPlans) << where;
            // The start page comes first and ends with the button that stops the demo.
            const TorvixPageComponent *start = pages->childeren.front()->getSection(0);
            EXPECT_EQ(start->childeren.back()->extra, QStringLiteral("stopdemo=1")) << where;
            EXPECT_TRUE(kanzo.sent.isEmpty()) << where; // a demo sends nothing
        }
    }
}

} // namespace
