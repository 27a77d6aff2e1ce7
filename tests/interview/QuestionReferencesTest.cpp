// Question references in both forms: what each hook resolves, refuses and
// echoes, the conversion of routing scripts into their stored form when a
// survey is read, the outside-its-loop flag, CURRENTQUESTION and static types.
#include <gtest/gtest.h>

#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/InterviewLayer.h"
#include "survey/CFiltre.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/RepoFiles.h"
#include "tests/support/U8.h"

namespace {

class QuestionReferences : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ReadSurvey(survey, kScriptSurvey)); }
    int Index(const char16_t* shortcut) const { return IndexOf(survey, shortcut); }
    CQuestion& Question(const char16_t* shortcut) { return *survey.Questions[size_t(Index(shortcut))]; }
    CQuestionnaire survey;
};

struct LexCase {
    const char* label;
    const char16_t* text;
    BYTE mode;
    int code, start, length; // code 0: accepted
    const char16_t* echo;    // null: the text as written
};

const LexCase kLexCases[] = {
    // Typed form: shortcuts in, IDs out.
    {"value reference", u"??Q1?? + 1", 1, 0, 0, 0, u"??17?? + 1"},
    {"codes reference", u"%%Q1%% + %%MULTI%%", 1, 0, 0, 0, u"%%17%% + %%18%%"},
    {"factor reference without factors", u"1 + $$Q1$$", 1, SE_NoFactors, 5, 6, u"1 + $$17$$"},
    {"factor reference to a numeric question", u"$$AGE$$", 1, SE_NoFactors, 1, 7, u"$$19$$"},
    {"value reference to a chapter", u"??INTRO??", 1, SE_ChapterReference, 1, 9, u"??1??"},
    {"codes reference to a chapter", u"%%END%%", 1, SE_ChapterReference, 1, 7, u"%%12%%"},
    {"shortcuts compare with case", u"??q1??", 1, SE_UnknownQuestion, 1, 6, nullptr},
    {"the third question mark belongs to the name", u"??Q1???", 1, SE_UnknownQuestion, 1, 7, nullptr},
    {"a refused reference does not stop the conversion", u"??NOPE?? + ??Q1?? + %%MULTI%% + ^AGE^", 1,
     SE_UnknownQuestion, 1, 8, u"??NOPE?? + ??17?? + %%18%% + ^19^"},
    {"the first refusal is the one reported", u"$$Q1$$ + ??NOPE??", 1, SE_NoFactors, 1, 6, u"$$17$$ + ??NOPE??"},
    {"names between carets and bare", u"^Q1^ + Q1 + ^A B^ + ^INTRO^", 1, 0, 0, 0, u"^17^ + ^17^ + ^40^ + ^1^"},
    {"a refused name between carets does not stop it either", u"^NOPE^ + Q1", 1, SE_UnknownQuestion, 1, 6,
     u"^NOPE^ + ^17^"},
    {"a bare name of no question", u"q1 + Q1", 1, SE_UnknownName, 1, 2, u"q1 + ^17^"},
    {"a keyword is never a question", u"Mode + Seed", 1, 0, 0, 0, nullptr},
    // Stored form: IDs in, shortcuts out.
    {"stored value reference", u"??17?? + 1", 0, 0, 0, 0, u"??Q1?? + 1"},
    {"stored codes and factor references", u"%%18%% + $$17$$", 0, 0, 0, 0, u"%%MULTI%% + $$Q1$$"},
    {"stored factor reference is not tested", u"$$19$$", 0, 0, 0, 0, u"$$AGE$$"},
    {"stored reference to a chapter", u"??1??", 0, 0, 0, 0, u"??INTRO??"},
    {"stored reference that is no integer", u"??Q1?? + ??17??", 0, SE_UnknownQuestion, 1, 6, u"??Q1?? + ??Q1??"},
    {"stored reference to no question", u"%%999%%", 0, SE_UnknownQuestion, 1, 7, nullptr},
    {"stored names: bare when they read back", u"^17^ + ^19^", 0, 0, 0, 0, u"Q1 + AGE"},
    {"stored name that needs its carets", u"^40^", 0, 0, 0, 0, u"^A B^"},
    {"stored name that is a keyword keeps its carets", u"^12^ = ^1^", 0, 0, 0, 0, u"^END^ = INTRO"},
    {"stored name that is no integer", u"^Q1^ + ^17^", 0, SE_UnknownQuestion, 1, 4, u"^Q1^ + Q1"},
    {"stored name of no question", u"^999^", 0, SE_UnknownQuestion, 1, 5, nullptr},
    {"bare names are never questions when stored", u"Q1", 0, SE_UnknownName, 1, 2, nullptr},
    // Any other mode reads the stored form; names answer no.
    {"mode 2 reads IDs", u"??17??", 2, 0, 0, 0, u"??Q1??"},
    {"mode 2 has no question names", u"^17^", 2, SE_UnknownQuestion, 1, 4, nullptr},
};

