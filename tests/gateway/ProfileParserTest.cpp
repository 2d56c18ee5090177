/*
 * Feeds small profile documents, built from row structs, to readProfileXML and checks the page
 * tree, frame tree, options, alerts and pictures that come out. Rows hang below a section, which
 * is the single child of a page, and pages hang below the section of the base page, so the helpers
 * walk those levels for the tests. A parsed profile can be ok without being complete: completeness
 * also needs a frame and an existing start page. Complete profiles are then passed to
 * finishProfileTree, which gets them ready for display.
 */
#include "gateway/ProfileParser.h"

#include "core/OrvixLog.h"
#include "model/TorvixPageComponent.h"
#include "model/ValueShapes.h"
#include "support/ComponentKindsScope.h"
#include "support/LanguageScope.h"
#include "support/ProfileFiles.h"
#include "support/TestFolders.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One row of a profile as the tests write it. The members are filled by position in braces, so
// their order must stay as it is; the last two keep their defaults when a test leaves them out.
struct Component
{
    int page;
    int order;
    QString type;
    QString desc;
    QString value;
    QString extra;
    QString rawextra;
    int iex = 0;
    QString statusgroup = QStringLiteral("1/1/2");
};

// The text goes in unescaped, so it must not hold an ampersand or an opening angle bracket. The
// two-argument arg fills all places in one pass, so a percent sign followed by a digit inside the
// text stays untouched.
QString element(const QString &name, const QString &text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text);
}

QString component(const Component &c)
{
    return QStringLiteral("<component>") + element("page", QString::number(c.page)) +
           element("order", QString::number(c.order)) + element("iex", QString::number(c.iex)) +
           element("type", c.type) + element("desc", c.desc) + element("value", c.value) +
           element("sendgroup", "1/1/1") + element("statusgroup", c.statusgroup) +
           element("extra", c.extra) + element("rawextra", c.rawextra) +
           QStringLiteral("</component>");
}

const QString oneFrame = QStringLiteral("<layout><frame><type>p</type></frame></layout>");

// What is passed as more replaces the default frame instead of adding to it, so a test that needs
// a frame besides its own elements must put oneFrame in front itself.
QString profile(const QList<Component> &components, const QString &more = oneFrame)
{
    QString xml = QStringLiteral("<components>") + more;
    for (const Component &c : components)
        xml += component(c);
    return xml + QStringLiteral("</components>");
}

TorvixPageComponent *section(const TorvixPageComponent *page)
{
    return page->childeren.value(0);
}

// The pages below the base page, in order.
QList<TorvixPageComponent *> pages(const ParsedProfile &parsed)
{
    // Needs a successful parse, since a failed one has no base page. The pointers lead into the
    // tree held by parsed and must not be used after it is gone.
    return section(parsed.basePage.get())->childeren;
}

QStringList names(const QList<TorvixPageComponent *> &nodes)
{
    QStringList out;
    for (const TorvixPageComponent *node : nodes)
        out << node->Name;
    return out;
}

TEST(ProfileParserTest, PagesComeIntoBeingInNumberOrder)
{
    // The highest page number is 5, so pages 1 to 5 all come into being, with page n at index n -
    // 1. Rows with order 0, page 0 or an empty type are dropped, which leaves Lamp and Spots on
    // page 2.
    const ParsedProfile parsed = readProfileXML(profile({
        {5, 1, "page", "Five"},
        {2, 1, "switch", "Lamp"},
        {2, 0, "switch", "no order"},
        {0, 1, "switch", "no page"},
        {2, 2, "", "no type"},
        {2, 3, "dimmer", "Spots"},
    }));
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.basePage->Name, "base");
    EXPECT_EQ(parsed.basePage->value, "-1");
    const QList<TorvixPageComponent *> all = pages(parsed);
    ASSERT_EQ(all.size(), 5);
    for (const TorvixPageComponent *page : all) {
        EXPECT_EQ(page->cType, "page");
        ASSERT_EQ(page->childeren.size(), 1);
        EXPECT_EQ(section(page)->cType, "section");
    }
    EXPECT_EQ(names(section(all[1])->childeren), (QStringList{"Lamp", "Spots"}));
    EXPECT_EQ(all[4]->Name, "Five");
    EXPECT_EQ(all[4]->value, "5");
    // Indices 0, 2 and 3 are pages 1, 3 and 4, which no kept row mentions; they only fill the gaps
    // below 5.
    for (int empty : {0, 2, 3})
        EXPECT_TRUE(section(all[empty])->childeren.isEmpty()) << empty;
    // Without a start page nothing of it could be shown.
    EXPECT_EQ(parsed.startPage, nullptr);
    EXPECT_FALSE(parsed.complete());
}

