// Survey functions: random draws against the legacy pool draw, the current
// loop item, responses by number, display orders, quotas, files read by
// scripts with their limits, interview time, the locale of CDate and IsDate,
// and the unknown-question notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/SparsePositionPool.h"
#include "interview/SurveyFunctions.h"
#include "platform/CWnd.h"
#include "platform/CrtRand.h"
#include "platform/IntMath.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/HostProcess.h"
#include "tests/support/RepoFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// A host window that keeps the unknown-question notifications it receives.
class QuestionHost : public CWnd {
public:
    // CreateSink gives the object a window that receives messages without a visible frame of its
    // own; the destructor takes it down again, so each host lives exactly as long as its fixture.
    QuestionHost() { CreateSink(); }
    ~QuestionHost() override { DestroyWindow(); }
    std::vector<std::pair<std::string, std::string>> unknown; // shortcut, argument

protected:
    // Both parameters carry pointers to UTF-16 text. The text is converted into strings of the
    // vector's own during the call, so the later comparison does not depend on the sender's
    // buffers. Every message is answered with 1, whether it was recorded or not.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_UNKNOWN_QUESTION)
            unknown.emplace_back(CString(reinterpret_cast<const char16_t*>(wParam)).ToUtf8(),
                                 CString(reinterpret_cast<const char16_t*>(lParam)).ToUtf8());
        return 1;
    }
};

// The script survey and an interview over it; the survey may be changed
// before the interview starts, the tree after.
struct Fixture {
    // The order matters. Captions come first so that beforeStart can still replace them, and the
    // interview is built only after the survey has its final shape. The host is attached last, so
    // nothing sent while the interview starts is recorded. The checks are EXPECT because ASSERT
    // macros return from the function and cannot be used in a constructor.
    explicit Fixture(const std::function<void(Fixture&)>& beforeStart = nullptr) {
        EXPECT_TRUE(ReadSurvey(survey, kScriptSurvey));
        const char16_t* captions[] = {u"A", u"B", u"C"};
        for (int i = 0; i < 3; ++i) Option(u"Q1", i).SetCaption(1033, captions[i]);
        if (beforeStart) beforeStart(*this);
        saisie = std::make_unique<CMasqueSaisie>(&survey);
        EXPECT_TRUE(saisie->StartInterview());
        saisie->m_pHost = &host;
    }
    // The index is used as it comes, so the shortcut must name a question of the script survey.
    CQuestion& Question(const char16_t* shortcut) { return *survey.Questions[size_t(IndexOf(survey, shortcut))]; }
    // i counts from 0 while scripts number responses from 1: Option(u"Q1", 1) is the response that
    // a script calls number 2.
    CModalite& Option(const char16_t* shortcut, int i) {
        return *static_cast<CModalite*>(Question(shortcut).Modalities[i]);
    }
    // Records belong to the started interview, so this, At, Run and Draws cannot be used from
    // beforeStart, where saisie is still null.
    CReponse& Record(const char16_t* shortcut, int occurrence = 0) {
        return *saisie->GetResponseAt(RecordOf(*saisie, shortcut, occurrence));
    }
    int At(const char16_t* shortcut, int occurrence = 0) const { return RecordOf(*saisie, shortcut, occurrence); }
    // Every run builds a new language object, and building it seeds the random generator from the
    // interview and the position. Two runs at one position therefore see the same draws, which the
    // random tests rely on.
    ScriptRun Run(const CString& script, int position = 0) {
        CMasqueLanguage language(saisie.get(), position, position, nullptr, nullptr);
        return RunScript(language, script);
    }
    // The result is compared as printed text: strings in single quotes, arrays as [index:value
    // ...], dates with a leading #. The checks are not fatal, so after a failed script the
    // returned value is still compared and the test goes on with its next case.
    std::string Value(const CString& script, int position = 0) {
        const ScriptRun run = Run(script, position);
        EXPECT_EQ(run.error, 0) << script.ToUtf8();
        EXPECT_TRUE(run.ran) << script.ToUtf8();
        return run.value;
    }
    // The draws a script at the position would see, taken straight from the generator.
    std::vector<int> Draws(int count, int position = 0) {
        // The object is never used by name; its construction seeds the generator, so it must come
        // before the first CrtRand. With a count of 0 the call only reseeds, leaving the generator
        // ready for LegacyDistinctDraws.
        CMasqueLanguage reseeds(saisie.get(), position, position, nullptr, nullptr);
        std::vector<int> draws;
        for (int i = 0; i < count; ++i) draws.push_back(CrtRand());
        return draws;
    }

    // The interview keeps the address of the survey, so the survey is declared first: members are
    // destroyed in reverse order and it outlives the interview.
    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
    QuestionHost host;
};

// Prints numbers in the form the script engine gives its arrays, so both sides compare as text: 7
// and 3 become "[0:7 1:3]". The cast drops the fraction, which whole draws do not have.
std::string Numbers(const std::vector<double>& numbers) {
    std::string out = "[";
    for (size_t i = 0; i < numbers.size(); ++i)
        out += (i ? " " : "") + std::to_string(i) + ":" + std::to_string(static_cast<long long>(numbers[i]));
    return out + "]";
}

