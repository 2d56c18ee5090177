// Opening a page builds one row per component and lays them out while the user waits. A
// page of 10,000 switch rows is built in a page stack, shown and given its first layout;
// beside it, the same number of plain widgets created, placed and shown in a window. The
// window must keep answering while the user scrolls such a page: one step of a screen down.
#include "model/TorvixPageComponent.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "tests/support/PageTreeBuilder.h"
#include "tests/support/WaitUntil.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One page whose one section holds the rows.
std::unique_ptr<TorvixPageComponent> pageOfSwitches(int rows)
{
    auto page = std::make_unique<TorvixPageComponent>();
    page->cType = QStringLiteral("page");
    page->value = QStringLiteral("1");
    TorvixPageComponent *section = orvixtest::addNode(page.get(), QStringLiteral("section"));
    for (int r = 0; r < rows; ++r) {
        const QString group = QStringLiteral("%1/%2/%3").arg(r / 2048).arg(r / 256 % 8).arg(r % 256);
        orvixtest::addNode(section, QStringLiteral("switch"), {}, {}, group)->Name = group;
    }
    page->Init();
    return page;
}

// The page in a page stack of a shown window, after its first layout.
struct ShownPage
{
    explicit ShownPage(TorvixPageComponent *page)
        : stack(new TorvixPages(nullptr, page))
    {
        window.resize(1024, 768);
        stack->setParent(&window);
        stack->resize(window.size());
        window.show();
        view = qobject_cast<TorvixListPage *>(stack->pagesL.last()->pageView);
        view->DelayedInit(); // the first layout, which a timer runs a little later
        orvixtest::runPendingEvents();
    }

    QWidget window;
    TorvixPages *stack;
    TorvixListPage *view;
};

void BM_BuildAndShowPage(benchmark::State &state)
{
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(int(state.range(0)));
    for (auto _ : state) {
        auto shown = std::make_unique<ShownPage>(page.get());
        benchmark::DoNotOptimize(shown->view->cells.size());
        state.PauseTiming();
        shown.reset();
        orvixtest::runPendingEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_BuildAndShowPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollLargePage(benchmark::State &state)
{
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(int(state.range(0)));
    const ShownPage shown(page.get());
    TorvixListPage *view = shown.view;
    QScrollBar *scroll = view->verticalScrollBar();
    for (auto _ : state) {
        // Down by a screen, and back to the top at the end.
        const int next = scroll->value() + view->viewport()->height();
        scroll->setValue(next > scroll->maximum() ? 0 : next);
        orvixtest::runPendingEvents();
    }
    state.counters["built"] = double(view->cells.size());
}
BENCHMARK(BM_ScrollLargePage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CreatePlainWidgets(benchmark::State &state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        auto window = std::make_unique<QScrollArea>();
        window->resize(1024, 768);
        auto *content = new QWidget;
        content->resize(1024, rows * 50);
        for (int r = 0; r < rows; ++r) {
            auto *row = new QWidget(content);
            row->setGeometry(0, r * 50, 1024, 50);
        }
        window->setWidget(content);
        window->show();
        orvixtest::runPendingEvents();
        benchmark::DoNotOptimize(content->children().size());
        state.PauseTiming();
        window.reset();
        orvixtest::runPendingEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CreatePlainWidgets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