TEST_F(QuestionReferences, BothFormsAndTheirEcho) {
    CMasqueLanguage language(&survey, 17);
    for (const LexCase& c : kLexCases) {
        TokenVector tokens;
        int code = 0, start = 0, length = 0;
        CString echo;
        const bool ok = language.Tokenize(c.text, &tokens, &code, &start, &length, c.mode, 0, &echo);
        DeleteTokens(&tokens);
        EXPECT_EQ(ok, c.code == 0) << c.label;
        if (c.code) {
            EXPECT_EQ(code, c.code) << c.label;
            EXPECT_EQ(start, c.start) << c.label;
            EXPECT_EQ(length, c.length) << c.label;
        }
        EXPECT_EQ(U8(echo), U8(c.echo ? c.echo : c.text)) << c.label;
    }
}

TEST_F(QuestionReferences, TokensCarryTheQuestionIndex) {
    CMasqueLanguage language(&survey, 17);
    TokenVector tokens;
    int code = 0, start = 0, length = 0;
    language.Tokenize(u"??Q1?? %%AGE%% ??NOPE?? ??INTRO?? ^WHY^ TAGS", &tokens, &code, &start, &length, 1, 0,
                      nullptr);
    ASSERT_EQ(tokens.size(), 6u);
    const struct {
        int kind, refIndex;
    } expected[] = {
        {TK_ValueRef, Index(u"Q1")},      {TK_CodesRef, Index(u"AGE")},       {TK_Inert, -1},
        {TK_Inert, Index(u"INTRO")},      {TK_QuestionName, Index(u"WHY")},   {TK_QuestionName, Index(u"TAGS")},
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i]->m_kind, expected[i].kind) << i;
        EXPECT_EQ(tokens[i]->m_refIndex, expected[i].refIndex) << i;
    }
    EXPECT_EQ(U8(tokens[5]->m_sourceText), "TAGS");
    DeleteTokens(&tokens);
}

TEST_F(QuestionReferences, FactorReferenceNeedsAClosedQuestionWithItsFlag) {
    Question(u"Q1").FactorFlag = 1;
    Question(u"AGE").FactorFlag = 1;
    CMasqueLanguage language(&survey, 17);
    EXPECT_EQ(RunScript(language, u"$$Q1$$ + 1").error, 0);
    EXPECT_EQ(RunScript(language, u"$$AGE$$").error, SE_NoFactors);
}

TEST_F(QuestionReferences, StoredAndTypedFormsRoundTrip) {
    CMasqueLanguage language(&survey, 17);
    CString text = u"IF ??Q1?? = 2 And Q1.Value > 0 THEN\n  RETURN %%MULTI%% ' say ^A B^\nEND IF\nRETURN {1;2}";
    const CString typed = text;
    language.ConvertScriptText(&text);
    EXPECT_EQ(U8(text), "IF ??17?? = 2 And ^17^.Value > 0 THEN\n  RETURN %%18%% ' say ^A B^\nEND IF\nRETURN {1;2}");
    TokenVector tokens;
    int code = 0, start = 0, length = 0;
    CString back;
    EXPECT_TRUE(language.Tokenize(text, &tokens, &code, &start, &length, 0, 0, &back));
    DeleteTokens(&tokens);
    EXPECT_EQ(U8(back), U8(typed));
}