// The legacy draw: one number dropped, then each draw takes the j-th number
// left of 1..upTo. The numbers left are found from the sorted list of those
// taken, so a pool of any size needs no storage.
std::vector<double> LegacyDistinctDraws(int count, int upTo) {
    std::vector<double> drawn;
    // An impossible request returns before the dropped draw, so it leaves the generator untouched.
    if (count > upTo) return drawn;
    CrtRand();
    std::vector<long long> taken; // ascending
    for (int k = 0; k < count; ++k) {
        // The subtraction is done in 64 bits, and left is at least 1 here because k stays below
        // count, which is at most upTo.
        const long long left = static_cast<long long>(upTo) - k;
        // The quotient is at least 0 and below 1, so j runs from 0 to left - 1. A draw of 16384
        // with 10 numbers left gives 0.5 * 10, so j is 5.
        const auto j = static_cast<long long>(CrtRand() / 32768.0 * static_cast<double>(left));
        // Each taken number at or below the candidate pushes it up by one. With 2 and 3 taken and
        // j = 1, the candidate starts at 2, moves to 3 and then to 4, which is indeed the second
        // number left of 1, 4, 5. This works only while the list is walked in ascending order.
        long long value = j + 1;
        for (long long t : taken)
            if (t <= value) ++value;
        // Inserting at the upper bound keeps the list ascending for the next draw. Each draw walks
        // the whole list, so the cost grows with the square of count, whatever upTo is.
        taken.insert(std::upper_bound(taken.begin(), taken.end(), value), value);
        drawn.push_back(static_cast<double>(value));
    }
    return drawn;
}

