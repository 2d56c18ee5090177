// Built-in pictures are drawn when first asked for and then come from a cache:
// drawing must stay cheap enough for a page full of icons, and a cache hit
// must cost next to nothing.
#include "widgets/BuiltinImages.h"
#include "bench/support/PairedPasses.h"
#include "widgets/GlyphPicture.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DrawIconGlyph(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(glyphPicture(QStringLiteral("lightbulb+timer"), 96));
}
BENCHMARK(BM_DrawIconGlyph);

void BM_CachedIcon(benchmark::State &state)
{
    BuiltinImages::builtinIcon(7, 96);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuiltinImages::builtinIcon(7, 96));
}
BENCHMARK(BM_CachedIcon);

// A size larger than base that no call of this program asked for before, in any repetition:
// the picture cache (which keeps the latest pictures) never has it, so each call draws anew.
QSize freshSize(QSize base)
{
    static int step = 0;
    ++step;
    return base + QSize(step % 500, step / 500);
}

void BM_DrawFloorPlan(benchmark::State &state)
{
    for (auto _ : state) {
        const QSize size = freshSize(QSize(600, 400));
        benchmark::DoNotOptimize(
            BuiltinImages::namedPicture(QStringLiteral("demo1_floorplan"), size));
    }
}
BENCHMARK(BM_DrawFloorPlan)->Unit(benchmark::kMillisecond);

// The start screen's landscape, drawn at a new size each time as at every start, beside a bare
// fill of a picture of that size: the least any picture of the start screen costs.
constexpr QSize seasonSize(1500, 1000);

void BM_DrawSeasonPicture(benchmark::State &state)
{
    PairedPasses passes(state);
    for (auto _ : state) {
        const QSize size = freshSize(seasonSize);
        passes.run(
            [&] {
                benchmark::DoNotOptimize(
                    BuiltinImages::namedPicture(QStringLiteral("winter.jpeg"), size));
            },
            [&] {
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                benchmark::DoNotOptimize(image);
            });
    }
}
BENCHMARK(BM_DrawSeasonPicture)->Unit(benchmark::kMillisecond);

} // namespace
