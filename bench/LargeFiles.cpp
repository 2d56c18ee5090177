// Local files that grew large are read while the program starts: the value cache, the
// image index (a compressed file). Each at two sizes, ten times apart, so that a cost
// that grows faster than the file shows; beside each, a bare pass over the same bytes.
#include "bench/support/PairedPasses.h"
#include "core/CompressedFile.h"
#include "core/StatusStore.h"
#include "core/TypedValueStream.h"
#include "widgets/TLocalImages.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A value cache of that many lines, written once per size.
QString valueCacheFile(int lines)
{
    const QString path = folder().filePath(QStringLiteral("status.%1.olf").arg(lines));
    if (!QFile::exists(path)) {
        QByteArray text("\xEF\xBB\xBF");
        for (int i = 0; i < lines; ++i)
            text += "1.1/" + QByteArray::number(i / 256) + '/' + QByteArray::number(i % 256) +
                    ".I1=" + QByteArray::number(i % 100) + '\n';
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    return path;
}

// An image index of that many entries, written once per size.
QString imageIndexFile(int entries)
{
    const QString path = folder().filePath(QStringLiteral("ImageInfo.%1.dat").arg(entries));
    if (!QFile::exists(path)) {
        TypedValueWriter writer;
        writer.writeListStart();
        for (int i = 0; i < entries; ++i) {
            TImageInfo entry;
            entry.identifier = 100000 + i;
            entry.profile = 1;
            entry.version = 1;
            entry.itype = 1 + i % 2;
            entry.loaded = true;
            writeImageInfo(writer, entry);
        }
        writer.writeListEnd();
        SaveCompressedFile(path, writer.bytes());
    }
    return path;
}

// What the program does with the file, beside a bare read of the same bytes. One untimed
// pass of each first: the file is then in the system's cache, and the allocator has had
// blocks of the file's size once (the first of a process comes from fresh pages of the
// system, which cost several times a later one's and would weigh on whichever benchmark
// the random order runs first). A set number of iterations, so that each run times the same.
void BM_LoadValueCache(benchmark::State &state)
{
    const QString path = valueCacheFile(int(state.range(0)));
    const auto program = [&] {
        StatusStore store;
        store.load(path);
        benchmark::DoNotOptimize(store.value(QStringLiteral("1.1/0/0.I1")));
    };
    const auto bare = [&] {
        // The bare read: the file's text, split into lines.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        qsizetype lines = 0;
        for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
             at = text.indexOf(QLatin1Char('\n'), at + 1))
            ++lines;
        benchmark::DoNotOptimize(lines);
    };
    program();
    bare();
    PairedPasses passes(state);
    for (auto _ : state)
        passes.run(program, bare);
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_LoadValueCache)->Arg(100000)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadValueCache)->Arg(1000000)->Iterations(4)->Unit(benchmark::kMillisecond);

// As the value cache: untimed passes first, a set number of iterations.
void BM_LoadImageIndex(benchmark::State &state)
{
    const QString path = imageIndexFile(int(state.range(0)));
    const auto program = [&] {
        TLocalImages images;
        TypedValueReader reader(*LoadCompressedFile(path));
        images.LoadFromReader(reader);
        benchmark::DoNotOptimize(images.findImageInfo(100000));
    };
    // The bare read: the file inflated.
    const auto bare = [&] { benchmark::DoNotOptimize(LoadCompressedFile(path)->size()); };
    program();
    bare();
    PairedPasses passes(state);
    for (auto _ : state)
        passes.run(program, bare);
    state.counters["entries"] = double(state.range(0));
}
BENCHMARK(BM_LoadImageIndex)->Arg(100000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadImageIndex)->Arg(1000000)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
