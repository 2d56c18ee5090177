/*
 * Tests the helpers that read gateway XML and then all the reply parsers against broken input. The
 * child readers and the tree walk are checked directly. For the parsers, a table reduces every
 * result to an error and a record count, so one loop can demand the same from each: a failed
 * reply, no records and a single log line. The last test fixes the exact depth at which nesting is
 * refused.
 */
#include "gateway/GatewayXml.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "gateway/AlertLogReply.h"
#include "gateway/SceneReplies.h"
#include "gateway/ScheduleReply.h"

#include "support/TestFolders.h"

#include <QDomDocument>
#include <QObject>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT because ASSERT needs a function that returns nothing; broken XML is reported and the
// caller gets a null element.
QDomElement elementOf(const QString &xml)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml));
    return document.documentElement();
}

TEST(GatewayXmlTest, ChildReadersFallBackWhenMissingOrNotANumber)
{
    const QDomElement e = elementOf("<c><id>17</id><hex>0x1F</hex><bad>12abc</bad><empty/>"
                                    "<f>21,5</f><g>-3.25</g><name>Hall &amp; stairs</name>"
                                    "<deep><id>99</id></deep></c>");
    // Only the whole text counts as a number: 0x1F reads as 31, but 12abc gives the fallback and
    // not 12. The id 99 inside the nested element is not taken.
    EXPECT_EQ(childInt(e, "id", -1), 17);
    EXPECT_EQ(childInt(e, "hex", -1), 31);
    EXPECT_EQ(childInt(e, "bad", -1), -1);
    EXPECT_EQ(childInt(e, "empty", -1), -1);
    EXPECT_EQ(childInt(e, "missing", -1), -1);
    // A comma is accepted as the decimal sign, so 21,5 reads as 21.5.
    EXPECT_DOUBLE_EQ(childFloat(e, "f", 0), 21.5);
    EXPECT_DOUBLE_EQ(childFloat(e, "g", 0), -3.25);
    EXPECT_DOUBLE_EQ(childFloat(e, "bad", 7), 7);
    EXPECT_EQ(childText(e, "name"), "Hall & stairs");
    EXPECT_EQ(childText(e, "missing", "kept"), "kept");
    // An element that exists but is empty gives its empty text; the fallback is for a missing one
    // only.
    EXPECT_EQ(childText(e, "empty", "kept"), "");
    EXPECT_TRUE(hasChild(e, "empty"));
    EXPECT_FALSE(hasChild(e, "missing"));
}

TEST(GatewayXmlTest, WalksEveryElementInDocumentOrderWithTheRoot)
{
    QStringList events;
    QString error;
    ASSERT_TRUE(walkGatewayXml(
        "<?xml version=\"1.0\"?><a><!-- note --><b>text<c/></b><d/></a>", "test", error,
        [&events](const QDomElement &e) { events << "+" + e.tagName(); },
        [&events](const QDomElement &e) { events << "-" + e.tagName(); }));
    EXPECT_TRUE(error.isEmpty());
    // Entering and leaving are properly paired: c closes before its parent b, and the root is
    // reported first and last. Comments, text and the XML declaration cause no calls.
    EXPECT_EQ(events, QStringList({"+a", "+b", "+c", "-c", "-b", "+d", "-d", "-a"}));
}

// Every parser, reduced to whether it succeeded and how many records it delivered.
struct ParserCase
{
    // Also the expected name in the log line, so it must match what the parser writes, letter case
    // included.
    const char *name;
    std::function<std::pair<ListReply, size_t>(const QString &)> parse;
};

// The reply types differ, so only the error is carried over into a ListReply, which gives the loop
// one ok() to ask.
template <typename Reply> std::pair<ListReply, size_t> outcome(const Reply &reply, size_t count)
{
    return {ListReply{reply.error}, count};
}

