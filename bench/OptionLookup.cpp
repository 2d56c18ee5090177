// Option lookups run for every option of every component while pages are
// built, and each splits the whole option text again.
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"

#include <benchmark/benchmark.h>

namespace {

const QString options =
    QStringLiteral("min=0,max=100,step=0.5,unit=*g;C,icon=12,color=FF336699,pin=1234,showvalue=1,"
                   "decimals=1,longpress=1,style=2,group=1/3/7,eis=9.001,label=\"Living, room\"");

void BM_GetOptionValue(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetOptionValue(options, QStringLiteral("eis")));
}
BENCHMARK(BM_GetOptionValue);

void BM_StrToFloatSafe(benchmark::State &state)
{
    const QString value = QStringLiteral(" 21,5 ");
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToFloatSafe(value, 0));
}
BENCHMARK(BM_StrToFloatSafe);

} // namespace