TEST(ProfileParserTest, APageEntryAfterItsComponentsNamesThePage)
{
    // The Lamp row creates page 1 before its entry is read, so the entry has to fill in a page
    // that already holds rows rather than make a second one. The 77 in its value field gives way
    // to the page number.
    const ParsedProfile parsed = readProfileXML(profile({
        {1, 1, "switch", "Lamp"},
        {1, 2, "page", "Kitchen", "77", "PIN=12", "raw=1", 1},
    }));
    ASSERT_TRUE(parsed.ok());
    const TorvixPageComponent *page = pages(parsed).value(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name, "Kitchen");
    EXPECT_EQ(page->value, "1"); // a page's value is its number
    EXPECT_EQ(page->extra, "PIN=12");
    EXPECT_EQ(page->extraraw, "raw=1");
    EXPECT_EQ(page->iex, 1);
    EXPECT_EQ(page->statusgroup, "1/1/2");
    EXPECT_EQ(names(section(page)->childeren), QStringList{"Lamp"});
}

TEST(ProfileParserTest, TheStartPageComesFirst)
{
    const QList<Component> four = {{1, 1, "page", "One"},
                                   {2, 1, "page", "Two"},
                                   {3, 1, "page", "Three"},
                                   {4, 1, "page", "Four"}};
    struct Case
    {
        QString startpage;
        QStringList order;
        bool complete;
    };
    // Start page 3 moves to the front and the others keep their order. 9 and 0 name no existing
    // page, so the order stays as it was and the profile is incomplete.
    for (const Case &c : {Case{"3", {"Three", "One", "Two", "Four"}, true},
                          Case{"9", {"One", "Two", "Three", "Four"}, false},
                          Case{"0", {"One", "Two", "Three", "Four"}, false}}) {
        const ParsedProfile parsed =
            readProfileXML(profile(four, oneFrame + element("startpage", c.startpage)));
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(names(pages(parsed)), c.order) << c.startpage.toStdString();
        EXPECT_EQ(parsed.complete(), c.complete) << c.startpage.toStdString();
    }
    // Passing only the start page replaces the default frame: the page is found, yet without a
    // frame the profile is not complete.
    const ParsedProfile noFrames = readProfileXML(profile(four, element("startpage", "1")));
    EXPECT_EQ(noFrames.startPage, pages(noFrames).value(0));
    EXPECT_FALSE(noFrames.complete());
}

TEST(ProfileParserTest, SubpageRowsOnListPagesShowTheirTarget)
{
    QStringList logged;
    // Page 4 is defined after the rows that point to it, so its name and extras can be taken over
    // only once its own entry has been read.
    const ParsedProfile parsed =
        readProfileXML(profile({
                           {1, 1, "page", "Menu"},
                           {1, 2, "subpage", "own name", "4", "own=1", "mine=1"},
                           {1, 3, "subpage", "nowhere", "12", "own=2", "mine=2"},
                           {2, 1, "page", "Plan", "", "", "", 1},
                           {2, 2, "subpage", "on the plan", "4", "posx=10", "posy=20", 1},
                           {4, 1, "page", "Garden", "", "Image=IM012", "vis=2"},
                       }),
                       [&](const QString &line) { logged << line; });
    ASSERT_TRUE(parsed.ok());
    const QList<TorvixPageComponent *> rows = section(pages(parsed)[0])->childeren;
    // The row takes over the target's name and extra, while the raw extras are joined with the
    // row's own first: mine=1 and vis=2 become mine=1,vis=2.
    EXPECT_EQ(rows[0]->Name, "Garden");
    EXPECT_EQ(rows[0]->extra, "Image=IM012");
    EXPECT_EQ(rows[0]->extraraw, "mine=1,vis=2");
    EXPECT_EQ(rows[1]->Name, "nowhere"); // no page 12
    EXPECT_EQ(rows[1]->extra, "own=2");
    const TorvixPageComponent *icon = section(pages(parsed)[1])->childeren[0];
    EXPECT_EQ(icon->Name, "on the plan"); // a floor plan keeps its icons as they are
    EXPECT_EQ(icon->extraraw, "posy=20");
    // Each subpage row is logged under its own name, not the one taken from the target, and even
    // when the target does not exist.
    EXPECT_EQ(logged, (QStringList{"subpage: own name [4]", "subpage: nowhere [12]",
                                   "subpage: on the plan [4]"}));
}