// The conversion the layer installs runs once, as the survey is read.
TEST(RoutingConversion, ScriptsAreStoredWithIds) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, CString::FromUtf8(ReadFileBytes(RepoPath("examples/survey.xml")))));
    const struct {
        int id;
        const char* condition;
    } cases[] = {
        {2, "??3?? > 100"},
        {4, "??2?? = 1 And ??3?? >= 65"},
    };
    for (const auto& c : cases) {
        CFiltre* routing = nullptr;
        ASSERT_TRUE(survey.FindRoutingByID(c.id, &routing)) << c.id;
        EXPECT_EQ(U8(routing->ConditionScript), c.condition) << c.id;
        // The stored form compiles as the routing compiler reads it.
        CMasqueLanguage language(&survey, routing->QuestionID);
        CodeVector code;
        int error = 0, start = 0, length = 0;
        EXPECT_TRUE(language.CompileScript(routing->ConditionScript, &code, &error, &start, &length, 0)) << c.id;
        DeleteTokens(&code);
    }
}

TEST(RoutingConversion, ReadsPastReferencesItRefuses) {
    const char16_t* survey = uR"(<Survey><Questions>
      <Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="numeric">
        <Routings>
          <Routing ID="1" Type="0" TargetQuestion="18"><Condition ConditionType="300">??NOPE?? = 1 Or ??Q1?? = 2</Condition></Routing>
          <Routing ID="2" Type="0" TargetQuestion="18"><Condition ConditionType="300">foo + Q1 = ^Q2^</Condition></Routing>
          <Routing ID="3" Type="0" TargetQuestion="18"><Condition ConditionType="300">^Nope^ Or Q2 = 1.2.3 Or ??Q1??</Condition></Routing>
          <Routing ID="4" Type="0" TargetQuestion="18"><Condition ConditionType="300">??Q1?? &gt; 1</Condition></Routing>
        </Routings>
      </Question>
      <Question ID="18" Shortcut="Q2" ElementType="question" QuestionType="numeric"/>
    </Questions></Survey>)";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(ReadSurvey(questionnaire, survey));
    const struct {
        int id;
        const char* stored;
    } cases[] = {
        {1, "??NOPE?? = 1 Or ??17?? = 2"},
        {2, "foo + ^17^ = ^18^"}, // the first pass read it all
        // A bad number stops both passes: the letters-only echo, the rest as written.
        {3, "^Nope^ Or Q2 = 1.2.3 Or ??Q1??"},
        {4, "??17?? > 1"},
    };
    for (const auto& c : cases) {
        CFiltre* routing = nullptr;
        ASSERT_TRUE(questionnaire.FindRoutingByID(c.id, &routing)) << c.id;
        EXPECT_EQ(U8(routing->ConditionScript), c.stored) << c.id;
    }
    EXPECT_EQ(U8(ConvertRoutingScript(questionnaire, u"Q2 + ??Q1??", 17)), "^18^ + ??17??");
    EXPECT_EQ(U8(ConvertRoutingScript(questionnaire, u"Q2 + ??Q1??", 999)), "^18^ + ??17??");
}

