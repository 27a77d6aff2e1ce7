// Benchmark of the Compile road: the example package compiled against the
// example survey (both loaded once), the same from cold (survey and package
// loaded for each Compile), and the heap in use across 100,000 Compiles.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "control/CKELEngineCtrl.h"
#include "platform/CString.h"
#include "tests/support/RepoFiles.h"

namespace {

const CString& SurveyText() {
    static const CString text = CString::FromUtf8(ReadFileBytes(RepoPath("examples/survey.xml")));
    return text;
}

const CString& PackagePath() {
    static const CString path = CString::FromUtf8(RepoPath("examples/kel/RatingStars").string());
    return path;
}

// Loads the example into the control; false when a load fails.
bool LoadExample(CKELEngineCtrl& control) {
    if (control.LoadSurveyXML(SurveyText()) != 0 || control.LoadKELFile(PackagePath()) != 0) return false;
    control.SetVariable(u"starSize", u"32");
    control.SetBrowser(u"name: Edge, version: 120", u"screen-width: 1920", u"javascript: 1");
    control.SetActiveQuestion(u"AGE");
    return true;
}

// One Compile of the output the conditions choose; false unless it returns 0.
bool CompileOnce(CKELEngineCtrl& control, size_t* bytes) {
    CString message, outputId, head, placeholder, foot;
    const int result = control.Compile(message, outputId, head, placeholder, foot);
    *bytes = static_cast<size_t>(head.GetLength() + placeholder.GetLength() + foot.GetLength());
    return result == 0;
}

void BM_CompileExample(benchmark::State& state) {
    CKELEngineCtrl control;
    if (!LoadExample(control)) return state.SkipWithError("the example does not load");
    size_t bytes = 0;
    for (auto _ : state) {
        if (!CompileOnce(control, &bytes)) return state.SkipWithError("Compile did not return 0");
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["html_units"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileExample)->Unit(benchmark::kMicrosecond);

void BM_LoadAndCompileCold(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        CKELEngineCtrl control;
        if (!LoadExample(control)) return state.SkipWithError("the example does not load");
        if (!CompileOnce(control, &bytes)) return state.SkipWithError("Compile did not return 0");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LoadAndCompileCold)->Unit(benchmark::kMicrosecond);

// The heap in use after 1,000 Compiles and after 100,000 more: a Compile
// keeps nothing, so the two agree.
void BM_CompileMemory(benchmark::State& state) {
    constexpr int kWarmUp = 1000;
    constexpr int kCompiles = 100000;
    for (auto _ : state) {
        CKELEngineCtrl control;
        if (!LoadExample(control)) return state.SkipWithError("the example does not load");
        size_t bytes = 0;
        for (int i = 0; i < kWarmUp; ++i) CompileOnce(control, &bytes);
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < kCompiles; ++i)
            if (!CompileOnce(control, &bytes)) return state.SkipWithError("Compile did not return 0");
        const size_t after = mallinfo2().uordblks;
        state.counters["heap_before_kb"] = static_cast<double>(before) / 1024;
        state.counters["heap_after_kb"] = static_cast<double>(after) / 1024;
        state.counters["growth_bytes"] = static_cast<double>(after) - static_cast<double>(before);
    }
}
BENCHMARK(BM_CompileMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