TEST(ProfileParserTest, ProfileOptions)
{
    const ParsedProfile none = readProfileXML(profile({}));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.options.XMLmd5, "");
    EXPECT_EQ(none.options.XMLpreferedProfile, -1);
    EXPECT_EQ(none.options.XMLreturnpageTime, 60);
    EXPECT_EQ(none.options.XMLreturnpage, 0);
    EXPECT_FALSE(none.options.XMLdeviceHasSEMSetup);
    EXPECT_TRUE(none.options.XMLmainConfigSEMEnabled);

    // The elements semsetup and disablesem carry no text: their presence alone turns the first
    // option on and the second off.
    const ParsedProfile all = readProfileXML(
        profile({}, element("md5", "abc") + element("design_pref", "1004") +
                        element("returnpagetime", "120") + element("returnpage", "3") +
                        QStringLiteral("<semsetup/><disablesem/>")));
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.options.XMLmd5, "abc");
    EXPECT_EQ(all.options.XMLpreferedProfile, 1004);
    EXPECT_EQ(all.options.XMLreturnpageTime, 120);
    EXPECT_EQ(all.options.XMLreturnpage, 3);
    EXPECT_TRUE(all.options.XMLdeviceHasSEMSetup);
    EXPECT_FALSE(all.options.XMLmainConfigSEMEnabled);

    // Only the design preference is read leniently.
    const ParsedProfile lenient = readProfileXML(profile({}, element("design_pref", "dark")));
    ASSERT_TRUE(lenient.ok());
    EXPECT_EQ(lenient.options.XMLpreferedProfile, -1);
}

TEST(ProfileParserTest, AlertsAndPictures)
{
    const QString alerts =
        QStringLiteral("<alerts><alert><alertservice>11</alertservice><alertname>Bell</alertname>"
                       "<alertmessage>Door</alertmessage><alertsound>chime</alertsound>"
                       "<alertconnect>cam</alertconnect><alertgotopage>4</alertgotopage>"
                       "<alertmaxevery>30</alertmaxevery></alert>"
                       "<alert><alertname>Leak</alertname></alert></alerts>");
    // "http://127.0.0.1/a.png" as hexadecimal digits.
    const QString images = QStringLiteral(
        "<limages><limage><limageID>7</limageID><limageVersion>2</limageVersion>"
        "<limageProfile>3</limageProfile><limageType>1</limageType>"
        "<limageLocalName>a.png</limageLocalName>"
        "<limageURL>687474703a2f2f3132372e302e302e312f612e706e67</limageURL></limage>"
        "<limage><limageID>8</limageID></limage></limages>");
    const ParsedProfile parsed = readProfileXML(profile({}, alerts + images));
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed.alerts->alerts.size(), 2u);
    const TorvixAlert &bell = *parsed.alerts->alerts[0];
    EXPECT_EQ(bell.ServiceID, 11);
    EXPECT_EQ(bell.Name, "Bell");
    EXPECT_EQ(bell.Message, "Door");
    EXPECT_EQ(bell.Sound, "chime");
    EXPECT_EQ(bell.Action, "cam");
    EXPECT_EQ(bell.gotoPage, 4);
    EXPECT_EQ(bell.maxEvery, 30);
    const TorvixAlert &leak = *parsed.alerts->alerts[1];
    // The second alert gives no service, page or interval, so it must equal a newly made alert.
    // Comparing with one keeps the test right if those defaults change.
    const TorvixAlert fresh;
    EXPECT_EQ(leak.ServiceID, fresh.ServiceID);
    EXPECT_EQ(leak.gotoPage, fresh.gotoPage);
    EXPECT_EQ(leak.maxEvery, fresh.maxEvery);

    ASSERT_EQ(parsed.imageinfo.size(), 2);
    const TImageInfo &picture = parsed.imageinfo[0];
    EXPECT_EQ(picture.identifier, 7);
    EXPECT_EQ(picture.version, 2);
    EXPECT_EQ(picture.profile, 3);
    EXPECT_EQ(picture.itype, 1);
    EXPECT_EQ(picture.localName, "a.png");
    EXPECT_EQ(picture.LoadURL, "http://127.0.0.1/a.png");
    EXPECT_EQ(parsed.imageinfo[1].identifier, 8);
    EXPECT_TRUE(parsed.imageinfo[1].LoadURL.isEmpty());
}