TEST(SurveyFunctions, RandomOfANumber) {
    Fixture f;
    // r[0] and r[1] are the first two draws that any script at position 0 sees. An expected value
    // of r[0] shows that the statement before drew nothing, one of r[1] that it used one draw. For
    // example, a draw of 16384 makes Random(6) give 1 + 3 = 4.
    const std::vector<int> r = f.Draws(2);
    const struct {
        const char16_t* script;
        std::string value;
    } cases[] = {
        {u"Random(6)", std::to_string(1 + int(r[0] / 32768.0 * 6))},
        {u"Alea(1000)", std::to_string(1 + int(r[0] / 32768.0 * 1000))},
        // At most 1: 1, and nothing drawn, so the next call has the first draw.
        {u"DIM x = Random(1)\nRandom(1000)", std::to_string(1 + int(r[0] / 32768.0 * 1000))},
        {u"DIM x = Random(0.5)\nRandom(1000)", std::to_string(1 + int(r[0] / 32768.0 * 1000))},
        {u"DIM x = Random(-3)\nRandom(1000)", std::to_string(1 + int(r[0] / 32768.0 * 1000))},
        {u"DIM x = Random(Pow(-1, 0.5))\nRandom(1000)", std::to_string(1 + int(r[0] / 32768.0 * 1000))},
        {u"DIM x = Random(6)\nRandom(1000)", std::to_string(1 + int(r[1] / 32768.0 * 1000))},
        // Past the int32 range the truncation gives the lowest int, as on Windows.
        {u"Random(1000000000000)", r[0] == 0 ? "1" : "-2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.Value(c.script), c.value) << CString(c.script).ToUtf8();
    // Any whole n gives 1..n.
    for (int position = 0; position < 20; ++position) {
        // The comparison is of text, where "12" also lies between "1" and "6"; the size check
        // rules out such longer results.
        const std::string v = f.Value(u"Random(6)", position);
        EXPECT_TRUE(v >= "1" && v <= "6" && v.size() == 1) << v;
    }
}

TEST(SurveyFunctions, RandomOfAPairDrawsAsTheLegacyPool) {
    Fixture f;
    const struct {
        const char16_t* script;
        int count, upTo; // the legacy draw's, or -1 for an empty array without a draw
    } cases[] = {
        {u"Random({3;10})", 3, 10},
        {u"Random({10;10})", 10, 10},
        {u"Random({1;1})", 1, 1},
        {u"Random({300;5000})", 300, 5000},
        {u"Random({1;2147483647})", 1, 2147483647},
        {u"Random({2000;2147483647})", 2000, 2147483647},
        {u"Random({700;4097})", 700, 4097}, // across a page edge of the pool
    };
    for (const auto& c : cases) {
        // The generator is shared by the whole process, so it is reseeded right before the
        // expected draws are taken from it. Value then seeds it again through its own language
        // object, and both sequences start from the same state.
        f.Draws(0);
        const std::vector<double> expected = LegacyDistinctDraws(c.count, c.upTo);
        EXPECT_EQ(f.Value(c.script), Numbers(expected)) << CString(c.script).ToUtf8();
    }
    // Empty arrays: a <= 0 still drops one draw; a > b, other sizes and a
    // count past the bound draw nothing.
    const std::vector<int> r = f.Draws(2);
    // The scripts below end with Random(1000), whose result tells how many draws the call before
    // it used: r[1] after one dropped draw, r[0] after none.
    const std::string afterOne = std::to_string(1 + int(r[1] / 32768.0 * 1000));
    const std::string afterNone = std::to_string(1 + int(r[0] / 32768.0 * 1000));
    const struct {
        const char16_t* script;
        std::string value;
    } empty[] = {
        {u"DIM x = Random(Range(0, 1))\nSize(x).ToString() + \",\" + Random(1000).ToString()", "'0," + afterOne + "'"},
        {u"DIM x = Random(Range(-4, -3))\nSize(x).ToString() + \",\" + Random(1000).ToString()", "'0," + afterOne + "'"},
        {u"DIM x = Random({4;3})\nSize(x).ToString() + \",\" + Random(1000).ToString()", "'0," + afterNone + "'"},
        {u"DIM x = Random({1;2;3})\nSize(x).ToString() + \",\" + Random(1000).ToString()", "'0," + afterNone + "'"},
        {u"DIM x = Random({5})\nSize(x).ToString() + \",\" + Random(1000).ToString()", "'0," + afterNone + "'"},
        {u"DIM x = Random({10000001;2000000000})\nSize(x).ToString() + \",\" + Random(1000).ToString()", "'0," + afterNone + "'"},
    };
    for (const auto& c : empty) EXPECT_EQ(f.Value(c.script), c.value) << CString(c.script).ToUtf8();
    // The cases above only look at the size; this one fixes how an empty array is printed.
    EXPECT_EQ(f.Value(u"Random({4;3})"), "[]");

    // A general array of two answers, truncated: 2.9 and 7.9 draw 2 of 7; a
    // bound past the int32 range truncates to the lowest int, so a <= 0.
    f.Record(u"RATE", 0).State = f.Record(u"RATE", 1).State = 2;
    f.Record(u"RATE", 0).Value = u"2.9";
    f.Record(u"RATE", 1).Value = u"7.9";
    // Storing answers changes neither the interview nor the position, but the earlier runs have
    // used up draws, so the generator is seeded afresh before the expected numbers are taken.
    f.Draws(0);
    const std::vector<double> expected = LegacyDistinctDraws(2, 7);
    EXPECT_EQ(f.Value(u"Random(??RATE?? )"), Numbers(expected));
    f.Record(u"RATE", 0).Value = u"3000000000";
    f.Record(u"RATE", 1).Value = u"5";
    // The value from the start of the test still holds, since every script here runs for the same
    // interview at position 0 and gets the same first two draws.
    EXPECT_EQ(f.Value(u"DIM x = Random(??RATE?? )\nSize(x).ToString() + \",\" + Random(1000).ToString()"),
              "'0," + afterOne + "'");
}

TEST(SurveyFunctions, RandomRepeatsForTheSameInterviewAndPositions) {
    Fixture f;
    // The seed is read when a language object is built, so setting it on the running interview
    // affects the next call of Value.
    f.saisie->m_nSeed = 17;
    const CString script = u"Random(1000).ToString() + \" \" + Random({4;50}).ToString()";
    const std::string first = f.Value(script, 5);
    EXPECT_EQ(f.Value(script, 5), first);
    // Two positions may happen to give the same text, so the test asks only for more than one
    // distinct result among the six, not for six different ones.
    std::set<std::string> others;
    for (int position = 6; position < 12; ++position) others.insert(f.Value(script, position));
    EXPECT_GT(others.size(), 1u);
    f.saisie->m_nSeed = 18;
    EXPECT_NE(f.Value(script, 5), first);
}

TEST(SurveyFunctions, RandomOfAPairIsFastForLargeBounds) {
    Fixture f;
    // One limit covers both runs with their compilation, checks and sorting. The steady clock is
    // used because a change of the system time cannot move it.
    const auto start = std::chrono::steady_clock::now();
    const std::pair<const char16_t*, double> runs[] = {{u"Random({1000000;2147483647})", 2147483647.0},
                                                       {u"Random({1000000;1000000})", 1000000.0}};
    for (const auto& [script, upTo] : runs) {
        // The script is compiled and executed by hand so that the million numbers are read
        // straight from the result token and never turned into text.
        CMasqueLanguage language(f.saisie.get(), 0, 0, nullptr, nullptr);
        CodeVector code;
        int error = 0, at = 0, length = 0;
        ASSERT_TRUE(language.CompileScript(script, &code, &error, &at, &length, 1));
        CToken* result = nullptr;
        ASSERT_TRUE(language.Execute(&code, &result, nullptr, nullptr));
        ASSERT_EQ(result->m_numbers.size(), 1000000u);
        // The numbers are copied because sorting would change the token, and they are read before
        // DeleteTokens, after which result is not used again.
        std::vector<double> sorted(result->m_numbers.begin(), result->m_numbers.end());
        std::sort(sorted.begin(), sorted.end());
        // Sorting puts equal numbers side by side, so finding no equal neighbours proves that all
        // are distinct.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "distinct";
        // Here as many numbers are drawn as there are. A million distinct whole numbers, none
        // below 1 and none above 1000000, can only be the full range in some order.
        if (upTo == 1000000.0) {
            EXPECT_EQ(sorted.back(), upTo); // every number once
        }
        EXPECT_GE(sorted.front(), 1);
        EXPECT_LE(sorted.back(), upTo);
        DeleteTokens(&code);
    }
    // The legacy pool of 2^31 numbers would not even fit in memory.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(SurveyFunctions, RandomDrawsStayWithinTheRunLimits) {
    Fixture f;
    const struct {
        // A limit of 0 means no limit, so each of the first two cases trips one limit alone. The
        // script draws 1000000 numbers at 4 steps each, 4000000 in all: past a limit of 1000000
        // and within 5000000. The byte limit of 1048576 leaves about one byte for each number
        // drawn.
        int64_t steps, bytes;
        int runError; // 0: it ran
    } cases[] = {
        {0, 1 << 20, SE_MemoryBudgetExceeded},
        {1000000, 0, SE_StepLimitReached}, // a draw counts as a walk over an element: 4 steps
        {5000000, 0, 0},
    };
    for (const auto& c : cases) {
        CMasqueLanguage language(f.saisie.get(), 0, 0, nullptr, nullptr);
        // The limits are set on the language object before compiling, so they are in place for the
        // whole life of the script.
        language.m_stepLimit = c.steps;
        language.m_memoryLimit = c.bytes;
        CodeVector code;
        int error = 0, at = 0, length = 0;
        ASSERT_TRUE(language.CompileScript(u"Random({1000000;2000000})", &code, &error, &at, &length, 1));
        CToken* result = nullptr;
        int runError = 0;
        // Execute must report success exactly when no run error is expected, and runError, which
        // starts at 0, must then still be 0.
        EXPECT_EQ(language.Execute(&code, &result, &runError, nullptr), c.runError == 0) << c.steps;
        EXPECT_EQ(runError, c.runError) << c.steps;
        // The compiled tokens exist even when the run was stopped, so they are released in the
        // failing cases too.
        DeleteTokens(&code);
    }
}

// The pool is checked against a plain vector that really holds every free position, counted from
// 0.
TEST(SurveyFunctions, SparsePoolTakesTheJthFreePosition) {
    SparsePositionPool pool(10000);
    std::vector<uint32_t> left(10000);
    for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    // The indexes lie around 4096 and at both ends. After 0 is taken, index 4095 is position 4096,
    // and the next 4095 is position 4097, since two lower or equal positions are gone. Three takes
    // leave 9997 positions, so index 9996 is the last one, 9999.
    for (uint32_t j : {0u, 4095u, 4095u, 9996u, 5000u, 0u, 8000u, 4096u}) {
        EXPECT_EQ(pool.Take(j), left[j]) << j;
        // Erasing shifts the later entries down by one, so left[j] is again the j-th free position
        // for the next turn.
        left.erase(left.begin() + j);
        EXPECT_EQ(pool.Free(), left.size());
    }
}

// One case of the loop functions. beforeStart changes the survey before the interview is built,
// answers changes records once it runs; either may be null when the case needs no such change.
struct ItemCase {
    const char* label;
    std::function<void(Fixture&)> beforeStart;
    std::function<void(Fixture&)> answers;
    const char16_t* script;
    const char16_t* at; // the language's record: this question's occurrence
    int occurrence;
    const char* value;
};

// Gives the options of the loop codes that differ from their places. A result of 3 on the third
// iteration then proves that the place is returned, since the code would be 30.
void CodedTen(Fixture& f) {
    for (int i = 0; i < 3; ++i) f.Option(u"BRANDS", i).ID = 10 * (i + 1);
}
// Gives the three iterations of the counter loop the values 1, 2 and 3. These are answers in
// records, so it has to run after the interview has started.
void Counted(Fixture& f) {
    for (int i = 0; i < 3; ++i) f.Record(u"TIMES", i).Value = CString::FromUtf8(std::to_string(i + 1));
}

// The results separate several situations: 0 when there is no such loop, -1 when the iteration's
// value matches no option. In the rotated cases the first iteration shows code 42, the second
// option, so the item is 2 while its order is 1. When the first iteration refers to another, the
// third one has order 2.
const ItemCase kItemCases[] = {
    {"iteration 3 of a loop coded 10, 20, 30", CodedTen, nullptr, u"CurrentItem(1)", u"RATE", 2, "3"},
    {"its order", CodedTen, nullptr, u"CurrentItemOrder(1)", u"RATE", 2, "3"},
    {"alias EC", CodedTen, nullptr, u"EC(1)", u"LIKES", 1, "2"},
    {"at the iteration record itself", CodedTen, nullptr, u"CI(1)", u"BRANDS", 1, "2"},
    {"outside every loop", CodedTen, nullptr, u"CurrentItem(1)", u"AGE", 0, "0"},
    {"no second loop", CodedTen, nullptr, u"CurrentItem(2)", u"RATE", 2, "0"},
    {"k of 0", CodedTen, nullptr, u"CurrentItem(0)", u"RATE", 2, "0"},
    {"k truncated", CodedTen, nullptr, u"CurrentItem(1.9)", u"RATE", 2, "3"},
    {"a value of no option", nullptr, [](Fixture& f) { f.Record(u"BRANDS", 1).Value = u"99"; }, u"CurrentItem(1)",
     u"RATE", 1, "-1"},
    // Circular rotation from interview 1 and key 30: the iterations show 42, 43, 41.
    {"rotated: the option's place", [](Fixture& f) { f.Question(u"BRANDS").RotationType = 2; }, nullptr,
     u"CurrentItem(1)", u"RATE", 0, "2"},
    {"rotated: the iteration's order", [](Fixture& f) { f.Question(u"BRANDS").RotationType = 2; }, nullptr,
     u"CurrentItemOrder(1)", u"RATE", 0, "1"},
    {"an iteration referring to another is not counted", nullptr,
     [](Fixture& f) { f.Record(u"BRANDS", 0).RecordRef = 0; }, u"CurrentItemOrder(1)", u"RATE", 2, "2"},
    {"counter loop", nullptr, Counted, u"CurrentItem(1)", u"HOW", 1, "2"},
    {"counter loop order", nullptr, Counted, u"CurrentItemOrder(1)", u"HOW", 2, "3"},
    {"counter loop below 1", nullptr,
     [](Fixture& f) { f.Record(u"TIMES", 0).Value = u"-4"; }, u"CurrentItem(1)", u"HOW", 0, "0"},
    {"counter loop without a counter", nullptr, nullptr, u"CurrentItemOrder(1)", u"HOW", 0, "0"},
};

TEST(SurveyFunctions, CurrentItemAndItsOrder) {
    for (const ItemCase& c : kItemCases) {
        // Each case gets a fresh interview, so changes to options, rotation or answers cannot
        // reach the next one.
        Fixture f(c.beforeStart);
        if (c.answers) c.answers(f);
        EXPECT_EQ(f.Value(c.script, f.At(c.at, c.occurrence)), c.value) << c.label;
    }
    Fixture f;
    // Positions just outside the records, one before the first and one past the last, count as
    // outside every loop and must not fail.
    EXPECT_EQ(f.Value(u"CurrentItem(1)", -1), "0");
    EXPECT_EQ(f.Value(u"CurrentItem(1)", f.saisie->GetResponseCount()), "0");
}

TEST(SurveyFunctions, ResponsesByNumber) {
    // The entry codes of Q1 are 5, 7 and 9, so a function that returned the response number
    // instead would be noticed. A missing entry code falls back to the number, while one that is
    // present but not numeric, such as B7, gives 0 from ResponseCodeN.
    const struct {
        const char* label;
        std::function<void(Fixture&)> change;
        const char16_t* script;
        const char* value;
    } cases[] = {
        {"caption of option 2", nullptr, u"ResponseText(\"Q1\", 2)", "'B'"},
        {"alias and a truncated number", nullptr, u"RT(\"Q1\", 2.9)", "'B'"},
        {"one argument with a colon", nullptr, u"ResponseText(\"Q1:2\")", "'B'"},
        {"number 4 of three", nullptr, u"ResponseText(\"Q1\", 4)", "''"},
        {"number 0", nullptr, u"ResponseText(\"Q1:0\")", "''"},
        {"NaN truncates out of range", nullptr, u"ResponseText(\"Q1\", Pow(-1, 0.5))", "''"},
        {"no number after the colon", nullptr, u"ResponseText(\"Q1:x\")", "''"},
        {"three parts", nullptr, u"ResponseText(\"Q1:2:3\")", "''"},
        {"no colon", nullptr, u"ResponseText(\"Q1\")", "''"},
        {"entry code", nullptr, u"ResponseCode(\"Q1\", 3)", "'9'"},
        {"entry code by colon", nullptr, u"RC(\"Q1:1\")", "'5'"},
        {"no entry code gives the number", [](Fixture& f) { f.Option(u"Q1", 1).EC = u""; },
         u"ResponseCode(\"Q1\", 2)", "'2'"},
        {"entry code as a number", nullptr, u"ResponseCodeN(\"Q1\", 2)", "7"},
        {"entry code that is no number", [](Fixture& f) { f.Option(u"Q1", 1).EC = u"B7"; }, u"RCN(\"Q1:2\")",
         "0"},
        {"no entry code: the number", [](Fixture& f) { f.Option(u"Q1", 1).EC = u""; }, u"ResponseCodeN(\"Q1\", 2)",
         "2"},
        {"number out of range", nullptr, u"ResponseCodeN(\"Q1\", 9)", "0"},
        {"response count", nullptr, u"ResponseCount(\"Q1\")", "3"},
        {"response count of a loop", nullptr, u"ResponseCount(\"BRANDS\")", "3"},
        {"response count of an open question", nullptr, u"ResponseCount(\"WHY\")", "0"},
    };
    for (const auto& c : cases) {
        Fixture f(c.change);
        EXPECT_EQ(f.Value(c.script), c.value) << c.label;
        // A bad number or a malformed argument gives the default quietly; notifications are for
        // shortcuts that no question has, and all shortcuts here exist.
        EXPECT_TRUE(f.host.unknown.empty()) << c.label;
    }
}

TEST(SurveyFunctions, DisplayOrders) {
    const struct {
        const char* label;
        std::function<void(Fixture&)> change;
        const char16_t* script;
        const char16_t* at;
        const char* value;
    } cases[] = {
        {"options in their order", nullptr, u"OrderOf(\"Q1\")", u"AGE", "[0:1 1:2 2:3]"},
        {"circular rotation of options", [](Fixture& f) {
             f.Question(u"Q1").RotationType = 2;
             // The expected order agrees with a left shift by interview number plus key, modulo
             // the number of items: interview 1 and key 1 shift three options by 2, which gives 3,
             // 1, 2.
             f.Question(u"Q1").RotationKey = 1;
         },
         u"OrderOf(\"Q1\")", u"AGE", "[0:3 1:1 2:2]"},
        {"a fixed option stays", [](Fixture& f) {
             f.Question(u"Q1").RotationType = 2;
             f.Question(u"Q1").RotationKey = 1;
             // With the first option held in place only two are left to rotate. A shift of 2
             // brings two options back to where they began, so the order reads 1, 2, 3.
             f.Option(u"Q1", 0).Behaviour = 1;
         },
         u"OrderOf(\"Q1\")", u"AGE", "[0:1 1:2 2:3]"},
        {"a chapter's children", nullptr, u"OrderOf(\"INTRO\")", u"AGE", "[0:1 1:2 2:3 3:4 4:5 5:6]"},
        {"a rotated chapter's children", [](Fixture& f) {
             f.Question(u"INTRO").RotationType = 2;
             // Key 0 still rotates, because the interview number counts as well: the six children
             // shift by 1 and begin with the second.
             f.Question(u"INTRO").RotationKey = 0;
         },
         u"OrderOf(\"INTRO\")", u"AGE", "[0:2 1:3 2:4 3:5 4:6 5:1]"},
        {"a question of a loop outside it: its first record", nullptr, u"OrderOf(\"LIKES\")", u"AGE", "[0:1 1:2]"},
        {"a question of a loop inside it", nullptr, u"OrderOf(\"LIKES\")", u"RATE", "[0:1 1:2]"},
    };
    for (const auto& c : cases) {
        Fixture f(c.change);
        EXPECT_EQ(f.Value(c.script, f.At(c.at)), c.value) << c.label;
    }
}

TEST(SurveyFunctions, UnknownShortcutsNotifyAndGiveTheDefault) {
    const struct {
        const char16_t* script;
        const char* value;
        // The notifications expected, in order: the shortcut trimmed and cut from its part of the
        // argument, then the whole argument exactly as the script wrote it, blanks included.
        std::vector<std::pair<std::string, std::string>> sent;
    } cases[] = {
        {u"ResponseText(\"NOPE\", 1)", "''", {{"NOPE", "NOPE"}}},
        {u"ResponseText(\"NOPE:1\")", "''", {{"NOPE", "NOPE:1"}}},
        {u"ResponseCodeN(\"q1\", 1)", "0", {{"q1", "q1"}}}, // shortcuts compare with case
        {u"ResponseCount(\"NOPE\")", "0", {{"NOPE", "NOPE"}}},
        {u"OrderOf(\"NOPE\")", "[]", {{"NOPE", "NOPE"}}},
        {u"InterviewTime(\"Q1\", \"NOPE\")", "0", {{"NOPE", "NOPE"}}},
        {u"IsQuotaFullFor(\" NOPE :1;Q1:2\")", "1", {{"NOPE", " NOPE :1;Q1:2"}}}, // the rest still counts
        {u"QuotaToDo(\"NOPE\")", "1", {{"NOPE", "NOPE"}}},
        {u"MaxQuotaToDo(\"NOPE:1;Q1\")", "1", {{"NOPE", "NOPE:1;Q1"}}},
        {u"MaxQuotaToDo(\"Q1:1;NOPE\")", "1", {{"NOPE", "Q1:1;NOPE"}}},
        {u"MaxQuotaToDo(\"NOPE;Q1\")", "2", {{"NOPE", "NOPE;Q1"}}}, // a shortcut alone only adds nothing
    };
    for (const auto& c : cases) {
        Fixture f;
        // 17 goes with Q1, so option 2 of Q1 is full, and the next line leaves 5 to do for option
        // 1 and 9 for option 2. In the case with " NOPE :1;Q1:2" the unknown part falls away and
        // Q1:2 alone is found full, hence 1.
        f.saisie->m_quotas = u"17:2";
        f.saisie->m_quotasToDo = u"17:1=5;17:2=9";
        EXPECT_EQ(f.Value(c.script), c.value) << CString(c.script).ToUtf8();
        // The whole list is compared, so a notification sent twice fails as much as one that is
        // missing.
        EXPECT_EQ(f.host.unknown, c.sent) << CString(c.script).ToUtf8();
        // Without a host the same result, nothing sent.
        f.saisie->m_pHost = nullptr;
        // The first run left its notification in the list; without clearing it the check for an
        // empty list below would fail.
        f.host.unknown.clear();
        EXPECT_EQ(f.Value(c.script), c.value);
        EXPECT_TRUE(f.host.unknown.empty());
    }
}

TEST(SurveyFunctions, Quotas) {
    const struct {
        const char* label;
        // Lines are separated by semicolons and the pairs of a line by bars; a pair is a
        // question's number and the place of an option. 17 goes with Q1 and 18 with MULTI. A line
        // matches only with the same pairs in the same order, so 17:2|18:1 says nothing about Q1:2
        // alone.
        const char16_t* quotas;
        // The same lines, each followed by = and the number still to do. QuotaToDo takes the first
        // line that matches, so 17:3=7;17:3=8 gives 7, and it gives 1 when no line matches.
        const char16_t* toDo;
        const char16_t* q1Answer; // null: unanswered
        const char16_t* script;
        const char* value;
    } cases[] = {
        {"full for a code", u"17:2", u"", nullptr, u"IsQuotaFullFor(\"Q1:2\")", "1"},
        {"alias, another code", u"17:2", u"", nullptr, u"EstQuotaPleinPour(\"Q1:3\")", "0"},
        {"trimmed shortcut", u"19:1;17:2", u"", nullptr, u"IsQuotaFullFor(\" Q1 :2\")", "1"},
        {"the answer's place", u"17:2", u"", u"12", u"IsQuotaFullFor(\"Q1\")", "1"},
        {"an answer of no option adds nothing", u"17:2", u"", u"99", u"IsQuotaFullFor(\"Q1\")", "0"},
        {"two pairs in order", u"17:2|18:1", u"", nullptr, u"IsQuotaFullFor(\"Q1:2;MULTI:1\")", "1"},
        {"two pairs in the other order", u"18:1|17:2", u"", nullptr, u"IsQuotaFullFor(\"Q1:2;MULTI:1\")", "0"},
        {"fewer pairs than conditions", u"17:2|18:1", u"", nullptr, u"IsQuotaFullFor(\"Q1:2\")", "0"},
        {"three parts add nothing", u"17:2", u"", nullptr, u"IsQuotaFullFor(\"Q1:2:3\")", "0"},
        {"empty argument is IsQuotaReached", u"17:2", u"", u"12", u"IsQuotaFullFor(\"\").ToString() + IsQuotaReached.ToString()",
         "'11'"},
        {"empty argument is IsQuotaReached, not held", u"17:3", u"", u"12",
         u"IsQuotaFullFor(\"\").ToString() + IsQuotaReached.ToString()", "'00'"},
        {"to do without a text", u"", u"", nullptr, u"QuotaToDo(\"Q1:2\")", "1"},
        {"to do of an empty argument", u"", u"=4", nullptr, u"QuotaToDo(\"\")", "1"},
        {"to do of the first matching line", u"", u"17:2=40;17:3=7;17:3=8", nullptr, u"QuotaToDo(\"Q1:3\")", "7"},
        {"to do with blanks", u"", u"17:3= 12 ", nullptr, u"QuotaToDo(\"Q1:3\")", "12"},
        {"to do that is no number", u"", u"17:3=x", nullptr, u"QuotaToDo(\"Q1:3\")", "0"},
        {"to do of no line", u"", u"17:2=40", nullptr, u"QuotaToDo(\"Q1:1\")", "1"},
        {"available without quotas", u"", u"", nullptr, u"AvailableQuota(\"Q1:1\")", "[0:1 1:2 2:3]"},
        {"available less the full ones", u"17:2;17:3;18:1", u"", nullptr, u"AvailableQuota(\"Q1:1\")", "[0:1]"},
        {"available under a first pair", u"18:1|17:2;18:2|17:3;18:1|17:9", u"", nullptr,
         u"AvailableQuota(\"MULTI:1;Q1:1\")", "[0:1 1:3]"},
        {"available of no pair", u"17:2", u"", nullptr, u"AvailableQuota(\"Q1:1:1\")", "[]"},
    };
    // AvailableQuota lists the options of the last question whose line is not full under the pairs
    // before it. With MULTI:1 first, 18:1|17:2 removes option 2, 18:2|17:3 belongs to another
    // answer of MULTI and 17:9 is no option, so 1 and 3 remain.
    for (const auto& c : cases) {
        Fixture f;
        f.saisie->m_quotas = c.quotas;
        f.saisie->m_quotasToDo = c.toDo;
        if (c.q1Answer) {
            f.Record(u"Q1").State = 2;
            f.Record(u"Q1").Value = c.q1Answer;
        }
        EXPECT_EQ(f.Value(c.script), c.value) << c.label;
    }
}

TEST(SurveyFunctions, MaxQuotaToDoRanks) {
    const struct {
        // The results agree with a stable ascending sort read from its end. The numbers 5, 9, 2
        // sort as options 3, 1, 2, so rank 1 is option 2 and rank 3 is option 3; a rank past the
        // last gives 1. Among equals the later option ranks first, which is why rank 3 of three
        // zeros is option 1.
        const char16_t* toDo;
        const char16_t* script;
        const char* value;
    } cases[] = {
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\")", "2"},
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\", 2)", "1"},
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\", 3)", "3"},
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\", 4)", "1"},
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\", 1.6)", "1"},     // rounded to 2
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\", -5)", "2"},      // at least 1
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\"Q1\", Pow(-1, 0.5))", "2"},
        {u"17:1=5;17:2=9;17:3=2", u"MaxQuotaToDo(\" Q1 \", 3)", "3"},
        {u"17:1=5;17:1=1;17:2=3", u"MaxQuotaToDo(\"Q1\")", "2"}, // a later line overwrites
        {u"17:4=50;17:0=60;17:2= 3 ", u"MaxQuotaToDo(\"Q1\")", "2"},
        {u"17:1=x;17:2=-1", u"MaxQuotaToDo(\"Q1\")", "3"}, // 0, -1, 0: the later 0 ranks first
        {u"18:1|17:1=3;18:1|17:2=1;18:2|17:3=50", u"MaxQuotaToDo(\"MULTI:1;Q1\")", "1"},
        {u"18:1|17:1=3;18:1|17:2=1;18:2|17:3=50", u"MaxQuotaToDo(\"MULTI:2;Q1\")", "3"},
        {u"18:1|17:1=3;17:2=9", u"MaxQuotaToDo(\"Q1\")", "2"}, // lines of another length
        {u"", u"MaxQuotaToDo(\"Q1\", 3)", "1"}, // all 0: the sort keeps the order
        {u"", u"MaxQuotaToDo(\"WHY\")", "1"},    // no responses
    };
    for (const auto& c : cases) {
        Fixture f;
        // Only the numbers to do are set; the list of full quotas plays no part in these cases.
        f.saisie->m_quotasToDo = c.toDo;
        EXPECT_EQ(f.Value(c.script), c.value) << CString(c.script).ToUtf8() << " over " << CString(c.toDo).ToUtf8();
    }
}