TEST_F(QuestionReferences, OutsideItsLoop) {
    const struct {
        const char* label;
        int current; // question ID, 0 for none
        const char16_t* name;
        bool outside;
    } cases[] = {
        {"a question of the same loop", 31, u"LIKES", false},
        {"the loop's own question", 32, u"LIKES", false},
        {"from outside every loop", 19, u"RATE", true},
        {"from another loop", 34, u"RATE", true},
        {"without a current question", 0, u"RATE", true},
        {"from inside a loop to a question outside it", 31, u"AGE", false},
        {"a loop itself, from outside", 19, u"BRANDS", false}, // no loop encloses it
        {"a question outside every loop", 0, u"AGE", false},
    };
    for (const auto& c : cases) {
        CMasqueLanguage language(&survey, c.current);
        EXPECT_EQ(language.IsOutsideItsLoop(Index(c.name)), c.outside) << c.label;
        int refIndex = -1;
        BYTE flag = 7;
        ASSERT_TRUE(language.ResolveCaretName(c.name, 1, 1, &refIndex, &flag, nullptr)) << c.label;
        EXPECT_EQ(flag, c.outside ? 1 : 0) << c.label;
        // The compiler moves the flag into the token.
        CodeVector code;
        int error = 0, start = 0, length = 0;
        ASSERT_TRUE(CompileObjectScript(language, u"^" + CString(c.name) + u"^", &code, &error, &start, &length));
        ASSERT_EQ(code.size(), 1u);
        EXPECT_EQ(code[0]->m_outsideLoop, c.outside ? 1 : 0) << c.label;
        EXPECT_EQ(code[0]->m_staticType, VT_Question) << c.label;
        DeleteTokens(&code);
    }
    CMasqueLanguage language(&survey, 31);
    EXPECT_FALSE(language.IsOutsideItsLoop(-1));
}

TEST_F(QuestionReferences, CurrentQuestion) {
    const struct {
        int current;
        int index;
        BYTE outside;
    } cases[] = {
        {17, Index(u"Q1"), 0},
        {31, Index(u"RATE"), 0},
        {0, -1, 0},
    };
    for (const auto& c : cases) {
        CMasqueLanguage language(&survey, c.current);
        CodeVector code;
        int error = 0, start = 0, length = 0;
        ASSERT_TRUE(CompileObjectScript(language, u"currentquestion", &code, &error, &start, &length));
        ASSERT_EQ(code.size(), 1u);
        EXPECT_EQ(code[0]->m_kind, TK_QuestionName);
        EXPECT_EQ(code[0]->m_refIndex, c.index) << c.current;
        EXPECT_EQ(code[0]->m_outsideLoop, c.outside) << c.current;
        DeleteTokens(&code);
    }
}

TEST_F(QuestionReferences, StaticTypeOfValues) {
    const struct {
        const char16_t* name;
        int depth, type;
    } cases[] = {
        {u"Q1", 0, VT_Number},     {u"MULTI", 1, VT_Number}, {u"AGE", 0, VT_Number},  {u"WHY", 0, VT_String},
        {u"TAGS", 1, VT_String},   {u"WHEN", 0, VT_Date},    {u"BRANDS", 1, VT_Number}, {u"RATE", 1, VT_Number},
        {u"LIKES", 2, VT_Number},  {u"HOW", 1, VT_String},   {u"INTRO", 0, VT_Number},
    };
    CMasqueLanguage language(&survey, 0);
    for (const auto& c : cases) {
        CToken token;
        token.m_refIndex = Index(c.name);
        int depth = -1, type = -1;
        language.StaticTypeOfRef(&token, &depth, &type);
        EXPECT_EQ(depth, c.depth) << U8(c.name);
        EXPECT_EQ(type, c.type) << U8(c.name);
    }
    // A token of no question (never made by the hooks) has no value.
    CToken none;
    int depth = -1, type = -1;
    language.StaticTypeOfRef(&none, &depth, &type);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(type, VT_None);
    // The compiler types references through the slot.
    EXPECT_EQ(RunScript(language, u"??WHY?? - 1").error, SE_BadSubtractOperands);
    EXPECT_EQ(RunScript(language, u"??AGE?? - 1").error, 0);
    EXPECT_EQ(RunScript(language, u"??MULTI??.Count").error, 0);
}

} // namespace