const ParserCase parsers[] = {
    {"parseScenesXML",
     [](const QString &xml) {
         const ScenesReply r = parseScenesXML(xml);
         return outcome(r, r.scenes.size());
     }},
    {"parseSceneXML",
     [](const QString &xml) {
         const SceneReply r = parseSceneXML(xml);
         // Both lists are counted, so a record left over in either of them is noticed.
         return outcome(r, r.enabledItems.size() + r.disabledItems.size());
     }},
    {"parseCommandsXML",
     [](const QString &xml) {
         const CommandsReply r = parseCommandsXML(xml);
         return outcome(r, r.commands.size());
     }},
    {"parseschedulersXML",
     [](const QString &xml) {
         const SchedulesReply r = parseschedulersXML(xml, 600, 1800);
         return outcome(r, r.schedules.size());
     }},
    {"parsePartsXML",
     [](const QString &xml) {
         const PartsReply r = parsePartsXML(xml);
         return outcome(r, r.parts.size());
     }},
    {"parseAlertLogXML",
     [](const QString &xml) {
         const AlertLogReply r = parseAlertLogXML(xml);
         return outcome(r, r.alerts.size());
     }},
    {"parseSimulationXML",
     [](const QString &xml) {
         const SimulationReply r = parseSimulationXML(xml);
         return outcome(r, r.scenes.size());
     }},
};

// For example, nested(2) gives <a><a></a></a>. Every element adds one level, so the number of
// elements equals the depth.
QString nested(int depth)
{
    return QString("<a>").repeated(depth) + QString("</a>").repeated(depth);
}

TEST(GatewayXmlTest, MalformedOrHostileRepliesFailCleanlyInEveryParser)
{
    // Each holds records a parser would take before the fault, so none may leak out.
    const QString records = "<scene><id>1</id></scene><component><id>2</id><enabled>1</enabled>"
                            "</component><COMMAND><CID>c</CID></COMMAND><schedule><nr>3</nr>"
                            "</schedule><action><id>4</id></action><alert><message>m</message>"
                            "</alert><id>5</id>";
    // Each entity repeats the one before it 16 times, so e stands for 16 * 16 * 16 * 16 = 65536
    // copies of a. The reply is short, but its expansion is not.
    const QString laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                           "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                           "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                           "]><r>" +
                           records + "<name>&e;</name></r>";
    const struct
    {
        const char *what;
        QString xml;
    } replies[] = {
        {"empty", ""},
        {"plain text", "HTTP error 500"},
        {"cut off", "<r>" + records},
        {"mismatched end", "<r>" + records + "</x>"},
        {"two roots", "<r>" + records + "</r><r/>"},
        {"attribute without quotes", "<r>" + records + "<scene id=1/></r>"},
        {"undefined entity", "<r>" + records + "<name>&nbsp;</name></r>"},
        {"control character", "<r>" + records + "<name>\x01</name></r>"},
        {"nested without bound", "<r>" + records + nested(200000) + "</r>"},
        {"entity expansion", laughs},
    };
    orvixtest::ScratchFolder folder;
    ASSERT_TRUE(OpenLogFile(folder.file("log.txt")));
    for (const ParserCase &parser : parsers) {
        for (const auto &reply : replies) {
            // Collected anew for each reply, so the count below belongs to this one parse.
            QStringList logged;
            QObject context;
            SetLogSink(&context, [&logged](const QString &line) { logged << line; });
            const auto [result, count] = parser.parse(reply.xml);
            // The sink writes into a local list, so it is removed before that list goes out of
            // scope, and before an assertion can leave the function.
            SetLogSink(nullptr, {});
            EXPECT_FALSE(result.ok()) << parser.name << ": " << reply.what;
            // A failed reply must be empty, so a caller never works with half a list.
            EXPECT_EQ(count, 0u) << parser.name << ": " << reply.what;
            ASSERT_EQ(logged.size(), 1) << parser.name << ": " << reply.what;
            EXPECT_TRUE(
                logged[0].startsWith(QString("Kanzo.") + parser.name + ": malformed reply: "))
                << qPrintable(logged[0]);
        }
    }
    CloseLogFile();
}

TEST(GatewayXmlTest, NestingUpToTheLimitIsAccepted)
{
    QString error;
    int elements = 0;
    // Taken from the configuration, so the test follows a changed limit.
    const int limit = OrvixConfig::get().xmlMaxDepth;
    EXPECT_TRUE(walkGatewayXml(nested(limit), "test", error,
                               [&elements](const QDomElement &) { ++elements; }));
    // With a limit of 3, for instance, three elements are visited, so the innermost one is still
    // reached.
    EXPECT_EQ(elements, limit);
    // One level more fails, and the error has to name the depth as the reason. No callback is
    // needed for that.
    EXPECT_FALSE(walkGatewayXml(nested(limit + 1), "test", error, {}));
    EXPECT_TRUE(error.contains("nested deeper")) << qPrintable(error);
}

} // namespace