TEST(SurveyFunctions, InterviewTime) {
    // Times are stored in records, so they are set after the interview has started, unlike the
    // change to END, which goes in through the constructor.
    const auto timed = [](Fixture& f) {
        // Distinct values make each sum show which records went in: Q1 to AGE is 5 + 7 + 11 = 23,
        // and AGE to TAGS is 11 + 13 = 24 because the -3 of WHY is skipped.
        const std::pair<const char16_t*, int32_t> times[] = {
            {u"Q1", 5}, {u"MULTI", 7}, {u"AGE", 11}, {u"WHY", -3}, {u"TAGS", 13}, {u"A B", 17}};
        for (const auto& [shortcut, time] : times) f.Record(shortcut).Time = time;
        for (int i = 0; i < 3; ++i) {
            // RATE gets 1, 2, 3 and LIKES 10, 20, 30, so the second iteration gives 2 + 20 = 22,
            // the third 33 and all three together 66. A stray iteration record would add 100 and
            // stand out.
            f.Record(u"RATE", i).Time = i + 1;
            f.Record(u"LIKES", i).Time = 10 * (i + 1);
            f.Record(u"BRANDS", i).Time = 100; // between iterations, never counted
        }
    };
    const struct {
        const char16_t* script;
        const char16_t* at;
        int occurrence;
        const char* value;
    } cases[] = {
        {u"InterviewTime(\"Q1\", \"AGE\")", u"Q1", 0, "23"},
        {u"InterviewTime(\"AGE\", \"Q1\")", u"Q1", 0, "23"},
        {u"InterviewTime(\"AGE\")", u"Q1", 0, "11"},
        {u"InterviewTime(\"WHY\")", u"Q1", 0, "0"},        // times below 1 count nothing
        {u"InterviewTime(\"AGE\", \"TAGS\")", u"Q1", 0, "24"},
        {u"InterviewTime(\"RATE\", \"AGE\")", u"Q1", 0, "0"}, // not the same loops
        {u"InterviewTime(\"RATE\", \"LIKES\", 1)", u"Q1", 0, "66"},
        {u"InterviewTime(\"RATE\", \"LIKES\", 1)", u"LIKES", 1, "66"},
        {u"InterviewTime(\"RATE\", \"LIKES\")", u"LIKES", 1, "22"},  // the current iteration
        {u"InterviewTime(\"LIKES\", \"RATE\", 0)", u"RATE", 2, "33"},
        {u"InterviewTime(\"RATE\", \"LIKES\")", u"AGE", 0, "66"},    // no iteration: all of them
        {u"InterviewTime(\"RATE\")", u"RATE", 0, "1"},
        {u"InterviewTime(\"RATE\", \"RATE\", 1)", u"AGE", 0, "6"},
        {u"InterviewTime(\"Q1\", \"END\")", u"Q1", 0, "0"},        // END has no record
    };
    for (const auto& c : cases) {
        // The type of END has to change before the interview is built, since that is when it is
        // decided which questions get a record.
        Fixture f([](Fixture& g) { g.Question(u"END").ElementType = 7; });
        timed(f);
        EXPECT_EQ(f.Value(c.script, f.At(c.at, c.occurrence)), c.value) << CString(c.script).ToUtf8();
    }
}

