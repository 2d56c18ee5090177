// A downloaded profile configuration is read, made ready and cached on the main
// thread while the user waits. A large one (100 pages of 20 components) against a
// bare pass of the stream reader over the same text, which no parser can beat.
#include "bench/support/PairedPasses.h"
#include "gateway/ProfileFrameTree.h"
#include "gateway/ProfileParser.h"
#include "model/FrameRecord.h"
#include "model/TorvixAlerts.h"
#include "model/TorvixPageComponent.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// Counts every component of a page except the closing link: the "page" row is order 1 and the
// filler rows are orders 2 to 20. With the links on pages 1 to 99, the text holds 100 * 20 + 99 =
// 2099 components.
constexpr int pageCount = 100;
constexpr int componentsPerPage = 20;

// The two numbers are filled in first, then the four texts in a single multi-argument call, so a
// percent sign inside one text is never taken for a place marker of another. Page 3, order 7 gets
// sendgroup 3/7/1 and statusgroup 3/7/2. The texts go in unescaped, so a caller must not pass "<"
// or "&".
QString component(int page, int order, const QString &type, const QString &desc,
                  const QString &value, const QString &extra)
{
    return QStringLiteral("<component><page>%1</page><order>%2</order><iex>0</iex><type>%3</type>"
                          "<desc>%4</desc><value>%5</value><sendgroup>%1/%2/1</sendgroup>"
                          "<statusgroup>%1/%2/2</statusgroup><extra>%6</extra>"
                          "<rawextra>vis=1</rawextra></component>\n")
        .arg(page)
        .arg(order)
        .arg(type, desc, value, extra);
}

QString largeProfile()
{
    static const QString kinds[] = {"switch",    "dimmer", "tempc",    "rgb",    "sendvalue",
                                    "freevalue", "time",   "flextext", "camera", "rtc"};
    // Frame 1 ("h") holds frame 2 and frame 4 ("v"), which in turn holds frames 3 and 5. Frames 2,
    // 3 and 5 show pages 1, 2 and 3, so a reader has to handle nested frames.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<components><layout>"
        "<frame><type>h</type><id>1</id><baseframeid>3</baseframeid><frames>"
        "<frame><pt>x</pt><pv>320</pv><id>2</id><target>3</target><page>1</page></frame>"
        "<frame><type>v</type><id>4</id><frames><frame><id>3</id><page>2</page></frame>"
        "<frame><pt>p</pt><pv>10</pv><id>5</id><page>3</page></frame></frames></frame>"
        "</frames></frame></layout><alerts>");
    for (int i = 1; i <= 10; ++i)
        xml +=
            QStringLiteral("<alert><alertservice>%1</alertservice><alertname>Alert %1</alertname>"
                           "<alertmessage>Something happened</alertmessage></alert>")
                .arg(i);
    xml += QStringLiteral("</alerts><md5>0123456789abcdef</md5><startpage>1</startpage>\n");
    for (int page = 1; page <= pageCount; ++page) {
        xml += component(page, 1, "page", QStringLiteral("Page %1").arg(page), {},
                         QStringLiteral("bgColorR=240,bgColorG=240,bgColorB=240"));
        for (int order = 2; order <= componentsPerPage; ++order) {
            // Order 2 picks "tempc", order 10 wraps round to "switch", and order 20 is "switch"
            // again. The modulus must match the length of kinds.
            const QString &kind = kinds[order % 10];
            xml += component(page, order, kind, QStringLiteral("%1 %2").arg(kind).arg(order),
                             QString::number(order),
                             QStringLiteral("eis=5.001,icon=IM%1,min=0,max=100").arg(order));
        }
        // The last page gets no link, since its value would name page 101, which the profile does
        // not have.
        if (page < pageCount)
            xml += component(page, componentsPerPage + 1, "subpage", "Next",
                             QString::number(page + 1), {});
    }
    xml += QStringLiteral("<limages>");
    for (int id = 1; id <= 20; ++id)
        xml += QStringLiteral("<limage><limageID>%1</limageID><limageVersion>1</limageVersion>"
                              "<limageProfile>1</limageProfile><limageType>1</limageType>"
                              "</limage>")
                   .arg(id);
    return xml + QStringLiteral("</limages></components>\n");
}

// Built once, at the first call, and then shared by reference, so both passes read the very same
// string and later calls cost no building.
const QString &profileText()
{
    static const QString text = largeProfile();
    return text;
}

// The bare pass: the stream reader through the same text, counting its elements.
void readBare()
{
    QXmlStreamReader reader(profileText());
    int elements = 0;
    // atEnd() also turns true after a parse error, so malformed text ends the loop early instead
    // of hanging it.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    // Using the count keeps the compiler from dropping it as unused.
    benchmark::DoNotOptimize(elements);
}

void BM_ReadProfile(benchmark::State &state)
{
    PairedPasses passes(state);
    for (auto _ : state) {
        passes.run(
            [] {
                // The result is local to the lambda, so each pass also destroys what it parsed.
                ParsedProfile parsed = readProfileXML(profileText());
                benchmark::DoNotOptimize(parsed.basePage);
            },
            readBare);
    }
}
BENCHMARK(BM_ReadProfile)->Unit(benchmark::kMillisecond);

void BM_ReadAndCacheProfile(benchmark::State &state)
{
    // Outlives the loop, so every pass writes to the same three paths; the folder and its files
    // are removed when the function returns.
    QTemporaryDir folder;
    PairedPasses passes(state);
    for (auto _ : state) {
        passes.run(
            [&] {
                ParsedProfile parsed = readProfileXML(profileText());
                finishProfileTree(parsed, false);
                // startFrame must be set by now, as it is dereferenced here. The record belongs to
                // this pass and is freed at its end.
                const std::unique_ptr<FrameRecord> frames = frameRecordOf(*parsed.startFrame);
                parsed.basePage->SaveToFile(folder.filePath(QStringLiteral("components.0.ocf")));
                frames->SaveToFile(folder.filePath(QStringLiteral("layouts.0.ocf")));
                parsed.alerts->SaveToFile(folder.filePath(QStringLiteral("alerts.0.ocf")));
            },
            readBare);
    }
}
BENCHMARK(BM_ReadAndCacheProfile)->Unit(benchmark::kMillisecond);

} // namespace
