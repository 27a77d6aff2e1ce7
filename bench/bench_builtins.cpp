// Benchmarks of the heavy built-ins: sorting large number arrays, joining and
// splitting long lists, IsMatch and Format by picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "language/PictureFormat.h"
#include "language/RegexMatch.h"

namespace {

// Length of the arrays that the sort and join benchmarks build. BM_SplitJoin spells the same
// 100000 out inside its script text, so change both to keep the figures comparable.
constexpr int kCount = 100000;

// One method call on a hand-built receiver, so a run measures the method alone.
class MethodCall {
public:
    // Lays the code out as receiver, optional argument, then method, and gives the method the
    // indexes of the entries before it: {0} without an argument, {0, 1} with one. The method token
    // must be pushed after that loop, or it would list itself as an operand.
    MethodCall(const char16_t* keyword, CToken* receiver, CToken* argument = nullptr) {
        CodeVector& code = m_code.Code();
        code.push_back(receiver);
        if (argument) code.push_back(argument);
        m_method = new CToken(CTazmoLanguage::GetKeywordTable()->at(CString(keyword)));
        // The kind is set on the new token built from the keyword table's entry, not on the entry
        // itself.
        m_method->m_kind = TK_Method;
        for (int i = 0; i < static_cast<int>(code.size()); ++i) m_method->m_operands.Add(static_cast<DWORD>(i));
        code.push_back(m_method);
    }
    void Run(benchmark::State& state) {
        int runError = 0;
        for (auto _ : state) {
            if (!m_language.EvaluateMethod(m_method, m_code.Code(), &runError)) {
                // SkipWithError only marks the run as failed and does not leave the loop, so the
                // return is needed.
                state.SkipWithError("method failed");
                return;
            }
            benchmark::DoNotOptimize(m_method->m_numbers.data());
        }
    }

private:
    CCoreLanguage m_language;
    CompiledCode m_code;
    CToken* m_method = nullptr;
};

// Numbers in no order, the same every run.
CToken* ScatteredNumbers() {
    std::vector<double> numbers;
    uint32_t state = 12345;
    for (int i = 0; i < kCount; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which is what keeps this generator going. The
        // shift drops the low bits, which repeat in short cycles, and leaves 0 to 16777215, so
        // values run from 0 to 16777.215. The first state is 87628868, which gives 342300 and so
        // 342.3.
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

// The receiver is built before the timed loop starts, and the temporary lives until Run returns.
// The fixed seed gives Sort, SortDesc and Join the same numbers.
void BM_SortNumbers(benchmark::State& state) { MethodCall(u"Sort", ScatteredNumbers()).Run(state); }
BENCHMARK(BM_SortNumbers)->Unit(benchmark::kMillisecond);

void BM_SortDescNumbers(benchmark::State& state) { MethodCall(u"SortDesc", ScatteredNumbers()).Run(state); }
BENCHMARK(BM_SortDescNumbers)->Unit(benchmark::kMillisecond);

void BM_JoinNumbers(benchmark::State& state) { MethodCall(u"Join", ScatteredNumbers(), Text(u",")).Run(state); }
BENCHMARK(BM_JoinNumbers)->Unit(benchmark::kMillisecond);

void BM_JoinWholeNumbers(benchmark::State& state) {
    std::vector<int> numbers;
    // The largest value is 99999 * 37 = 3699963, well inside an int. Whole numbers here contrast
    // with the three-decimal fractions of BM_JoinNumbers.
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
    CompiledCode code;
    int e = 0, s = 0, l = 0;
    // Compiled once outside the loop. Each pass still runs both script lines, so building the list
    // and its first Join are timed along with the Split.
    if (!language.CompileScript(u"DIM list = {1 To 100000}.Join(\",\")\nlist.Split(\",\").Join(\";\")", &code.Code(),
                                &e, &s, &l)) {
        state.SkipWithError("script refused");
        return;
    }
    for (auto _ : state) {
        CToken* result = nullptr;
        int runError = 0;
        // The result is read only after Execute succeeds; an empty text counts as a failure too,
        // since the joined list cannot be empty.
        if (!language.Execute(&code.Code(), &result, &runError, nullptr) || result->m_text.IsEmpty()) {
            state.SkipWithError("no Split result");
            break;
        }
        benchmark::DoNotOptimize(result->m_text.GetLength());
    }
}
BENCHMARK(BM_SplitJoin)->Unit(benchmark::kMillisecond);

// Compiles once and times Execute alone, so figures from here include running the script but not
// lexing or compiling it.
void RunScript(benchmark::State& state, const char16_t* script) {
    CCoreLanguage language;
    CompiledCode code;
    int e = 0, s = 0, l = 0;
    if (!language.CompileScript(script, &code.Code(), &e, &s, &l)) {
        state.SkipWithError("script refused");
        return;
    }
    CToken* result = nullptr;
    int runError = 0;
    for (auto _ : state) {
        if (!language.Execute(&code.Code(), &result, &runError, nullptr)) {
            state.SkipWithError("run failed");
            break;
        }
        benchmark::DoNotOptimize(result->m_number);
    }
}

// The same pattern is written out in the script of BM_IsMatchMethodEmail; keep the two equal if
// their times are to be compared.
const char16_t kEmailPattern[] = u"^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$";

void BM_IsMatchMethodEmail(benchmark::State& state) {
    RunScript(state, u"\"first.last@example.co.uk\".IsMatch(\"^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$\")");
}
BENCHMARK(BM_IsMatchMethodEmail);

// A cached pattern searched over a long text that holds no match.
void BM_IsMatchLongText(benchmark::State& state) {
    // The text grows by whole phrases of 35 units until it reaches the requested length: for 1000
    // that takes 29 phrases, or 1015 units.
    std::u16string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += u"lorem ipsum 12-345 dolor sit amet, ";
    // The pattern wants three digits, a hyphen and four digits, while the text only offers 12-345,
    // so the search has to go through to the end.
    const CString subject(text), pattern(u"\\b[0-9]{3}-[0-9]{4}\\b");
    for (auto _ : state) benchmark::DoNotOptimize(IsRegexMatch(subject, pattern));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_IsMatchLongText)->Arg(1000)->Arg(100000);

// Every call a new pattern: checking, translating and compiling each time.
void BM_IsMatchUncachedPattern(benchmark::State& state) {
    const CString subject(u"first.last@example.co.uk");
    int n = 0;
    for (auto _ : state) {
        CString pattern(kEmailPattern);
        pattern += u"|x";
        // Three letters spell n in base 26, lowest digit first: n = 27 gives "|xbba". A pattern
        // comes back only after 26 * 26 * 26 = 17576 passes.
        pattern += CString(std::u16string(1, static_cast<char16_t>(u'a' + n % 26)));
        pattern += CString(std::u16string(1, static_cast<char16_t>(u'a' + (n / 26) % 26)));
        pattern += CString(std::u16string(1, static_cast<char16_t>(u'a' + (n / 676) % 26)));
        ++n;
        benchmark::DoNotOptimize(IsRegexMatch(subject, pattern));
    }
}
BENCHMARK(BM_IsMatchUncachedPattern);

// A catastrophic pattern stopped by the work limits.
void BM_IsMatchCatastrophic(benchmark::State& state) {
    // The subject does contain a b, but the exclamation mark cuts it off from the letters before
    // it, so nothing matches. A backtracking matcher could split the 40 letters among the groups
    // in 2^39 ways before giving up.
    const CString subject(std::u16string(40, u'a') + u"!b"), pattern(u"(a+)+b");
    for (auto _ : state) benchmark::DoNotOptimize(IsRegexMatch(subject, pattern));
}
BENCHMARK(BM_IsMatchCatastrophic);

void BM_FormatNumberPictureMethod(benchmark::State& state) {
    RunScript(state, u"1234567.891.Format(\"#,##0.00\")");
}
BENCHMARK(BM_FormatNumberPictureMethod);

void BM_FormatDatePictureMethod(benchmark::State& state) {
    RunScript(state, u"#25/12/2012 15:07#.Format(\"dddd d MMMM yyyy, HH:mm\")");
}
BENCHMARK(BM_FormatDatePictureMethod);

void BM_FormatNumberPicture(benchmark::State& state) {
    const CString picture(u"Total: #,##0.00 EUR"), none;
    double v = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumberPictureInLocale(picture, 0x409, v, none, none));
        // A new value for each pass, so number lengths vary and the thousands separator comes into
        // play from the second pass, at 1235.067.
        v += 1234.567;
    }
}
BENCHMARK(BM_FormatNumberPicture);

} // namespace