TEST(SurveyFunctions, CDateAndIsDateUseTheInterviewLocale) {
    Fixture f;
    const struct {
        // 0x409 is English (United States), month first, and 0x40C is French (France), day first,
        // so one text gives two dates. The expected numbers count days from 30 December 1899.
        LCID lcid;
        const char16_t* script;
        const char* value;
    } cases[] = {
        {0x409, u"CDate(\"2/3/2020\")", "#43864"},       // 3 February
        {0x40C, u"CDate(\"2/3/2020\")", "#43892"},       // 2 March
        {0x409, u"CDate(\"2/3/2020 10:30\")", "#43864"}, // the date part only
        {0x409, u"CDate(\"nope\")", "NR"},
        {0x409, u"IsDate(\"2/3/2020 10:30\")", "1"},
        {0x409, u"IsDate(\"nope\")", "0"},
        {0x409, u"Len(\"abc\").ToString() + Range(2, 4).Count.ToString()", "'33'"}, // the core's functions still answer
    };
    for (const auto& c : cases) {
        // The locale is set anew for every case, so one interview serves them all and the order of
        // the cases does not matter.
        f.saisie->m_lcid = c.lcid;
        EXPECT_EQ(f.Value(c.script), c.value) << CString(c.script).ToUtf8();
    }
}

