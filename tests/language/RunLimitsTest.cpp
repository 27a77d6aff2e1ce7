// Hostile scripts against the limits of one run: loops over NaN bounds end, work
// inside one token is amortised or counted against the step limit, and value
// memory stops the run at the budget with its own run error.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "language/CCoreLanguage.h"
#include "platform/CMemoryException.h"
#include "tests/language/TestSupport.h"
#include "tests/support/HostProcess.h"

namespace {

// What a run gave, with its run error and its time.
struct RunResult {
    bool compiled = false;
    bool ran = false;
    int runError = 0;
    std::string text;
    double seconds = 0;
};

RunResult RunWith(const char16_t* script, int64_t stepLimit = 0, int64_t memoryLimit = int64_t{1} << 30) {
    CCoreLanguage language;
    language.m_stepLimit = stepLimit;
    language.m_memoryLimit = memoryLimit;
    RunResult r;
    CodeVector code;
    int e = 0, s = 0, l = 0;
    r.compiled = language.CompileScript(script, &code, &e, &s, &l);
    if (!r.compiled) {
        ADD_FAILURE() << "refused: " << e << " at " << s;
        return r;
    }
    const auto start = std::chrono::steady_clock::now();
    CToken* result = nullptr;
    r.ran = language.Execute(&code, &result, &r.runError, nullptr);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.ran) r.text = language.ValueToString(result).ToUtf8();
    DeleteTokens(&code);
    return r;
}