// Writes the tree below a frame as text, without the frame itself: a child's own children follow
// it in brackets, so frame 4 with 3 and 5 below it becomes 4(3 5). A child without an id shows as
// -1, which keeps it visible in the comparison.
QStringList frameIds(const ProfileFrame &frame)
{
    QStringList ids;
    for (const auto &child : frame.childeren) {
        QString id = QString::number(child->frameId.value_or(-1));
        if (!child->childeren.empty())
            id += QLatin1Char('(') + frameIds(*child).join(QLatin1Char(' ')) + QLatin1Char(')');
        ids << id;
    }
    return ids;
}

TEST(ProfileParserTest, FramesJoinTheListTheyStandIn)
{
    // Frame 4 opens a list inside the list of frame 1, so the parser has to return to the outer
    // list when the inner one closes. Frame 2 leaves out its type and base frame id for the checks
    // on defaults.
    const QString layout = QStringLiteral(
        "<layout><frame><type>h</type><id>1</id><baseframeid>3</baseframeid><frames>"
        "<frame><id>2</id><pt>x</pt><pv>320</pv><pm>800</pm><align>ml</align><target>3</target>"
        "<page>1</page></frame>"
        "<frame><type>v</type><id>4</id><frames><frame><id>3</id></frame>"
        "<frame><id>5</id></frame></frames></frame>"
        "<frame><id>6</id></frame>"
        "</frames></frame></layout>"
        "<frame><id>9</id></frame>");
    const ParsedProfile parsed = readProfileXML(profile({}, layout));
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    const ProfileFrame &root = *parsed.startFrame;
    EXPECT_EQ(root.frameType, "h");
    EXPECT_EQ(root.baseframeid, 3);
    // Frame 6 follows the inner list and belongs beside frame 4; frame 9 stands
    // outside every list and belongs nowhere.
    EXPECT_EQ(frameIds(root), (QStringList{"2", "4(3 5)", "6"}));
    const ProfileFrame &menu = *root.childeren[0];
    EXPECT_EQ(menu.framePt, "x");
    EXPECT_EQ(menu.framePv, 320);
    EXPECT_EQ(menu.framePm, 800);
    EXPECT_EQ(menu.frameAlign, "ml");
    EXPECT_EQ(menu.frameTarget, 3);
    EXPECT_EQ(menu.framePage, 1);
    // What an element leaves out keeps the frame's own default.
    EXPECT_FALSE(menu.frameType.has_value());
    EXPECT_FALSE(menu.baseframeid.has_value());
}

