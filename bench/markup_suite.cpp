// Google Benchmark suite: the markup passes over a generated page of the
// largest size converted, against the plain reference passes.
#include "engine/text_decoding.h"
#include "markup/markup_converter.h"
#include "markup_generator.h"
#include "reference_markup.h"

#include <benchmark/benchmark.h>

using namespace quillon;

namespace {

// Builds a page of MarkupSizeLimit bytes with the requested number of tags and turns it into
// working text before any timing.
QString workingPage(int tags)
{
    return markupWorkingText(decodeText(test::generateMarkupPage(MarkupSizeLimit, tags)));
}

void markupPasses(benchmark::State& state)
{
    // The page is built outside the loop, so only the passes are timed.
    const QString page = workingPage(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(convertMarkupText(page, [](const QString&) {}));
    // Every iteration counts MarkupSizeLimit bytes, the generated page's size, so both benchmarks
    // report comparable throughput.
    state.SetBytesProcessed(state.iterations() * MarkupSizeLimit);
}

void referencePasses(benchmark::State& state)
{
    const QString page = workingPage(int(state.range(0)));
    for (auto _ : state) {
        QStringList captions;
        benchmark::DoNotOptimize(test::referenceConvert(page, &captions));
    }
    state.SetBytesProcessed(state.iterations() * MarkupSizeLimit);
}

} // namespace

// Each benchmark runs at 500 and at 5000 tags.
BENCHMARK(markupPasses)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(referencePasses)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