struct ScriptCase {
    const char* name;
    const char16_t* script;
    const char* expected;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// A NaN bound or count runs no pass: the loop ends at once with its starting value.
class NaNBounds : public testing::TestWithParam<ScriptCase> {};

TEST_P(NaNBounds, EndAtOnce) {
    const RunResult r = RunWith(GetParam().script, 100000);
    ASSERT_TRUE(r.ran) << "run error " << r.runError;
    EXPECT_EQ(r.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, NaNBounds,
    testing::Values(
        ScriptCase{"ForToNaN", u"DIM i\nDIM n = 0\nFOR i = 1 To Pow(-1, 0.5)\n  n = n + 1\nNEXT\nn", "0"},
        ScriptCase{"ForFromNaN", u"DIM i\nDIM n = 0\nFOR i = Pow(-1, 0.5) To 3\n  n = n + 1\nNEXT\nn", "0"},
        ScriptCase{"ForSumNaN", u"ForSum(\"k\", Pow(-1, 0.5), k)", "0"},
        ScriptCase{"ForSetNaN", u"ForSet(\"k\", Pow(-1, 0.5), k).Count", "0"},
        ScriptCase{"ForMaxNaN", u"ForMax(\"k\", Pow(-1, 0.5), k)", "-999999.99"},
        ScriptCase{"ForMinNaN", u"ForMin(\"k\", Pow(-1, 0.5), k)", "-999999.99"},
        // Bounds that are numbers behave as before.
        ScriptCase{"ForToThree", u"DIM i\nDIM n = 0\nFOR i = 1 To 3\n  n = n + i\nNEXT\nn", "6"},
        ScriptCase{"ForSumFour", u"ForSum(\"k\", 4, k)", "10"},
        ScriptCase{"ForToBelowStart", u"DIM i\nDIM n = 0\nFOR i = 1 To 0\n  n = n + 1\nNEXT\ni", "1"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// An infinite bound stays as written: loops are not capped, so only the step limit ends them.
TEST(RunLimitsTest, InfiniteBoundRunsUntilTheStepLimit) {
    const RunResult r = RunWith(u"DIM i\nDIM n = 0\nFOR i = 1 To Pow(10, 400)\n  n = n + 1\nNEXT\nn", 5000);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.runError, SE_StepLimitReached);
    const RunResult sum = RunWith(u"ForSum(\"k\", Pow(10, 400), 1)", 5000);
    EXPECT_FALSE(sum.ran);
    EXPECT_EQ(sum.runError, SE_StepLimitReached);
}

// Each of these took tens of seconds in a single token: they run in a bounded
// time now (limits far above what they take, even under the sanitizers).
class AmortisedWork : public testing::TestWithParam<ScriptCase> {};

TEST_P(AmortisedWork, RunsInBoundedTime) {
    const RunResult r = RunWith(GetParam().script);
    ASSERT_TRUE(r.ran) << "run error " << r.runError;
    EXPECT_EQ(r.text, GetParam().expected);
    EXPECT_LT(r.seconds, 20.0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AmortisedWork,
    testing::Values(
        ScriptCase{"ForSetOfItsCounter", u"ForSet(\"k\", 100000, k).Count", "100000"},
        ScriptCase{"ForSetOfRepeats", u"ForSet(\"k\", 200000, k Mod 1000).Count", "1000"},
        ScriptCase{"ForSetOfArrays", u"ForSet(\"k\", 50000, Range(k, k + 1)).Count", "50001"},
        ScriptCase{"AppendsInALoop",
                   u"DIM s = \"\"\nDIM i\nFOR i = 1 To 1000000\n  s = s + \"x\"\nNEXT\ns.Length", "1000000"},
        ScriptCase{"ForSumOfTexts", u"ForSum(\"k\", 300000, \"ab\").Length", "600000"},
        ScriptCase{"ReadsOfAHugeArray", u"DIM d = Range(1, 10000000)\nForSum(\"k\", 1000, d[k])", "500500"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Shared storage is copied when one of its holders changes: every other holder
// keeps the value it had.
INSTANTIATE_TEST_SUITE_P(
    Sharing, NaNBounds,
    testing::Values(
        ScriptCase{"TextGrownAfterACopy",
                   u"DIM s = \"\"\nDIM i\nFOR i = 1 To 100\n  s = s + \"ab\"\nNEXT\nDIM t = s\ns = s + \"x\"\n"
                   u"t = t + \"y\"\nt.Length * 1000 + s.Length + t.IndexOf(\"y\") * 0",
                   "201201"},
        ScriptCase{"BranchesOfOneText",
                   u"DIM s = \"\"\nDIM i\nFOR i = 1 To 100\n  s = s + \"ab\"\nNEXT\nDIM u = s + \"x\"\nDIM v = s + \"y\"\n"
                   u"u.Right(2) + v.Right(2) + s.Right(2)",
                   "bxbyab"},
        ScriptCase{"ArrayPushedAfterACopy", u"DIM u = Range(1, 100)\nDIM v = u\nv.Push(7)\nu.Count * 1000 + v.Count",
                   "100101"},
        ScriptCase{"TextArrayShuffledAfterACopy",
                   u"DIM u = \"a,b,c,d,e,f,g\".Split(\",\")\nDIM v = u\nv.Shuffle(3)\nu.Join(\"\") + v.Count", "abcdefg7"},
        ScriptCase{"ForSetKeepsItsUnion", u"ForSet(\"k\", 6, Range(k Mod 3, 2)).Join(\";\")", "1;2;0"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The step limit counts the elements and text units that built-ins and operators
// walk, so a few tokens over huge values stop as soon as many more do.
TEST(RunLimitsTest, StepLimitCountsWalkedElements) {
    const char16_t* sums = u"DIM d = Range(1, 1000000)\nForSum(\"k\", 1000, d.Sum())";
    const RunResult bounded = RunWith(sums, 400000);
    EXPECT_FALSE(bounded.ran);
    EXPECT_EQ(bounded.runError, SE_StepLimitReached);
    EXPECT_LT(bounded.seconds, 20.0);
    // One walk of the million numbers fits: 125,000 steps to make them, as many to sum them.
    const RunResult once = RunWith(u"DIM d = Range(1, 1000000)\nd.Sum()", 400000);
    ASSERT_TRUE(once.ran) << "run error " << once.runError;
    EXPECT_EQ(once.text, "500000500000");
    // Texts count their units: joining a long text over and over stops too.
    const RunResult texts =
        RunWith(u"DIM s = \"x\"\nDIM i\nFOR i = 1 To 20\n  s = s + s\nNEXT\nForSum(\"k\", 100000, s.IndexOf(\"y\"))",
                200000);
    EXPECT_FALSE(texts.ran);
    EXPECT_EQ(texts.runError, SE_StepLimitReached);
}

// A script without walks over long values takes exactly the steps its tokens take.
TEST(RunLimitsTest, StepCountOfPlainScriptsIsTheTokenCount) {
    const char16_t* script = u"DIM n = 0\nDIM i\nFOR i = 1 To 50\n  n = n + Len(\"abc\")\nNEXT\nn";
    int64_t least = 0;
    for (int64_t limit = 1; limit < 10000; ++limit) {
        if (RunWith(script, limit).ran) {
            least = limit;
            break;
        }
    }
    ASSERT_GT(least, 0);
    const RunResult below = RunWith(script, least - 1);
    EXPECT_FALSE(below.ran);
    EXPECT_EQ(below.runError, SE_StepLimitReached);
    // The same loop over a 63-unit text (below one counted walk) takes as many steps.
    const RunResult longer =
        RunWith(u"DIM n = 0\nDIM i\nFOR i = 1 To 50\n  n = n + Len(\"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk\")\nNEXT\nn",
                least);
    EXPECT_TRUE(longer.ran);
}

// Scripts that took gigabytes in a few steps stop at the budget, with the run
// error of the budget and well before the memory they asked for.
class MemoryBudget : public testing::TestWithParam<ScriptCase> {};

TEST_P(MemoryBudget, StopsTheRun) {
    constexpr int64_t kBudget = int64_t{64} << 20;
    const RunResult r = RunWith(GetParam().script, 0, kBudget);
    EXPECT_FALSE(r.ran) << r.text.size();
    EXPECT_EQ(r.runError, SE_MemoryBudgetExceeded);
    EXPECT_LT(r.seconds, 20.0);
    if (const auto peak = PeakMegabytes()) {
        EXPECT_LT(*peak, 1500);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MemoryBudget,
    testing::Values(
        ScriptCase{"Doubling", u"DIM s = \"x\"\nDIM i\nFOR i = 1 To 40\n  s = s + s\nNEXT\ns.Length", ""},
        ScriptCase{"InsertOfItself", u"DIM d = {1;2}\nDIM i\nFOR i = 1 To 40\n  d = d.Insert(d)\nNEXT\nd.Count", ""},
        ScriptCase{"TextsInsertedIntoThemselves",
                   u"DIM d = \"a,b\".Split(\",\")\nDIM i\nFOR i = 1 To 40\n  d = d.Insert(d)\nNEXT\nd.Count", ""},
        ScriptCase{"ReplaceGrowth",
                   u"DIM s = \"aaaaaaaa\"\nDIM i\nFOR i = 1 To 20\n  s = s.Replace(\"a\", \"aaaa\", 1)\nNEXT\ns.Length", ""},
        ScriptCase{"SplitOfCommas",
                   u"DIM s = \",\"\nDIM i\nFOR i = 1 To 23\n  s = s + s\nNEXT\ns.Split(\",\").Count", ""},
        ScriptCase{"JoinAboveTheBudget",
                   u"DIM s = \"-\"\nDIM i\nFOR i = 1 To 10\n  s = s + s\nNEXT\nRange(1, 1000000).Join(s).Length", ""},
        ScriptCase{"ForSetOfARange", u"ForSet(\"k\", 3000000, k).Count", ""}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

std::u16string Digits(int n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// A long chain of + keeps each term's value in its own token: the shared text
// keeps it linear, and the same chain of arrays stops at the budget.
TEST(RunLimitsTest, ChainsOfTerms) {
    std::u16string texts = u"\"x\"";
    std::u16string arrays = u"Range(1, 1000)";
    for (int k = 0; k < 20000; ++k) {
        texts += u" + \"xy\"";
        arrays += u" + Range(" + Digits(k * 1000) + u", " +
                  Digits(k * 1000 + 999) + u")";
    }
    const RunResult joined = RunWith((texts + u"\n").c_str(), 0, int64_t{64} << 20);
    ASSERT_TRUE(joined.ran) << "run error " << joined.runError;
    EXPECT_EQ(joined.text.size(), 40001u);
    const RunResult united = RunWith(arrays.c_str(), 0, int64_t{64} << 20);
    EXPECT_FALSE(united.ran);
    EXPECT_EQ(united.runError, SE_MemoryBudgetExceeded);
}

// The budget counts what is live: a run that frees what it built goes on.
TEST(RunLimitsTest, FreedValuesGiveTheirBytesBack) {
    const RunResult r = RunWith(u"DIM n = 0\nDIM i\nFOR i = 1 To 50\n  n = n + Range(1, 1000000).Count\nNEXT\nn", 0,
                          int64_t{64} << 20);
    ASSERT_TRUE(r.ran) << "run error " << r.runError;
    EXPECT_EQ(r.text, "50000000");
}

// Every script the README bounds runs under the default budget.
TEST(RunLimitsTest, ReadmeLimitsRunUnderTheDefaultBudget) {
    const RunResult shuffled = RunWith(u"Shuffle(Range(1, 10000000)).Count");
    ASSERT_TRUE(shuffled.ran) << "run error " << shuffled.runError;
    EXPECT_EQ(shuffled.text, "10000000");
    const RunResult literal = RunWith(u"{1 To 10000000}.Count");
    ASSERT_TRUE(literal.ran) << "run error " << literal.runError;
    EXPECT_EQ(literal.text, "10000000");
}

// A text never passes 2^31 - 1 units: growth past it is refused before anything is allocated.
TEST(RunLimitsTest, TextsStayBelowTwoToTheThirtyOne) {
    CString s(u'a', 1 << 20);
    const CString before = s;
    EXPECT_THROW(s.Replace(CString(u"a"), CString(u'b', 4096)), CMemoryException);
    EXPECT_EQ(s, before);
    // 2^20 units, each replaced by 2^11: no budget, and still refused at once.
    const RunResult r = RunWith(u"DIM s = \"a\"\nDIM r = \"a\"\nDIM i\nFOR i = 1 To 20\n  s = s + s\n  IF i <= 11 THEN\n"
                          u"    r = r + r\n  ENDIF\nNEXT\ns.Replace(\"a\", r, 1).Length",
                          0, 0);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.runError, SE_MemoryBudgetExceeded);
}

} // namespace