TEST(ProfileParserTest, ADocumentThatDoesNotReadGivesAnErrorAndNoTrees)
{
    // Under a comma-decimal locale "1.000" must not become a thousand.
    orvixtest::LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    // Supplies a frame and a valid start page, so in the cases that use it the faulty value is the
    // only thing wrong.
    const QString frame = oneFrame + element("startpage", "1");
    // Numbers must be whole and in plain digits: 1.000 and 1,5 are refused under the German locale
    // too, and so is 7a for its trailing letter. 20000 is a proper number, but the gaps below a
    // page are filled with pages, so one that far off is refused.
    const struct
    {
        const char *name;
        QString xml;
    } cases[] = {
        {"not well-formed", QStringLiteral("<components><component></components>")},
        {"not xml", QStringLiteral("configuration unavailable")},
        {"page", profile({}, frame + "<component><page>x</page><type>switch</type></component>")},
        {"order", profile({}, frame + "<component><page>1</page><order>1.000</order>"
                                      "<type>switch</type></component>")},
        {"startpage", profile({{1, 1, "page", "A"}}, oneFrame + element("startpage", "1,5"))},
        {"returnpagetime", profile({}, frame + element("returnpagetime", "1.000"))},
        {"frame id", profile({}, "<layout><frame><id>one</id></frame></layout>")},
        {"alert", profile({}, "<alert><alertservice>x</alertservice></alert>")},
        {"limage", profile({}, "<limage><limageID>7a</limageID></limage>")},
        {"subpage value", profile({{1, 1, "subpage", "S", "two"}}, frame)},
        {"page far away", profile({{20000, 1, "switch", "far"}}, frame)},
    };
    for (const auto &c : cases) {
        const ParsedProfile parsed = readProfileXML(c.xml);
        EXPECT_FALSE(parsed.ok()) << c.name;
        EXPECT_FALSE(parsed.error.isEmpty()) << c.name;
        EXPECT_EQ(parsed.basePage, nullptr) << c.name;
        EXPECT_EQ(parsed.startFrame, nullptr) << c.name;
    }
    // An empty whole number counts as 0.
    const ParsedProfile empty = readProfileXML(profile({}, frame + element("returnpage", "")));
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.options.XMLreturnpage, 0);
}

// An energy element's status group is its id, up to 2^64 - 1 with every digit; a row whose
// status group names no id is left out with a log line, not shown as another element or as
// the energy flow overview (which an empty status group or 0 asks for).
TEST(ProfileParserTest, EnergyRowsNameTheirElementInFullOrAreLeftOut)
{
    const orvixtest::ComponentKindsScope kinds({{"semelement", {&energyValues, true}}});
    // Several ids sit at the limits of narrower types: 9007199254740993 is 2^53 + 1, which a
    // double would round to an even neighbour, and 9223372036854775808 is 2^63, one past the
    // signed 64-bit range. 18446744073709551615 is the highest that fits, and the next one must be
    // refused, not wrapped to 0.
    const struct
    {
        const char *statusgroup;
        std::optional<quint64> id; // none: left out
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"844424930131973", 844424930131973ULL},
        {"9007199254740993", 9007199254740993ULL},
        {"9223372036854775808", 9223372036854775808ULL},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"energy", std::nullopt},
    };
    QList<Component> rows;
    // The status group doubles as the row's name, which is how each row is found again below. All
    // rows share page 1 and order 1, so equal order numbers must not push a row out.
    for (const auto &c : cases)
        rows.append({1, 1, "semelement", c.statusgroup, {}, {}, {}, 0, c.statusgroup});
    rows.append({1, 1, "switch", "Lamp", {}, {}, {}, 0, "-1"});
    orvixtest::ScratchFolder folder;
    ASSERT_TRUE(OpenLogFile(folder.file("log.txt")));
    QStringList logged;
    QObject context;
    // The sink writes into the local list, so it is removed before any check that could end the
    // test early and leave it referring to a dead variable.
    SetLogSink(&context, [&logged](const QString &line) { logged << line; });
    const ParsedProfile parsed = readProfileXML(profile(rows));
    SetLogSink(nullptr, {});
    CloseLogFile();
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    QHash<QString, const TorvixPageComponent *> shown;
    for (const TorvixPageComponent *row : section(pages(parsed)[0])->childeren)
        shown.insert(row->Name, row);
    EXPECT_TRUE(shown.contains("Lamp")) << "other kinds keep their status groups as they are";
    for (const auto &c : cases) {
        const TorvixPageComponent *row = shown.value(c.statusgroup);
        const QString leftOut = QStringLiteral("Profile: the semelement row \"%1\" on page 1 "
                                               "was left out: its status group \"%1\" is no "
                                               "component id")
                                    .arg(c.statusgroup);
        if (!c.id) {
            EXPECT_EQ(row, nullptr) << c.statusgroup;
            EXPECT_TRUE(logged.contains(leftOut)) << c.statusgroup;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.statusgroup;
        EXPECT_EQ(row->statusgroup, c.statusgroup);
        EXPECT_EQ(statusGroupId(*row), *c.id) << c.statusgroup;
    }
    // One line for each of the three refused groups and nothing else: accepted rows and the switch
    // are not logged.
    EXPECT_EQ(logged.size(), 3) << logged.join('\n').toStdString();
}

