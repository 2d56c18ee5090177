// A persistent connection's block that never ends: the framer takes it in reads of 16 KiB
// up to 1, 4 and 16 MiB; its time must grow with the size, not with its square. Beside it, a
// bare pass that appends the same reads and looks for the marker in each read alone.
#include "core/GatewayFramer.h"
#include "bench/support/PairedPasses.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype readSize = 16 * 1024;

const QByteArray &oneRead()
{
    static const QByteArray read(readSize, 'v');
    return read;
}

void BM_FramerNeverEndingBlock(benchmark::State &state)
{
    const qsizetype total = state.range(0) * 1024 * 1024;
    const QByteArray marker = QByteArrayLiteral("\xC2\xA7"
                                                "ENDRESULT\xC2\xA7");
    PairedPasses passes(state);
    for (auto _ : state) {
        passes.run(
            [&] {
                GatewayFramer framer;
                for (qsizetype fed = 0; fed < total; fed += readSize)
                    benchmark::DoNotOptimize(framer.feed(oneRead()));
                benchmark::DoNotOptimize(framer.pendingSize());
            },
            [&] {
                QByteArray buffer;
                for (qsizetype fed = 0; fed < total; fed += readSize) {
                    buffer += oneRead();
                    benchmark::DoNotOptimize(oneRead().indexOf(marker));
                }
                benchmark::DoNotOptimize(buffer.size());
            });
    }
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_FramerNeverEndingBlock)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
