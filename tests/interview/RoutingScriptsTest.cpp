// The compilers of survey scripts: the stored-form condition compiler, the
// typed-form compiler of the text passes with and without the single-value
// test, and the routing compiler with its cache.
#include "interview/RoutingScripts.h"

#include <gtest/gtest.h>

#include "interview/CMasqueLanguage.h"
#include "survey/CFiltre.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/RepoFiles.h"

namespace {

class RoutingScripts : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test compiles against a survey
    // that was refused. The tests rely on the IDs it reads, such as 17 for shortcut Q1 and 19 for
    // AGE.
    void SetUp() override { ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey)); }
    CQuestionnaire survey;
};

struct CompileCase {
    const char* label;
    const char16_t* script;
    // The start counts characters from 1: in 1 + "open the quote is the fifth character, hence
    // start 5 and length 1. A script refused as not one value is marked whole, so DIM n = 1 gives
    // start 1 and length 9.
    int code, start, length; // code 0: compiles
};

// Output conditions: the stored form, one value.
const CompileCase kConditionCases[] = {
    {"a value reference by ID", u"??17?? + 1", 0, 0, 0},
    {"statements that end with a value", u"DIM n = 2\nn * ??19??", 0, 0, 0},
    {"an IF block and a final value", u"DIM n = 0\nIF ??19?? > 3 THEN\n  n = 1\nEND IF\nn", 0, 0, 0},
    {"a shortcut where an ID is expected", u"??Q1?? = 2", SE_UnknownQuestion, 1, 6},
    {"a declaration alone is not one value", u"DIM n = 1", SE_NotOneValue, 1, 9},
    {"an assignment last is not one value", u"DIM n\nn = 3", SE_NotOneValue, 1, 11},
    {"the empty script is not one value", u"", SE_NotOneValue, 1, 0},
    {"a lexer error keeps its triple", u"1 + \"open", SE_UnclosedString, 5, 1},
    {"a compiler error keeps its triple", u"1 +", SE_MissingOperands, 3, 1},
};

TEST_F(RoutingScripts, SurveyConditionsCompileInTheStoredForm) {
    for (const CompileCase& c : kConditionCases) {
        CodeVector code;
        // Stale values must not survive: the triple is zeroed before the compile.
        int e = 99, s = 99, l = 99;
        const bool ok = CompileSurveyScript(survey, 17, c.script, &code, &e, &s, &l);
        EXPECT_EQ(ok, c.code == 0) << c.label;
        EXPECT_EQ(e, c.code) << c.label;
        EXPECT_EQ(s, c.start) << c.label;
        EXPECT_EQ(l, c.length) << c.label;
        // A refused compile must hand back no tokens at all, while each script that compiles here
        // yields at least one.
        EXPECT_EQ(code.empty(), !ok) << c.label;
        // The caller owns the compiled tokens and frees them in every round of the loop.
        DeleteTokens(&code);
    }
}

// The survey has no question 999. The ID passed for the condition's own question need not exist,
// whereas an unknown reference inside the script is refused.
TEST_F(RoutingScripts, SurveyConditionOfNoQuestionStillCompiles) {
    CodeVector code;
    int e = 0, s = 0, l = 0;
    EXPECT_TRUE(CompileSurveyScript(survey, 999, u"??19?? > 1", &code, &e, &s, &l));
    DeleteTokens(&code);
}

TEST_F(RoutingScripts, TypedScriptsOfTheTextPasses) {
    const struct {
        const char* label;
        const char16_t* script;
        bool single;
        int code;
    } cases[] = {
        {"a shortcut reference", u"??Q1?? + 1", true, 0},
        {"an ID is no shortcut", u"??17?? + 1", true, SE_UnknownQuestion},
        {"statements without a final value, flag clear", u"DIM n = 1\nn = 2", false, 0},
        {"the same with the flag set", u"DIM n = 1\nn = 2", true, SE_NotOneValue},
        {"the empty template compiles to empty code", u"", false, 0},
        {"the empty inline expression does not", u"", true, SE_NotOneValue},
    };
    for (const auto& c : cases) {
        // A new language object for each row keeps one script's state from reaching the next.
        CMasqueLanguage language(&survey, 17);
        CodeVector code;
        int e = 99, s = 99, l = 99;
        const bool ok = CMasqueLanguage::CompileScript(language, c.script, &code, c.single, &e, &s, &l);
        EXPECT_EQ(ok, c.code == 0) << c.label;
        EXPECT_EQ(e, c.code) << c.label;
        if (c.code == SE_NotOneValue) {
            EXPECT_EQ(s, 1) << c.label;
            // The refusal spans the whole script, so the length follows the text: 15 for the
            // two-statement row and 0 for the empty expression.
            EXPECT_EQ(l, CString(c.script).GetLength()) << c.label;
        }
        // This is weaker than the check for conditions because the empty template succeeds with
        // empty code, so success does not imply tokens here.
        EXPECT_TRUE(ok || code.empty()) << c.label;
        DeleteTokens(&code);
    }
}