// Files of a test's own folder, removed at its end.
class ScriptFiles : public testing::Test {
protected:
    // Returns the full path as UTF-8, ready to be passed to a reader or put into a script.
    std::string Write(const char* name, const std::string& bytes) {
        m_temp.Write(name, bytes);
        return m_temp / name;
    }
    // A file of that size: its first byte, then zeros (sparse, so cheap to make).
    std::string Sized(const char* name, char first, std::uintmax_t size) {
        // The size must be at least 1, or the resize would cut off the first byte. Growing a file
        // this way fills it with zeros, so a text read ends after that byte whatever the size.
        const std::string path = Write(name, std::string(1, first));
        std::error_code ec;
        // The overload with an error code reports a full disk or a size limit as a failed check
        // instead of throwing out of the test.
        std::filesystem::resize_file(Utf8Path(path), size, ec);
        EXPECT_FALSE(ec) << ec.message();
        return path;
    }
    // A fifo; where the system has none, a folder of that name, as unreadable.
    std::string Fifo(const char* name) {
        const std::string path = m_temp / name;
        if (HasFifos()) EXPECT_TRUE(MakeFifo(path));
        else std::filesystem::create_directory(Utf8Path(path));
        return path;
    }
    // The folder must be declared before m_folder, whose initialiser reads its path: members are
    // initialised in the order of their declaration.
    TempFolder m_temp;
    const std::string m_folder = m_temp.Path();
};

