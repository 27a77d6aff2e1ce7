// Benchmarks of the heavy built-ins: sorting large number arrays, joining and
// splitting long lists.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "language/CCoreLanguage.h"

namespace {

constexpr int kCount = 100000;

// One method call on a hand-built receiver, so a run measures the method alone.
class MethodCall {
public:
    MethodCall(const char16_t* keyword, CToken* receiver, CToken* argument = nullptr) {
        m_code.push_back(receiver);
        if (argument) m_code.push_back(argument);
        m_method = new CToken(CTazmoLanguage::GetKeywordTable()->at(CString(keyword)));
        m_method->m_kind = TK_Method;
        for (int i = 0; i < static_cast<int>(m_code.size()); ++i) m_method->m_operands.Add(static_cast<DWORD>(i));
        m_code.push_back(m_method);
    }
    ~MethodCall() { DeleteTokens(&m_code); }
    void Run(benchmark::State& state) {
        int runError = 0;
        for (auto _ : state) {
            if (!m_language.EvaluateMethod(m_method, m_code, &runError)) {
                state.SkipWithError("method failed");
                return;
            }
            benchmark::DoNotOptimize(m_method->m_numbers.data());
        }
    }

private:
    CCoreLanguage m_language;
    CodeVector m_code;
    CToken* m_method = nullptr;
};

// Numbers in no order, the same every run.
CToken* ScatteredNumbers() {
    std::vector<double> numbers;
    uint32_t state = 12345;
    for (int i = 0; i < kCount; ++i) {
        state = state * 1664525u + 1013904223u;
        numbers.push_back(static_cast<double>(state >> 8) / 1000.0);
    }
    auto* t = new CToken();
    t->SetNumberArray(numbers);
    return t;
}

CToken* Text(const char16_t* text) {
    auto* t = new CToken();
    t->SetString(CString(text));
    return t;
}

void BM_SortNumbers(benchmark::State& state) { MethodCall(u"Sort", ScatteredNumbers()).Run(state); }
BENCHMARK(BM_SortNumbers)->Unit(benchmark::kMillisecond);

void BM_SortDescNumbers(benchmark::State& state) { MethodCall(u"SortDesc", ScatteredNumbers()).Run(state); }
BENCHMARK(BM_SortDescNumbers)->Unit(benchmark::kMillisecond);

void BM_JoinNumbers(benchmark::State& state) { MethodCall(u"Join", ScatteredNumbers(), Text(u",")).Run(state); }
BENCHMARK(BM_JoinNumbers)->Unit(benchmark::kMillisecond);

void BM_JoinWholeNumbers(benchmark::State& state) {
    std::vector<int> numbers;
    for (int i = 0; i < kCount; ++i) numbers.push_back(i * 37);
    auto* array = new CToken();
    array->SetNumberArrayFromInts(numbers);
    MethodCall(u"Join", array, Text(u";")).Run(state);
}
BENCHMARK(BM_JoinWholeNumbers)->Unit(benchmark::kMillisecond);

void BM_JoinStrings(benchmark::State& state) {
    CStringArray items;
    for (int i = 0; i < kCount; ++i) items.Add(CString(u"item") + CString::FromUtf8(std::to_string(i)));
    auto* array = new CToken();
    array->SetStringArray(items);
    MethodCall(u"Join", array, Text(u", ")).Run(state);
}
BENCHMARK(BM_JoinStrings)->Unit(benchmark::kMillisecond);

// A list split into its items and joined again, as scripts do with answer lists.
void BM_SplitJoin(benchmark::State& state) {
    CCoreLanguage language;
    CodeVector code;
    int e = 0, s = 0, l = 0;
    if (!language.CompileScript(u"DIM list = {1 To 100000}.Join(\",\")\nlist.Split(\",\").Join(\";\")", &code, &e,
                                &s, &l)) {
        state.SkipWithError("script refused");
        return;
    }
    for (auto _ : state) {
        CToken* result = nullptr;
        int runError = 0;
        if (!language.Execute(&code, &result, &runError, nullptr) || result->m_text.IsEmpty()) {
            state.SkipWithError("no Split result");
            break;
        }
        benchmark::DoNotOptimize(result->m_text.GetLength());
    }
    DeleteTokens(&code);
}
BENCHMARK(BM_SplitJoin)->Unit(benchmark::kMillisecond);

} // namespace