TEST_F(RoutingScripts, RoutingCodeIsCompiledOnce) {
    CFiltre routing;
    routing.QuestionID = 17;
    routing.ConditionScript = u"??19?? > 30";
    // This is a reference into the routing itself, so ClearScriptCaches below empties the very
    // cache that is passed to the compiler.
    CFiltre::ScriptCache& cache = routing.Caches[CFiltre::CacheCondition];
    CodeVector* first = nullptr;
    ASSERT_TRUE(CompileScript(routing, routing.ConditionScript, survey, cache, &first));
    EXPECT_TRUE(cache.compiled);
    // The caller receives a pointer to the code inside the cache, not a copy. The cache keeps
    // ownership, which is why this test frees no tokens.
    EXPECT_EQ(first, &cache.code.Code());
    const size_t tokens = first->size();
    // The second call neither lexes nor compiles: a broken text is not read.
    CodeVector* second = nullptr;
    // The text 1 + lacks an operand and cannot compile, so success here proves that the cached
    // code was returned.
    ASSERT_TRUE(CompileScript(routing, u"1 +", survey, cache, &second));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->size(), tokens);
    // Emptied caches compile again.
    routing.ClearScriptCaches();
    // With the same text and the same cache the call now fails, which shows that the cached state
    // alone let it succeed before.
    EXPECT_FALSE(CompileScript(routing, u"1 +", survey, cache, &second));
}

TEST_F(RoutingScripts, RefusedRoutingScriptLeavesTheCacheClear) {
    CFiltre routing;
    routing.QuestionID = 17;
    CFiltre::ScriptCache& cache = routing.Caches[CFiltre::CacheTargetScript];
    CodeVector* code = nullptr;
    // A declaration leaves no value, so the routing compiler refuses it just as the condition
    // compiler does.
    EXPECT_FALSE(CompileScript(routing, u"DIM n = 1", survey, cache, &code));
    EXPECT_FALSE(cache.compiled);
    EXPECT_TRUE(cache.code.IsEmpty());
    // Nothing is kept of the failure: the next call compiles the text it is given.
    ASSERT_TRUE(CompileScript(routing, u"{2;7}", survey, cache, &code));
    EXPECT_TRUE(cache.compiled);
    EXPECT_FALSE(code->empty());
}

// The routings of the example survey, typed with shortcuts, are stored with
// IDs once read; the routing compiler reads that stored form.
TEST(RoutingScriptsRead, ExampleRoutingsCompileAfterConversion) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, CString::FromUtf8(ReadFileBytes(RepoPath("examples/survey.xml")))));
    // Counts the routings that reach the compiler, so that a survey whose routings are all skipped
    // cannot pass unnoticed.
    int compiled = 0;
    for (CObjet* item : survey.Routings) {
        auto* routing = dynamic_cast<CFiltre*>(item);
        ASSERT_NE(routing, nullptr);
        // Conditions of other types are skipped and are not counted.
        if (routing->ConditionType != CFiltre::ResponseScript && routing->ConditionType != CFiltre::NumericScript)
            continue;
        CodeVector* code = nullptr;
        EXPECT_TRUE(CompileScript(*routing, routing->ConditionScript, survey,
                                  routing->Caches[CFiltre::CacheCondition], &code))
            << routing->ID;
        ++compiled;
    }
    EXPECT_GE(compiled, 2);
}

} // namespace
