/*
 * Checks the built-in demo profiles without a main window, each test going one stage further than
 * the one before. First comes the lookup by demo number and language, then the raw XML, whose
 * status ids and send groups are held against the tables of the simulated gateway. After that the
 * parsed page tree is compared with fixed counts, and last the frames are laid out at normal
 * window size and the page rows followed from the frames in view. The helpers serve the last two
 * stages: they turn page numbers into pages and collect what can be opened. A profile change that
 * adds or removes pages or frames needs the expected tables here changed as well.
 */
#include "gateway/DemoProfiles.h"
#include "gateway/DemoData.h"
#include "gateway/ProfileFrameTree.h"
#include "gateway/ProfileParser.h"
#include "model/FrameRecord.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "shell/WindowGeometry.h"
#include "support/DemoLanguages.h"
#include "support/gateway/RecordingKanzo.h"

#include <QDomDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Set up during static initialisation, not inside a test, so demoLanguages() has to work before
// the first test starts.
const QStringList &languages = orvixtest::demoLanguages();

// What the simulated gateway answers: its status ids and the groups it reacts to.
struct Simulated
{
    // Ids are kept as text because the profiles carry them as text, so a lookup needs no
    // conversion and a status that is no plain number is simply not found.
    Simulated()
    {
        for (const DemoData::Status &status : DemoData::statuses())
            ids.insert(QString::number(status.id));
        // Both ends count: "89", "90", "91", "92" and "93" are accepted. An id that statuses()
        // lists too does no harm, as a set keeps it once.
        for (int unset = 89; unset <= 93; ++unset) // the buttons' own ids stay unset
            ids.insert(QString::number(unset));
        ids.insert(QString::number(DemoData::clockStatusId));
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

// A missing element and an empty one both give an empty text, which is why the callers ask only
// isEmpty().
QString child(const QDomElement &element, const char *name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

// Goes depth first and notes a frame before its children, so the result follows the order of the
// frame tree. The reach test compares ordered lists and depends on this.
void collectPageFrames(TorvixFrame *frame, QList<TorvixFrame *> &pageFrames)
{
    if (frame->frameType == QLatin1String("p"))
        pageFrames << frame;
    for (TorvixFrame *child : std::as_const(frame->childeren))
        collectPageFrames(child, pageFrames);
}

// findPage gives the path down to the page, so the page itself is the last entry; an empty path
// means no page has the number.
const TorvixPageComponent *pageNumbered(const TorvixPageComponent *base, int number)
{
    const QList<TorvixPageComponent *> path = base->findPage(number, 0, 15);
    return path.isEmpty() ? nullptr : path.last();
}

// The page a row opens, as the list page opens it: a page row is the page, a link row
// names it by its number.
const TorvixPageComponent *pageOpenedBy(const TorvixPageComponent *row,
                                        const TorvixPageComponent *base)
{
    if (row->cType == QLatin1String("page"))
        return row;
    // Rows of other types open nothing and give null, and so does a link whose number no page has.
    return row->cType == QLatin1String("subpage") ? pageNumbered(base, row->value.toInt())
                                                  : nullptr;
}

// Flattens two levels, the sections of a page and the rows in each, keeping their order. The page
// must not be null.
QList<const TorvixPageComponent *> rowsOf(const TorvixPageComponent *page)
{
    QList<const TorvixPageComponent *> rows;
    for (const TorvixPageComponent *section : page->childeren) {
        for (const TorvixPageComponent *row : section->childeren)
            rows << row;
    }
    return rows;
}

// The given pages and every page that their page rows open, and theirs in turn.
QSet<const TorvixPageComponent *> reachedFrom(QList<const TorvixPageComponent *> open,
                                              const TorvixPageComponent *base)
{
    // The starting pages count as reached from the outset. A page is marked when it is first
    // queued, so it is expanded once and links in a circle come to an end: if A opens B and B
    // links back to A, A is already in the set and is not queued again.
    QSet<const TorvixPageComponent *> reached(open.cbegin(), open.cend());
    while (!open.isEmpty()) {
        // The loop runs over the list rowsOf returned, not over open, so open may grow in the
        // body. No entry of open may be null.
        for (const TorvixPageComponent *row : rowsOf(open.takeLast())) {
            const TorvixPageComponent *opened = pageOpenedBy(row, base);
            if (opened && !reached.contains(opened)) {
                reached.insert(opened);
                open << opened;
            }
        }
    }
    return reached;
}

// The whole option text has to match; a row with further options beside stopdemo=1 would not
// count.
bool hasStopRow(const TorvixPageComponent *page)
{
    const QList<const TorvixPageComponent *> rows = rowsOf(page);
    return std::any_of(rows.cbegin(), rows.cend(), [](const TorvixPageComponent *row) {
        return row->extra == QLatin1String("stopdemo=1");
    });
}

TEST(DemoProfilesTest, EveryDemoInEveryLanguageIsFoundInAnyLetterCase)
{
    for (int demo = 1; demo <= 3; ++demo) {
        for (const QString &language : languages) {
            EXPECT_TRUE(builtinDemoProfile(demo, language)) << demo << language.toStdString();
            EXPECT_TRUE(builtinDemoProfile(demo, language.toUpper()));
        }
    }
    // The other side of the lookup: a demo number past the last and a language without a profile
    // both give nothing, with no fallback to another profile.
    EXPECT_FALSE(builtinDemoProfile(4, QStringLiteral("en")));
    EXPECT_FALSE(builtinDemoProfile(1, QStringLiteral("pt")));
}

// Works on the XML itself, before any parsing into pages, and so sees each component at whatever
// depth it is nested.
TEST(DemoProfilesTest, ProfilesAddressOnlyWhatTheSimulatedGatewayAnswers)
{
    const Simulated simulated;
    // Types whose status key is not looked up among the simulated ids; their send groups are still
    // checked.
    const QSet<QString> ownKeys = {QStringLiteral("semelement"), QStringLiteral("ocppcharger")};
    for (int demo = 1; demo <= 3; ++demo) {
        for (const QString &language : languages) {
            const auto xml = builtinDemoProfile(demo, language);
            ASSERT_TRUE(xml);
            QDomDocument document;
            ASSERT_TRUE(document.setContent(*xml)) << demo << language.toStdString();
            ASSERT_EQ(document.documentElement().tagName(), QStringLiteral("components"));
            const QDomNodeList components = document.elementsByTagName(QStringLiteral("component"));
            // Keeps the loop below from passing just because it found next to nothing to check.
            ASSERT_GT(components.size(), 50);
            for (int n = 0; n < components.size(); ++n) {
                const QDomElement component = components.at(n).toElement();
                const QString type = child(component, "type");
                const QString status = child(component, "statusgroup");
                const QString send = child(component, "sendgroup");
                // The last three texts go in with one call, so a percent sign and digit inside a
                // description is not taken for a place marker.
                const QString where = QStringLiteral("demo %1 %2 %3 %4")
                                          .arg(demo)
                                          .arg(language, type, child(component, "desc"));
                // Has to come before the id check: the id set holds number texts only, so
                // "weather" would fail there.
                if (type == QLatin1String("weatherinfo") && !status.isEmpty()) {
                    // The simulated gateway's forecast key.
                    EXPECT_EQ(status, QStringLiteral("weather")) << where.toStdString();
                } else if (!status.isEmpty() && !ownKeys.contains(type)) {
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
    // Demo 1, for example, must have 16 pages, 4 of them floor plans, in every language.
    const Expected demos[] = {{1, 16, 4}, {2, 10, 1}, {3, 9, 1}};
    for (const Expected &e : demos) {
        for (const QString &language : languages) {
            const std::string where =
                QStringLiteral("demo %1 %2").arg(e.demo).arg(language).toStdString();
            // A new one for each profile, so that neither the page tree nor the record of sent
            // messages carries over from the language before.
            RecordingKanzo kanzo;
            kanzo.startDemo(e.demo);
            ASSERT_TRUE(kanzo.profiles().parseProfileXML(*builtinDemoProfile(e.demo, language)))
                << where;
            const TorvixPageComponent *pages = kanzo.pageTree()->getSection(0);
            ASSERT_NE(pages, nullptr) << where;
            ASSERT_EQ(pages->childeren.size(), e.pages) << where;
            int floorPlans = 0;
            for (const TorvixPageComponent *page : pages->childeren) {
                EXPECT_FALSE(page->Name.isEmpty()) << where;
                // A page counts as a floor plan when its iex is 1.
                floorPlans += page->iex == 1 ? 1 : 0;
                const TorvixPageComponent *rows = page->getSection(0);
                ASSERT_NE(rows, nullptr) << where;
                EXPECT_GT(rows->getNumberOfCells(), 2) << where << page->Name.toStdString();
                // A link to a page that exists takes that page's name.
                for (const TorvixPageComponent *row : rows->childeren) {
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

// A main window of the size it opens at is too narrow for a menu column: the user gets
// about through the page rows of the pages in view. Every page but a hidden menu's is in
// reach that way, and so is the row that stops the demo.
TEST(DemoProfilesTest, EveryPageIsInReachInAMainWindowOfNormalSize)
{
    struct Expected
    {
        int demo;
        QList<qint32> shownFramePages;  // the pages the page frames in view open with
        QList<qint32> hiddenFramePages; // those of the page frames too wide to show
    };
    // In demo 1 the frame opening with page 2 shows and the one with page 1 is hidden; demo 3 has
    // a single page frame and hides none.
    const Expected demos[] = {{1, {2}, {1}}, {2, {2}, {1}}, {3, {1}, {}}};
    for (const Expected &e : demos) {
        for (const QString &language : languages) {
            const std::string where =
                QStringLiteral("demo %1 %2").arg(e.demo).arg(language).toStdString();
            ParsedProfile profile = readProfileXML(*builtinDemoProfile(e.demo, language));
            ASSERT_TRUE(profile.complete()) << where;
            finishProfileTree(profile, true);
            // Borrowed from profile, as are the page pointers collected below, so profile must
            // live as long as they are used.
            const TorvixPageComponent *base = profile.basePage.get();
            // The frames fill the window less its menu bar, whose height no demo frame minds.
            QWidget pageArea;
            TorvixFrame *frames =
                TorvixFrame::build(*frameRecordOf(*profile.startFrame), nullptr, &pageArea);
            // The size must be set before the layout runs, since the layout decides by the room it
            // has which frames show.
            frames->resize(normalWindowSize);
            frames->doLayout(nullptr);
            QList<TorvixFrame *> pageFrames;
            collectPageFrames(frames, pageFrames);
            QList<qint32> shown, hidden;
            QList<const TorvixPageComponent *> open;
            for (const TorvixFrame *frame : std::as_const(pageFrames)) {
                (frame->isVis() ? shown : hidden) << frame->framePage;
                if (frame->isVis())
                    open << pageNumbered(base, frame->framePage);
            }
            EXPECT_EQ(shown, e.shownFramePages) << where;
            EXPECT_EQ(hidden, e.hiddenFramePages) << where;
            // Stops here if a visible frame names a page that does not exist, because reachedFrom
            // would follow the null pointer.
            ASSERT_FALSE(open.contains(nullptr)) << where;

            const QSet<const TorvixPageComponent *> reached = reachedFrom(open, base);
            for (const TorvixPageComponent *page : base->getSection(0)->childeren) {
                // Pages of hidden frames are excused, not forbidden: in demo 1 page 1 may be out
                // of reach, page 2 is reached from the start, and the others must be found through
                // rows.
                if (!hidden.contains(page->value.toInt())) {
                    EXPECT_TRUE(reached.contains(page))
                        << where << ": no way to page " << page->value.toStdString() << " "
                        << page->Name.toStdString();
                }
            }
            EXPECT_TRUE(std::any_of(reached.cbegin(), reached.cend(), hasStopRow))
                << where << ": no way to the row that stops the demo";
        }
    }
}

} // namespace