TEST(ProfileParserTest, FinishedTreesAreReadyToBeShown)
{
    // Page 2 has no entry of its own and exists only because of its switch, which covers a page
    // the parser makes by itself. The bgColorR in the extra of Home is what the colour check below
    // depends on.
    const QList<Component> components = {{1, 1, "page", "Home", "", "bgColorR=10"},
                                         {1, 2, "switch", "Lamp"},
                                         {2, 1, "switch", "Before its page"}};
    ParsedProfile live = readProfileXML(profile(components, oneFrame + element("startpage", "1")));
    ASSERT_TRUE(live.complete());
    finishProfileTree(live, false);
    const TorvixPageComponent *home = live.startPage;
    // Every node went through Init, whichever way it came into being.
    EXPECT_TRUE(home->bgColorSet);
    EXPECT_FALSE(home->linked);
    EXPECT_TRUE(section(home)->childeren[0]->isVisible());
    EXPECT_TRUE(section(pages(live)[1])->childeren[0]->isVisible());
    EXPECT_EQ(section(home)->childeren.size(), 1);

    ParsedProfile demo = readProfileXML(profile(components, oneFrame + element("startpage", "1")));
    finishProfileTree(demo, true);
    // Demo mode appends its row after the page's own rows, so it is the last one; in the live
    // profile Lamp stays alone.
    TorvixPageComponent *stop = section(demo.startPage)->childeren.constLast();
    EXPECT_EQ(stop->cType, "sendvalue");
    EXPECT_EQ(stop->Name, "Stop demo");
    EXPECT_EQ(stop->extra, "stopdemo=1");
    EXPECT_TRUE(stop->isVisible());
}

TEST(ProfileParserTest, TheSampleProfileOfTheTestPeerReads)
{
    const ParsedProfile parsed = readProfileXML(orvixtest::sampleProfile());
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    ASSERT_TRUE(parsed.complete());
    EXPECT_EQ(pages(parsed).size(), 9);
    EXPECT_EQ(pages(parsed)[2]->iex, 1);
    // The kinds of all pages are pooled, so it does not matter on which page a kind appears. Kinds
    // beyond the list below are allowed; a new one has to be added there to be checked.
    QSet<QString> kinds;
    for (const TorvixPageComponent *page : pages(parsed)) {
        for (const TorvixPageComponent *row : section(page)->childeren)
            kinds.insert(row->cType);
    }
    // Every row kind a configuration can hold below a page (the start row is the
    // client's own; page rows are the base page's).
    for (const char *kind :
         {"switch",      "dimmer",      "subpage",     "sendvalue",   "tempc",       "inten",
          "wind",        "press",       "humid",       "tempcontrol", "rgb",         "camera",
          "time",        "freevalue",   "freecontrol", "flextext",    "iconrow",     "text",
          "sonos",       "rtc",         "url",         "graph",       "groupheader", "albumcover",
          "staticimage", "weatherinfo", "ocppcharger", "semelement"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;
    EXPECT_EQ(parsed.alerts->alerts.size(), 2u);
    EXPECT_EQ(parsed.imageinfo.size(), 2);
}

} // namespace