TEST_F(ScriptFiles, BinaryFilesAsHexadecimalLines) {
    const struct {
        const char* label;
        // The bytes with a zero among them need the constructor that takes a length; from a plain
        // literal the string would stop at the zero and be empty.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"three bytes", std::string("\x00\xFF\x10", 3), "00FF10\r\n"},
        {"ten bytes: one line", "0123456789", "30313233343536373839\r\n"},
        {"eleven bytes: two lines", "0123456789a", "30313233343536373839\r\n61\r\n"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadScriptBinaryFile(CString::FromUtf8(Write("bin", c.bytes))).ToUtf8(), c.text) << c.label;
    Fixture f;
    const std::string path = Write("three", std::string("\x00\xFF\x10", 3));
    // The same bytes read through the script function, to show that it gives the same text as the
    // direct call.
    EXPECT_EQ(f.Value(CString::FromUtf8("ReadBinaryFile(\"" + path + "\")")), "'00FF10\r\n'");
}

TEST_F(ScriptFiles, TextFilesInTheAnsiCodePageUpToAZero) {
    // Byte E9 is é in the Western European code page and becomes the two bytes C3 A9 in UTF-8. The
    // line break is kept as it is.
    EXPECT_EQ(ReadScriptTextFile(CString::FromUtf8(Write("t1", "caf\xE9\r\nline"))).ToUtf8(), "caf\xC3\xA9\r\nline");
    // The length of 7 keeps the zero and the letters after it in the file, so the result abc shows
    // that reading stops at the zero and not at the end of the file.
    EXPECT_EQ(ReadScriptTextFile(CString::FromUtf8(Write("t2", std::string("abc\0def", 7)))).ToUtf8(), "abc");
    EXPECT_EQ(ReadScriptTextFile(CString::FromUtf8(Write("t3", ""))).ToUtf8(), "");
    Fixture f;
    const std::string path = Write("t4", "hello");
    EXPECT_EQ(f.Value(CString::FromUtf8("ReadTextFile(\"" + path + "\")")), "'hello'");
}

TEST_F(ScriptFiles, OnlyRegularFilesWithinTheirLimits) {
    const std::string fifo = Fifo("pipe"); // opening it for reading must not wait for a writer
    const struct {
        const char* label;
        std::string path;
    } unreadable[] = {
        {"missing", m_folder + "/none"}, {"folder", m_folder}, {"fifo", fifo}, {"device", "/dev/zero"}, {"empty", ""},
    };
    // Both readers answer with empty text for anything they cannot read, the same as for an empty
    // file. The device matters because /dev/zero has no end: reading it to the end would never
    // finish.
    for (const auto& c : unreadable) {
        EXPECT_EQ(ReadScriptTextFile(CString::FromUtf8(c.path)).ToUtf8(), "") << c.label;
        EXPECT_EQ(ReadScriptBinaryFile(CString::FromUtf8(c.path)).ToUtf8(), "") << c.label;
    }
    const std::uintmax_t textLimit = kMaxScriptTextFileBytes;
    const std::uintmax_t binaryLimit = kMaxScriptBinaryFileBytes;
    // The file of exactly the limit gives a and the one a byte longer gives nothing, so the limit
    // itself is still allowed and a longer file is refused whole, not cut short.
    EXPECT_EQ(ReadScriptTextFile(CString::FromUtf8(Sized("text-at", 'a', textLimit))).ToUtf8(), "a");
    EXPECT_EQ(ReadScriptTextFile(CString::FromUtf8(Sized("text-past", 'a', textLimit + 1))).ToUtf8(), "");
    const CString atLimit = ReadScriptBinaryFile(CString::FromUtf8(Sized("bin-at", 'a', binaryLimit)));
    // Each byte takes two digits, and each started group of ten bytes adds a line break of two
    // characters; adding 9 before dividing rounds the groups up. Eleven bytes give 22 + 20 / 10 *
    // 2 = 26 characters.
    EXPECT_EQ(atLimit.GetLength(), binaryLimit * 2 + (binaryLimit + 9) / 10 * 2);
    // The letter a is 61 in hexadecimal, followed by the first two of the zero bytes.
    EXPECT_EQ(atLimit.Left(6).ToUtf8(), "610000");
    EXPECT_EQ(ReadScriptBinaryFile(CString::FromUtf8(Sized("bin-past", 'a', binaryLimit + 1))).ToUtf8(), "");
}

} // namespace
