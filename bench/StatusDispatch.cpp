// Pushed status text goes through the layout to every page of every page stack and from
// there to every row. A generated profile of 2,000 rows on 20 pages, each page shown in a
// page frame of its own, gets one text of 1,000 "S" lines; beside it, in the same
// iterations, a loop that only splits the same text into fields. The same again with every page a
// floor plan, its rows icons placed on the plan; and both with new values in every push.
#include "bench/support/BenchViews.h"
#include "bench/support/PairedPasses.h"
#include "cells/RowKindTable.h"
#include "core/OptionStrings.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "tests/support/model/PageTreeBuilder.h"
#include "widgets/StatusLines.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using orvixbench::CpuProgramClock;

constexpr int pageCount = 20;
constexpr int rowsPerPage = 100;
constexpr int lineCount = 1000;
// A set number of pushes timed, so that every run times the same.
constexpr int dispatches = 100;

const char *const rowKinds[] = {"switch", "dimmer", "tempc", "text", "freevalue"};

TorvixPageComponent *addNode(TorvixPageComponent *parent, const QString &cType,
                             const QString &value = {}, const QString &statusgroup = {})
{
    TorvixPageComponent *node = orvixtest::addNode(parent, cType, {}, value, statusgroup);
    node->Name = cType + value;
    return node;
}

QString groupOf(int n)
{
    return QStringLiteral("%1/%2/%3").arg(n / 2048).arg(n / 256 % 8).arg(n % 256);
}

// The root page lists the pages; every page has one section of rows, each row with its own
// group address; every tenth row shows only while status "9<page>" is not zero. On floor
// plans the rows are icons in a grid.
std::unique_ptr<TorvixPageComponent> generatedProfile(bool floorPlans)
{
    auto root = std::make_unique<TorvixPageComponent>();
    root->cType = QStringLiteral("page");
    root->value = QStringLiteral("0");
    TorvixPageComponent *menu = addNode(root.get(), QStringLiteral("section"));
    for (int p = 1; p <= pageCount; ++p) {
        TorvixPageComponent *page = addNode(menu, QStringLiteral("page"), QString::number(p));
        page->iex = floorPlans ? 1 : 0;
        TorvixPageComponent *rows = addNode(page, QStringLiteral("section"));
        for (int r = 0; r < rowsPerPage; ++r) {
            const int n = p * rowsPerPage + r;
            TorvixPageComponent *row =
                addNode(rows, QString::fromLatin1(rowKinds[r % 5]), {}, groupOf(n));
            if (floorPlans)
                row->extraraw = QStringLiteral("posx=%1,posy=%2").arg(r % 10 * 60).arg(r / 10 * 60);
            if (r % 10 == 0) {
                row->extra = QStringLiteral("vis=2,viscid=9%1").arg(p);
                row->initVisEn();
            }
        }
    }
    root->Init();
    return root;
}

TorvixFrame *frameTree()
{
    auto *column = new TorvixFrame(nullptr);
    column->frameType = QStringLiteral("v");
    for (int p = 1; p <= pageCount; ++p) {
        auto *frame = new TorvixFrame(column);
        frame->framePage = p;
        column->addChildFrame(frame);
    }
    return column;
}

// Every other row's group, in the kinds of value a gateway pushes; the values move on with
// the round.
QString statusText(int round = 0)
{
    QString text;
    for (int i = 0; i < lineCount; ++i) {
        const int n = rowsPerPage + 2 * i;
        text += QStringLiteral("S %1 %2 %3\r\n")
                    .arg(groupOf(n), i % 2 ? "F" : "I")
                    .arg((i + round) % 100);
    }
    return text;
}

// The bare pass: the same text split into lines and fields, nothing more.
void splitIntoFields(const QString &text)
{
    qsizetype fields = 0;
    ForEachStatusLine(text, [&fields](QStringView line) {
        fields += SplitDelimited(QLatin1Char(' '), line.toString()).size();
    });
    benchmark::DoNotOptimize(fields);
}

// newValues: two texts in turn, whose values differ, so that every push is split once and
// every row it reaches shows a new value. Else the same text again, as a gateway repeats
// its values after a scene or a refresh: the pages share one split of it, and the rows
// show what they showed.
void dispatchThroughLayout(benchmark::State &state, bool floorPlans, bool newValues)
{
    const std::unique_ptr<TorvixPageComponent> profile = generatedProfile(floorPlans);
    TorvixLayout layout(nullptr, RowKindTable(), frameTree(), profile.get());
    layout.resize(1024, 768);
    layout.doLayout();
    const QString texts[2] = {statusText(0), statusText(newValues ? 1 : 0)};
    int round = 0;
    // A new string each time, as each push is.
    // The layout hands lines on in slices of its clock, the rest on a timer: the pass takes
    // them all, and slices by the main thread's CPU time (on the wall clock a slice of a loaded
    // machine holds fewer lines).
    const CpuProgramClock slicesInCpuTime;
    const auto program = [&] {
        const QString &text = texts[round % 2];
        layout.processStatusData(QString(text.constData(), text.size()));
        while (layout.statusWaiting())
            orvixtest::runPendingEvents();
    };
    const auto bare = [&] {
        const QString &text = texts[round % 2];
        splitIntoFields(QString(text.constData(), text.size()));
    };
    // Untimed: the rows' first values (from none), in both texts.
    for (; round < 2; ++round) {
        program();
        bare();
    }
    PairedPasses passes(state);
    for (auto _ : state) {
        passes.run(program, bare);
        ++round;
    }
    state.counters["lines"] = lineCount;
}

void BM_DispatchThroughLayout(benchmark::State &state)
{
    dispatchThroughLayout(state, false, false);
}
BENCHMARK(BM_DispatchThroughLayout)->Iterations(dispatches)->Unit(benchmark::kMillisecond);

void BM_DispatchNewValuesThroughLayout(benchmark::State &state)
{
    dispatchThroughLayout(state, false, true);
}
BENCHMARK(BM_DispatchNewValuesThroughLayout)->Iterations(dispatches)->Unit(benchmark::kMillisecond);

void BM_DispatchThroughFloorPlans(benchmark::State &state)
{
    dispatchThroughLayout(state, true, false);
}
BENCHMARK(BM_DispatchThroughFloorPlans)->Iterations(dispatches)->Unit(benchmark::kMillisecond);

void BM_DispatchNewValuesThroughFloorPlans(benchmark::State &state)
{
    dispatchThroughLayout(state, true, true);
}
BENCHMARK(BM_DispatchNewValuesThroughFloorPlans)
    ->Iterations(dispatches)
    ->Unit(benchmark::kMillisecond);

} // namespace
