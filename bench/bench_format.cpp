// Benchmarks of the formatter on its hot paths: FormatNumber's "%.16g" and "%d".
#include "platform/Format.h"

#include <benchmark/benchmark.h>

namespace {

// Times FormatText with a floating-point format, an integer format and a mix of text pieces,
// building a new CString in each pass. The floating-point benchmark cycles through this table by
// index modulo its size, so fractions, whole numbers, a negative and very large or small values
// all weigh equally.
const double kValues[] = {0.5, 1.0 / 7, -999999.99, 123456789012.0, 1e16, 3.0, 2.675, 1e-5};

void BM_SixteenDigits(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        CString s = FormatText(u"%.16g", kValues[i++ % std::size(kValues)]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SixteenDigits);

void BM_Integer(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        CString s = FormatText(u"%d", n++);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Integer);

void BM_Mixed(benchmark::State& state) {
    for (auto _ : state) {
        CString s = FormatText(u"<%s src=\"%s\"%s></%s>", u"img", u"pic.png", u" alt=\"x\"", u"img");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Mixed);

} // namespace
