// Benchmarks of the script pipeline: lexing and compiling, and running compiled code.
#include <benchmark/benchmark.h>

#include <string>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"

namespace {

// 200 lines: blocks of declarations, a loop with a branch, calls and set tests.
CString TwoHundredLines() {
    CString text;
    // Each block writes ten lines with variable names of its own, a0 to a19 for instance, so that
    // no name is declared twice.
    for (int block = 0; block < 20; ++block) {
        CString n, code;
        n.Format(u"%d", block);
        code.Format(u"%d", block + 1);
        text += u"DIM a" + n + u" = " + n + u"\n";
        text += u"DIM s" + n + u" = \"x" + n + u"\"\n";
        text += u"DIM v" + n + u" = {1;2;3} + {4;5} - {" + code + u"}\n";
        text += u"DIM i" + n + u"\n";
        text += u"FOR i" + n + u" = 1 To 10\n";
        text += u"  a" + n + u" = a" + n + u" + i" + n + u" * 2 - 1\n";
        text += u"  IF a" + n + u" > 5 And Len(s" + n + u") < 40 THEN\n";
        text += u"    s" + n + u" = s" + n + u" + Mid(\"abcdef\", 2, 3)\n";
        text += u"  ENDIF\n";
        text += u"NEXT\n";
    }
    // Reads the variable of the last block, so the 19 must follow the block count above.
    text += u"a19 + ForSum(\"k\", 3, k)";
    return text;
}

class Compiled {
public:
    explicit Compiled(const char16_t* script) { ok = language.CompileScript(script, &code.Code(), &e, &s, &l); }
    bool Run(CToken** result) {
        int runError = 0;
        return language.Execute(&code.Code(), result, &runError, nullptr);
    }
    CCoreLanguage language;
    CompiledCode code;
    bool ok = false;
    int e = 0, s = 0, l = 0;
};

void RunCompiled(benchmark::State& state, const char16_t* script) {
    Compiled c(script);
    if (!c.ok) {
        state.SkipWithError("script refused");
        return;
    }
    CToken* result = nullptr;
    for (auto _ : state) {
        if (!c.Run(&result)) {
            state.SkipWithError("run failed");
            return;
        }
        benchmark::DoNotOptimize(result->m_number);
    }
}

// A long flat script: n declarations, then n statements each reading one of them in parentheses.
CString ManyDeclarations(int n) {
    CString text;
    // All declarations come before the first use, so each name in the second half is looked up
    // among n names. For n = 2 the lines are DIM x0 = 1, DIM x1 = 1, x0 = (x0), x1 = (x1) and 1.
    for (int k = 0; k < n; ++k) {
        CString name;
        name.Format(u"x%d", k);
        text += u"DIM " + name + u" = 1\n";
    }
    for (int k = 0; k < n; ++k) {
        CString name;
        name.Format(u"x%d", k);
        text += name + u" = (" + name + u")\n";
    }
    return text + u"1";
}

// n aggregates added up on one line, each declaring its own counter.
CString ChainedAggregates(int n) {
    CString text;
    for (int k = 0; k < n; ++k) {
        CString term;
        // The number goes in twice, once for the counter's name in quotes and once for the
        // expression that reads it: ForSum("i0", 1, i0) for k = 0.
        term.Format(u"ForSum(\"i%d\", 1, i%d)", k, k);
        // The first term has no plus sign before it.
        text += (k ? u" + " : u"") + term;
    }
    return text;
}

void CompileText(benchmark::State& state, const CString& text) {
    CCoreLanguage language;
    for (auto _ : state) {
        CompiledCode code;
        int e = 0, s = 0, l = 0;
        if (!language.CompileScript(text, &code.Code(), &e, &s, &l)) {
            const std::string why = "script refused: error " + std::to_string(e) + " at " + std::to_string(s);
            state.SkipWithError(why.c_str());
            return;
        }
        benchmark::DoNotOptimize(code.Code().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.GetLength() * 2);
}

void BM_CompileScript200Lines(benchmark::State& state) { CompileText(state, TwoHundredLines()); }
BENCHMARK(BM_CompileScript200Lines);

// Compile time must grow with the script, not with its square: a host compiles every page.
void BM_CompileManyDeclarations(benchmark::State& state) {
    CompileText(state, ManyDeclarations(static_cast<int>(state.range(0))));
}
// The second size is double the first: linear growth shows as about twice the time, quadratic
// growth as about four times.
BENCHMARK(BM_CompileManyDeclarations)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CompileChainedAggregates(benchmark::State& state) {
    CompileText(state, ChainedAggregates(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CompileChainedAggregates)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The prefix, the opener n times and, when a closer is given, "1" and the closer n times.
CString Nest(const char16_t* prefix, const char16_t* open, const char16_t* close, int n) {
    std::u16string text = prefix;
    for (int k = 0; k < n; ++k) text += open;
    if (close) {
        text += u"1";
        for (int k = 0; k < n; ++k) text += close;
    }
    return CString(text);
}

// A nest far past the bound is refused at its 201st opener, or at its first one when it
// is never closed, for about what reading it costs: the closers alone show that cost.
struct NestForm {
    const char* name;
    const char16_t* prefix;
    const char16_t* open;
    const char16_t* close; // nullptr: never closed
    int expected;
};
const NestForm kNestForms[] = {
    {"closers", u"", u")", nullptr, SE_UnexpectedParen},
    {"parens", u"", u"(", nullptr, SE_UnclosedParen},
    {"indexes", u"DIM d = {1}\n", u"d[", nullptr, SE_UnclosedBracket},
    {"not_calls", u"", u"Not(", nullptr, SE_UnclosedParen},
    {"parens_closed", u"", u"(", u")", SE_UnclosedParen},
    {"indexes_closed", u"DIM d = {1}\n", u"d[", u"]", SE_UnclosedBracket},
    {"not_calls_closed", u"", u"Not(", u")", SE_UnclosedParen},
};

void BM_RefuseDeepNest(benchmark::State& state, const NestForm& form) {
    const CString text = Nest(form.prefix, form.open, form.close, static_cast<int>(state.range(0)));
    CCoreLanguage language;
    for (auto _ : state) {
        CompiledCode code;
        int e = 0, s = 0, l = 0;
        if (language.CompileScript(text, &code.Code(), &e, &s, &l) || e != form.expected) {
            state.SkipWithError("not refused as expected");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.GetLength() * 2);
}

const bool kNestsRegistered = [] {
    for (const NestForm& form : kNestForms) {
        const std::string name = std::string("BM_RefuseDeepNest/") + form.name;
        benchmark::RegisterBenchmark(name.c_str(), BM_RefuseDeepNest, form)
            ->Arg(1000000)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

void BM_RunForLoopSum(benchmark::State& state) {
    // The sum reaches 5000050000, more than a 32-bit integer can hold.
    RunCompiled(state, u"DIM s = 0\nDIM i\nFOR i = 1 To 100000\n  s = s + i\nNEXT\ns");
}
BENCHMARK(BM_RunForLoopSum)->Unit(benchmark::kMillisecond);

void BM_RunStringBuilding(benchmark::State& state) {
    RunCompiled(state, u"DIM s = \"\"\nDIM i\nFOR i = 1 To 1000\n  s = s + \"ab\" + i\nNEXT\nLen(s)");
}
BENCHMARK(BM_RunStringBuilding)->Unit(benchmark::kMicrosecond);

void BM_RunSetTests(benchmark::State& state) {
    // The codes tested, 2 to 7, all lie within v, so no test fails for want of a member.
    RunCompiled(state, u"DIM v = {1 To 100}\nDIM n = 0\nDIM i\nFOR i = 1 To 1000\n"
                       u"  IF v Has {3;7} And v HasAll {5;6} And {2;4} HasAndNoOther v THEN\n"
                       u"    n = n + 1\n  ENDIF\nNEXT\nn");
}
BENCHMARK(BM_RunSetTests)->Unit(benchmark::kMicrosecond);

// Work inside single tokens: each of these took tens of seconds before values
// were shared and appends amortised; all stay well under a second.
void BM_RunForSetOfHundredThousand(benchmark::State& state) {
    RunCompiled(state, u"ForSet(\"k\", 100000, k).Count");
}
BENCHMARK(BM_RunForSetOfHundredThousand)->Unit(benchmark::kMillisecond);

void BM_RunMillionAppends(benchmark::State& state) {
    RunCompiled(state, u"DIM s = \"\"\nDIM i\nFOR i = 1 To 1000000\n  s = s + \"x\"\nNEXT\ns.Length");
}
BENCHMARK(BM_RunMillionAppends)->Unit(benchmark::kMillisecond);

void BM_RunReadsOfHugeArray(benchmark::State& state) {
    RunCompiled(state, u"DIM d = Range(1, 10000000)\nForSum(\"k\", 1000, d[k])");
}
BENCHMARK(BM_RunReadsOfHugeArray)->Unit(benchmark::kMillisecond);

// A text doubled until it passes the default budget of 1 GiB: the run stops
// with the budget's run error in about a second.
void BM_RunDoublingToTheBudget(benchmark::State& state) {
    Compiled c(u"DIM s = \"x\"\nDIM i\nFOR i = 1 To 40\n  s = s + s\nNEXT\ns.Length");
    for (auto _ : state) {
        CToken* result = nullptr;
        int runError = 0;
        if (c.language.Execute(&c.code.Code(), &result, &runError, nullptr) || runError != SE_MemoryBudgetExceeded) {
            state.SkipWithError("the run was not stopped by the budget");
            return;
        }
    }
}
BENCHMARK(BM_RunDoublingToTheBudget)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
