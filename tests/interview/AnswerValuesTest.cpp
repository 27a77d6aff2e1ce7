// Answer values: the value, codes and factor references and question objects
// of every question type over an interview's response tree, loops and their
// invalid iterations, the evaluation context's cache and memo, the interview's
// numbers, texts and dates, and the quota test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueLanguageContext.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SurveyKeywords.h"
#include "language/TextUtils.h"
#include "platform/COleDateTime.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/U8.h"

namespace {

// The script survey, read afresh, with shortcuts for what the cases change.
struct ScriptSurvey {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function they stand
    // in and cannot be used in a constructor.
    ScriptSurvey() {
        EXPECT_TRUE(ReadSurvey(survey, kScriptSurvey));
        // Set here for the $$Q1$$ cases; the case that asks for a factor of MULTI sets the flag
        // itself.
        Question(u"Q1").FactorFlag = 1;
    }
    int Index(const char16_t* shortcut) const { return IndexOf(survey, shortcut); }
    // Gives the survey's own question, not a copy, so a change made through it is seen by an
    // interview already started on this survey.
    CQuestion& Question(const char16_t* shortcut) { return *survey.Questions[size_t(Index(shortcut))]; }
    // i counts from 0, while scripts see positions from 1: Option(u"MULTI", 0) is the option a
    // script reads as 1.
    CModalite& Option(const char16_t* shortcut, int i) {
        return *static_cast<CModalite*>(Question(shortcut).Modalities[i]);
    }
    CQuestionnaire survey;
};

// The counter loop's iterations get their counters as values.
void CountIterations(CMasqueSaisie& saisie) {
    // Iterations 0, 1 and 2 get "1", "2" and "3". Without these counters the answers inside the
    // loop are left out, as the case "iterations without counters" shows with its empty array.
    for (int i = 0; i < 3; ++i) Answer(saisie, u"TIMES", i, CString::FromUtf8(std::to_string(i + 1)));
}

using Setup = std::function<void(CMasqueSaisie&, ScriptSurvey&)>;

// The setup runs after StartInterview and before the script is compiled, and may change both
// answers and survey. The value is the result written as text: [0:2 1:3] is an array with 2 at key
// 0 and 3 at key 1, quotes mark a text and # a date.
struct ValueCase {
    const char* label;
    Setup setup;
    const char16_t* script;
    const char* value;
};

// For cases that want the interview just as StartInterview leaves it, with nothing answered.
void Nothing(CMasqueSaisie&, ScriptSurvey&) {}

// Q1 and MULTI both list the codes 10, 12 and 15 in that order, so 12 reads as 2 and 15 as 3. In a
// multiple answer an unlisted number keeps its place as 0, but a text that is no number is
// dropped: "12;99;x" gives two elements, 2 and 0.
const ValueCase kValueCases[] = {
    // Closed questions: 1-based positions of the chosen options.
    {"single closed", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12"); }, u"??Q1??", "2"},
    {"single closed takes the first code", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"15;10"); },
     u"??Q1??", "3"},
    {"a code of no option is 0", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"99"); }, u"??Q1??",
     "0"},
    {"an empty answer is NR", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u""); }, u"??Q1??", "NR"},
    {"unanswered single closed", Nothing, u"??Q1??", "NR"},
    {"state 1 holds no answer", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12", 1); }, u"??Q1??",
     "NR"},
    {"state 7 holds no answer", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12", 7); }, u"??Q1??",
     "NR"},
    {"state 6 holds one", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12", 6); }, u"??Q1??", "2"},
    {"multiple closed", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"MULTI", 0, u"12;15"); }, u"??MULTI??",
     "[0:2 1:3]"},
    {"multiple closed with a code of no option",
     [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"MULTI", 0, u"12;99;x"); }, u"??MULTI??", "[0:2 1:0]"},
    {"unanswered multiple closed", Nothing, u"??MULTI??", "[]"},
    {"a later record overwrites", [](CMasqueSaisie& s, ScriptSurvey& t) {
         // Q1 now has two records. The value is taken over both in tree order, so the 3 of the
         // added record (code 15) replaces the 2 of the first.
         Answer(s, u"Q1", 0, u"12");
         AddRecord(s, t.Index(u"Q1"), -1, 0, 2, u"15");
     },
     u"??Q1??", "3"},
    {"type 8 multiple is an array at run time", [](CMasqueSaisie& s, ScriptSurvey& t) {
         // Type and Multiple change when the interview is already started. The two codes 10 and 12
         // must then come out as an array of positions 1 and 2, not as the first code alone.
         t.Question(u"Q1").QuestionType = 8;
         t.Question(u"Q1").Multiple = 1;
         Answer(s, u"Q1", 0, u"10;12");
     },
     u"??Q1??", "[0:1 1:2]"},
    // Entry codes.
    {"codes of a single answer", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12"); }, u"%%Q1%%",
     "7"},
    {"codes of a multiple answer", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"MULTI", 0, u"12;15"); },
     u"%%MULTI%%", "[0:7 1:9]"},
    {"a position 0 has no code", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"MULTI", 0, u"15;99"); },
     u"%%MULTI%%", "[0:9 1:0]"},
    {"codes stay positions when one is not a number",
     [](CMasqueSaisie& s, ScriptSurvey& t) {
         // Option 0 is code 10, which is not even chosen here. One entry code that is no number
         // keeps the whole answer as positions: 2 and 3 instead of 7 and 9.
         t.Option(u"MULTI", 0).EC = u"x";
         Answer(s, u"MULTI", 0, u"12;15");
     },
     u"%%MULTI%%", "[0:2 1:3]"},
    {"a don't-know code that is no number leaves positions", [](CMasqueSaisie& s, ScriptSurvey& t) {
         // With AllowDK set, the don't-know entry counts among the question's entry codes, so a
         // text there has the same effect as one on an option: code 12 stays position 2 instead of
         // becoming 7.
         t.Question(u"Q1").AllowDK = 1;
         t.Question(u"Q1").DKEntry = u"NSP";
         Answer(s, u"Q1", 0, u"12");
     },
     u"%%Q1%%", "2"},
    {"a wider don't-know code pads the entry codes", [](CMasqueSaisie& s, ScriptSurvey& t) {
         // The three digits of 999 widen the one-digit entry codes, but a padded 007 still reads
         // as the number 7.
         t.Question(u"Q1").AllowDK = 1;
         t.Question(u"Q1").DKEntry = u"999";
         Answer(s, u"Q1", 0, u"12");
     },
     u"%%Q1%%", "7"},
    {"codes of an unanswered question", Nothing, u"%%Q1%%", "NR"},
    {"codes of a numeric question are its value", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"AGE", 0, u"7"); },
     u"%%AGE%%", "7"},
    // Numbers, texts and dates.
    {"numeric", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"AGE", 0, u"12.5"); }, u"??AGE??", "12.5"},
    {"numeric that is no number", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"AGE", 0, u"twelve"); },
     u"??AGE??", "NR"},
    {"unanswered numeric", Nothing, u"??AGE??", "NR"},
    {"open", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"WHY", 0, u"a|b"); }, u"??WHY??", "'a|b'"},
    {"unanswered open", Nothing, u"??WHY??", "''"},
    {"open as an array", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"TAGS", 0, u"a||c"); }, u"??TAGS??",
     "[0:'a' 1:'' 2:'c']"},
    {"unanswered open array", Nothing, u"??TAGS??", "[]"},
    {"date", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"WHEN", 0, u"42000.5"); }, u"??WHEN??", "#42000.5"},
    {"date that is no number", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"WHEN", 0, u"soon"); }, u"??WHEN??",
     "#NR"},
    {"unanswered date is the Number NR", Nothing, u"??WHEN??", "NR"},
    // Loops: one element per iteration, keyed by the iteration's position.
    {"a question of a loop", [](CMasqueSaisie& s, ScriptSurvey&) {
         // The iteration in the middle stays unanswered. It leaves a gap in the keys, so the 5
         // keeps key 2 and does not move up to 1.
         Answer(s, u"RATE", 0, u"4");
         Answer(s, u"RATE", 2, u"5");
     },
     u"??RATE??", "[0:4 2:5]"},
    {"an unanswered question of a loop", Nothing, u"??RATE??", "[]"},
    {"a multiple question of a loop",
     [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"LIKES", 1, u"52;51"); }, u"??LIKES??", "[1:[0:2 1:1]]"},
    {"the loop's own iterations", Nothing, u"??BRANDS??", "[0:1 1:2 2:3]"},
    {"codes of a loop keep positions without entry codes", Nothing, u"%%BRANDS%%", "[0:1 1:2 2:3]"},
    {"an iteration whose code is no option is skipped", [](CMasqueSaisie& s, ScriptSurvey&) {
         // Iteration 1 does hold the answer 6, but the loop's own record there says 99, which is
         // no option of BRANDS. Without a position for the iteration there is no key for its
         // answer, and the 6 is left out.
         Answer(s, u"RATE", 0, u"4");
         Answer(s, u"RATE", 1, u"6");
         Answer(s, u"BRANDS", 1, u"99");
     },
     u"??RATE??", "[0:4]"},
    {"an unanswered iteration is skipped", [](CMasqueSaisie& s, ScriptSurvey&) {
         // 42 is a valid option, but state 0 means the iteration itself holds no answer, so the 6
         // inside it is dropped as well.
         Answer(s, u"RATE", 1, u"6");
         Answer(s, u"BRANDS", 1, u"42", 0);
     },
     u"??RATE??", "[]"},
    {"an iteration that is no integer is skipped", [](CMasqueSaisie& s, ScriptSurvey&) {
         Answer(s, u"LIKES", 2, u"51");
         Answer(s, u"BRANDS", 2, u"x");
     },
     u"??LIKES??", "[]"},
    {"an iteration of -2 is skipped", [](CMasqueSaisie& s, ScriptSurvey&) {
         // Unlike x, -2 does read as an integer, yet it still gives the iteration no position.
         Answer(s, u"RATE", 2, u"6");
         Answer(s, u"BRANDS", 2, u"-2");
     },
     u"??RATE??", "[]"},
    {"counter loop iterations", [](CMasqueSaisie& s, ScriptSurvey&) {
         // The counters must be there before HOW can be read. Iteration 1 holds counter 2, and the
         // answer is keyed by the 0-based position 1.
         CountIterations(s);
         Answer(s, u"HOW", 1, u"twice");
     },
     u"??HOW??", "[1:'twice']"},
    {"a counter loop's own iterations", [](CMasqueSaisie& s, ScriptSurvey&) { CountIterations(s); },
     u"??TIMES??", "[0:1 1:2 2:3]"},
    {"iterations without counters", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"HOW", 1, u"twice"); },
     u"??HOW??", "[]"},
    // Factors of the chosen option.
    {"factor", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12"); }, u"$$Q1$$", "2.5"},
    {"factor of several codes", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"12;15"); }, u"$$Q1$$",
     "NotAsked"},
    {"factor of no option", [](CMasqueSaisie& s, ScriptSurvey&) { Answer(s, u"Q1", 0, u"99"); }, u"$$Q1$$",
     "NotAsked"},
    {"factor of an unanswered question", Nothing, u"$$Q1$$", "NotAsked"},
    {"factor of an option without one", [](CMasqueSaisie& s, ScriptSurvey& t) {
         // With the flag on and one valid option chosen, a missing factor reads as NR. NotAsked is
         // the result when no single option is chosen.
         t.Question(u"MULTI").FactorFlag = 1;
         Answer(s, u"MULTI", 0, u"12");
     },
     u"$$MULTI$$", "NR"},
};

// Each script runs three times over unchanged answers: without a context, then twice through one
// context, where the second run can find the value the first one left. All three must agree.
TEST(AnswerValues, OfEveryQuestionType) {
    for (const ValueCase& c : kValueCases) {
        // Read again for each case because some setups change the questions and options
        // themselves.
        ScriptSurvey fixture;
        CMasqueSaisie saisie(&fixture.survey);
        ASSERT_TRUE(saisie.StartInterview());
        c.setup(saisie, fixture);
        CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
        const ScriptRun run = RunScript(language, c.script);
        EXPECT_EQ(run.error, 0) << c.label;
        EXPECT_TRUE(run.ran) << c.label;
        EXPECT_EQ(run.value, c.value) << c.label;
        // Through a context the value is the same.
        CMasqueLanguageContext context;
        CMasqueLanguage cached(&saisie, 0, 0, &context, nullptr);
        EXPECT_EQ(RunScript(cached, c.script).value, c.value) << c.label << " (context)";
        EXPECT_EQ(RunScript(cached, c.script).value, c.value) << c.label << " (cached)";
    }
}

// Nested loops: the answer descends by the innermost loop's position first.
TEST(AnswerValues, NestedLoops) {
    CQuestionnaire survey;
    ASSERT_TRUE(ReadSurvey(survey, uR"(<Survey><Questions>
      <Question ID="1" Shortcut="OUTER" ElementType="loop" QuestionType="table">
        <Modalities><Modality ID="11"/><Modality ID="12"/></Modalities>
        <Questions>
          <Question ID="2" Shortcut="INNER" ElementType="loop" QuestionType="table">
            <Modalities><Modality ID="21"/><Modality ID="22"/><Modality ID="23"/></Modalities>
            <Questions><Question ID="3" Shortcut="X" ElementType="question" QuestionType="numeric"/></Questions>
          </Question>
        </Questions>
      </Question>
    </Questions></Survey>)"));
    // MaxResponse has to be set before StartInterview, which builds the iterations from it: 2
    // outer times 3 inner iterations give six records of X.
    survey.Questions[0]->MaxResponse = 2;
    survey.Questions[1]->MaxResponse = 3;
    CMasqueSaisie saisie(&survey);
    ASSERT_TRUE(saisie.StartInterview());
    // The index counts the records of X through the whole tree, three for each outer iteration. 1
    // is outer 0 and inner 1, while 5 is outer 1 and inner 2.
    Answer(saisie, u"X", 1, u"5"); // outer 11, inner 22
    Answer(saisie, u"X", 5, u"6"); // outer 12, inner 23
    CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
    ScriptRun run = RunScript(language, u"??X??");
    // The first key is the inner position and the second the outer one: the 5 stands at [1][0] and
    // the 6 at [2][1].
    EXPECT_EQ(run.value, "[1:[0:5] 2:[1:6]]");
    EXPECT_EQ(run.depth, 2);
    run = RunScript(language, u"??INNER??");
    // INNER read as a value has only OUTER around it, so here the outer position comes first: two
    // elements, each holding the three inner iterations.
    EXPECT_EQ(run.value, "[0:[0:1 1:2 2:3] 1:[0:1 1:2 2:3]]");
    EXPECT_EQ(run.depth, 2);
}

// The iterations of one parent are read once, not once per iteration.
TEST(AnswerValues, LongLoopInLinearTime) {
    ScriptSurvey fixture;
    // Set before the start so that the tree gets 30000 iterations. Reading all the siblings again
    // for each one would take about 900 million reads.
    fixture.Question(u"TIMES").MaxResponse = 30000;
    CMasqueSaisie saisie(&fixture.survey);
    ASSERT_TRUE(saisie.StartInterview());
    const int times = fixture.Index(u"TIMES");
    int counter = 0;
    // One pass in tree order gives the iterations the counters 1 to 30000. Records of other
    // questions, such as those inside the loop, are passed over.
    for (int i = 0; i < saisie.GetResponseCount(); ++i) {
        CReponse& record = *saisie.GetResponseAt(i);
        if (record.QuestionIndex != times) continue;
        record.State = 2;
        record.Value = CString::FromUtf8(std::to_string(++counter));
    }
    CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
    CToken value;
    // Evaluates the reference directly, without a script: the token names the question by its
    // index in the survey and receives the result.
    value.m_refIndex = times;
    language.EvaluateValueRef(&value);
    ASSERT_EQ(value.GetCount(), 30000);
    // Keys count from 0 and counters from 1, so the last element, 29999, holds 30000.
    EXPECT_EQ(value.m_numbers[29999], 30000);
}

// The factor is read from the record nearest before the position, else after it.
TEST(AnswerValues, FactorFollowsThePosition) {
    ScriptSurvey fixture;
    CMasqueSaisie saisie(&fixture.survey);
    ASSERT_TRUE(saisie.StartInterview());
    Answer(saisie, u"Q1", 0, u"12");
    const int first = RecordOf(saisie, u"Q1");
    // Q1 now has two answered records, 12 with factor 2.5 and 15 with factor 3.5, so the factor
    // tells which record was read.
    const int second = AddRecord(saisie, fixture.Index(u"Q1"), -1, 0, 2, u"15");
    // The search begins at the record before the position. From first + 1 it finds the first
    // record at once; at first itself nothing of Q1 lies before, so it turns forward and finds
    // that same record. INT32_MIN is tried because the position before it does not fit in an int.
    const struct {
        const char* label;
        int position;
        const char* factor;
    } cases[] = {
        {"position 0 searches back from the last record", 0, "3.5"},
        {"just after the first record", first + 1, "2.5"},
        {"at the first record: forward from it", first, "2.5"},
        {"at the second record: back to the first", second, "2.5"},
        {"past the tree", saisie.GetResponseCount() + 5, "3.5"},
        {"before the tree", -1, "2.5"},
        {"far before the tree", INT32_MIN, "2.5"},
    };
    for (const auto& c : cases) {
        CMasqueLanguage language(&saisie, c.position, 0, nullptr, nullptr);
        EXPECT_EQ(RunScript(language, u"$$Q1$$").value, c.factor) << c.label;
    }
}

TEST(AnswerValues, QuestionObjectInItsLoopContext) {
    ScriptSurvey fixture;
    CMasqueSaisie saisie(&fixture.survey);
    ASSERT_TRUE(saisie.StartInterview());
    // LIKES and RATE stand in the same loop. From the second LIKES, ^RATE^ has to give the RATE
    // record of that same iteration and not the first one in the tree.
    const int secondLikes = RecordOf(saisie, u"LIKES", 1);
    const int secondRate = RecordOf(saisie, u"RATE", 1);
    CMasqueLanguage language(&saisie, secondLikes, 0, nullptr, nullptr);
    // A question object is written as Q followed by the index of its record, and Q-1 means it has
    // no record.
    EXPECT_EQ(RunObjectScript(language, u"^RATE^").value, "Q" + std::to_string(secondRate));
    EXPECT_EQ(RunObjectScript(language, u"CURRENTQUESTION").value, "Q" + std::to_string(secondLikes));
    EXPECT_EQ(RunObjectScript(language, u"^AGE^").value, "Q" + std::to_string(RecordOf(saisie, u"AGE")));
    // A question of no record keeps the question's static type and no record.
    CMasqueLanguage outside(&saisie, RecordOf(saisie, u"AGE"), 0, nullptr, nullptr);
    const ScriptRun run = RunObjectScript(outside, u"^RATE^");
    EXPECT_EQ(run.value, "Q-1");
    EXPECT_EQ(run.type, VT_Question);
    // At the first record, with and without a context.
    CMasqueLanguage first(&saisie, 0, 0, nullptr, nullptr);
    EXPECT_EQ(RunObjectScript(first, u"^Q1^").value, "Q" + std::to_string(RecordOf(saisie, u"Q1")));
    EXPECT_EQ(RunObjectScript(first, u"^RATE^").value, "Q-1");
    CMasqueLanguageContext context;
    CMasqueLanguage cached(&saisie, 0, 0, &context, nullptr);
    EXPECT_EQ(RunObjectScript(cached, u"^Q1^").value, "Q" + std::to_string(RecordOf(saisie, u"Q1")));
    EXPECT_EQ(RunObjectScript(cached, u"^RATE^").value, "Q-1");
}

// Lookups on an empty tree give no record and no value, never an exception.
TEST(AnswerValues, EmptyTree) {
    ScriptSurvey fixture;
    // StartInterview is left out on purpose, so the tree has no records. Each kind of reference
    // then has its own empty result: NR, an empty array, NotAsked, 0 or Q-1.
    CMasqueSaisie saisie(&fixture.survey);
    const struct {
        const char16_t* script;
        const char* value;
    } cases[] = {
        {u"??Q1??", "NR"},     {u"??MULTI??", "[]"}, {u"%%Q1%%", "NR"},  {u"$$Q1$$", "NotAsked"},
        {u"^Q1^", "Q-1"},      {u"??RATE??", "[]"},  {u"PrctDone", "0"}, {u"IsQuotaReached", "0"},
        {u"CURRENTQUESTION", "Unknown"}, // no current question: the token is left as it is
    };
    // With no records, 0 and 1 are both past the end and -1 is before the start; the results must
    // not depend on which is used.
    for (int position : {0, 1, -1}) {
        CMasqueLanguage language(&saisie, position, 0, nullptr, nullptr);
        for (const auto& c : cases) {
            // Question objects are read as objects, not as their values.
            const bool object = c.script[0] == u'^' || c.script[0] == u'C';
            // CURRENTQUESTION is the one script of the table that begins with C, so the test on
            // the first letter picks the two object scripts.
            const ScriptRun run = object ? RunObjectScript(language, c.script) : RunScript(language, c.script);
            EXPECT_EQ(run.error, 0) << U8(c.script);
            EXPECT_EQ(run.value, c.value) << U8(c.script) << " at " << position;
        }
    }
}

TEST(AnswerValues, TheContextKeepsValuesForItsEvaluation) {
    ScriptSurvey fixture;
    CMasqueSaisie saisie(&fixture.survey);
    ASSERT_TRUE(saisie.StartInterview());
    Answer(saisie, u"MULTI", 0, u"12");
    const int multi = fixture.Index(u"MULTI");
    // The values live in the context and not in the language object, so they outlast the inner
    // block in which the first language is destroyed.
    CMasqueLanguageContext context;
    {
        CMasqueLanguage language(&saisie, 0, 0, &context, nullptr);
        EXPECT_EQ(RunScript(language, u"??MULTI??").value, "[0:2]");
    }
    ASSERT_EQ(context.m_values.size(), 1u);
    const CToken& kept = context.m_values.at(multi);
    // The kept token carries the question's index in m_value, the same number that is its key in
    // the map.
    EXPECT_EQ(kept.m_value, multi);
    EXPECT_EQ(Describe(kept), "[0:2]");
    // The memo of code positions holds what was looked up.
    ASSERT_EQ(context.m_pQuestionnaireContext->m_positions.count(multi), 1u);
    // The memo goes from question index to code to 0-based position: code 12 is the second option
    // and stored as 1, where the script's value is 2.
    EXPECT_EQ(context.m_pQuestionnaireContext->m_positions.at(multi).at(12), 1);

    // Within the evaluation the value stays, for every language of the context
    // and for the codes reference too; a new evaluation sees the new answer.
    Answer(saisie, u"MULTI", 0, u"15;10");
    CMasqueLanguage same(&saisie, 3, 3, &context, nullptr);
    EXPECT_EQ(RunScript(same, u"??MULTI??").value, "[0:2]");
    // 7 is the entry code of the kept position 2. Had the codes reference read the new answer
    // "15;10", it would give 9 and 5, as the fresh context does below.
    EXPECT_EQ(RunScript(same, u"%%MULTI%%").value, "[0:7]");
    // A language without a context has nowhere to keep a value from an earlier run and reads the
    // new answer at once.
    CMasqueLanguage alone(&saisie, 0, 0, nullptr, nullptr);
    EXPECT_EQ(RunScript(alone, u"??MULTI??").value, "[0:3 1:1]");
    CMasqueLanguageContext fresh;
    CMasqueLanguage next(&saisie, 0, 0, &fresh, nullptr);
    EXPECT_EQ(RunScript(next, u"%%MULTI%%").value, "[0:9 1:5]");

    // The cached value is a copy: changing the result leaves it alone.
    CToken value;
    value.m_refIndex = multi;
    same.EvaluateValueRef(&value);
    // Changes an element in place. If the result shared its elements with the cache, the kept
    // value would turn into 99 too.
    value.GetItem(0)->m_number = 99;
    EXPECT_EQ(Describe(context.m_values.at(multi)), "[0:2]");
}

TEST(AnswerValues, PositionsOfCodes) {
    ScriptSurvey fixture;
    // Gives the option at position 2 the ID -3, so that the cases can tell a code folded to -3
    // from one looked up as it is.
    fixture.Option(u"Q1", 2).ID = -3;
    fixture.Question(u"AGE").ElementType = CQuestion::Loop; // a loop of type 5: no known kind
    // Two results are checked. listed says whether the question has codes at all, and position is
    // 0-based, with -1 for a code not found: 99 in Q1 is listed with -1, while WHY is not listed.
    // A counter n is at n - 1, so 3 gives 2, and INT32_MIN wraps round to INT32_MAX.
    const struct {
        const char* label;
        const char16_t* question;
        int code;
        bool listed;
        int position;
    } cases[] = {
        {"an option's ID", u"Q1", 12, true, 1},
        {"no option's ID", u"Q1", 99, true, -1},
        {"a closed question looks -7 up as -3", u"Q1", -7, true, 2},
        {"and -3 as itself", u"Q1", -3, true, 2},
        {"-2 is looked up as it is", u"Q1", -2, true, -1},
        {"a table loop's option", u"BRANDS", 43, true, 2},
        {"a loop does not fold codes", u"BRANDS", -7, true, -1},
        {"a counter loop's counter", u"TIMES", 3, true, 2},
        {"a counter wraps", u"TIMES", INT32_MIN, true, INT32_MAX},
        {"another loop has no position", u"AGE", 1, true, -1},
        {"an open question has no codes", u"WHY", 1, false, 0},
        {"nor a chapter", u"INTRO", 1, false, 0},
    };
    CMasqueLanguageContext::CQuestionnaireContext memo;
    // The memo is filled in the first pass and asked again in the second; both times it must agree
    // with the direct lookup, for codes that are not found as well.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            const int question = fixture.Index(c.question);
            int direct = 0, remembered = 0;
            EXPECT_EQ(CMasqueLanguage::FindModalityIndexDirect(fixture.survey, question, c.code, &direct), c.listed)
                << c.label;
            EXPECT_EQ(memo.FindModalityIndex(fixture.survey, question, c.code, &remembered), c.listed) << c.label;
            // For a question without codes the position has no meaning, so it is not compared.
            if (c.listed) {
                EXPECT_EQ(direct, c.position) << c.label;
                EXPECT_EQ(remembered, c.position) << c.label;
            }
        }
    }
    // An index below or above the survey's questions counts as not listed, and the null for the
    // position does no harm there.
    EXPECT_FALSE(CMasqueLanguage::FindModalityIndexDirect(fixture.survey, -1, 1, nullptr));
    EXPECT_FALSE(CMasqueLanguage::FindModalityIndexDirect(fixture.survey, 999, 1, nullptr));

    // The list is rewritten in place with 1-based positions and 0 for a code of no option: 12
    // becomes 2, 99 becomes 0 and 10 becomes 1.
    std::vector<int> codes{12, 99, 10};
    CMasqueLanguage::MapCodesToIndexes(nullptr, fixture.survey, fixture.Index(u"Q1"), codes);
    EXPECT_EQ(codes, (std::vector<int>{2, 0, 1}));
    codes = {1, 2};
    // For a question without codes the list is emptied, not filled with zeros.
    CMasqueLanguage::MapCodesToIndexes(nullptr, fixture.survey, fixture.Index(u"WHY"), codes);
    EXPECT_TRUE(codes.empty());
}

TEST(AnswerValues, InterviewNumbersTextsAndDates) {
    // The clock has to be fixed before the interview starts and while the scripts run: Now is
    // compared with this exact second.
    FixedClock clock(1700000000);
    ScriptSurvey fixture;
    CMasqueSaisie saisie(&fixture.survey);
    ASSERT_TRUE(saisie.StartInterview());
    saisie.m_callId = 77;
    saisie.m_resolutionX = 1024;
    saisie.m_resolutionY = 768;
    saisie.m_mode = 2;
    saisie.m_lastResult = -3;
    // The lowest 16-bit value, which must come through with its sign.
    saisie.m_lastSubResult = -32768;
    saisie.m_callCount = 9;
    saisie.m_password = u"ABCDEFGHIJKLMNOPQRST";
    saisie.m_ipAddress = u"10.0.0.1";
    saisie.m_agentName = u"Ann";
    saisie.m_interviewText1 = u"one";
    ASSERT_TRUE(saisie.m_guid.FromString(u"{01234567-89AB-CDEF-0123-456789ABCDEF}"));
    // Kept for two cases: until an end time is set, EndInterview gives the start time as well.
    const double start = saisie.m_startTime.m_dt;
    CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
    const struct {
        const char16_t* script;
        std::string value;
    } cases[] = {
        {u"Seed", "1"},
        {u"CallId", "77"},
        {u"ResolutionX * ResolutionY", "786432"},
        {u"Mode", "2"},
        {u"LastResult", "-3"},
        {u"LastSubResult", "-32768"},
        {u"CallCount", "9"},
        {u"IntvwID", "-1"},
        {u"Password", "'ABCDEFGHIJKLMNOPQRST'"},
        {u"IpAddress", "'10.0.0.1'"},
        {u"NomEnqueteur", "'Ann'"},
        {u"GUID", "'{01234567-89AB-CDEF-0123-456789ABCDEF}'"},
        {u"Now", "#" + FormatNumber(COleDateTime::FromTime64(1700000000).m_dt).ToUtf8()},
        {u"DebutInterview", "#" + FormatNumber(start).ToUtf8()},
        {u"EndInterview", "#" + FormatNumber(start).ToUtf8()},
    };
    for (const auto& c : cases) EXPECT_EQ(RunScript(language, c.script).value, c.value) << U8(c.script);
    // Once an end is set, EndInterview gives that instead of the start used in the table above.
    saisie.m_endTime = COleDateTime(45000.25);
    EXPECT_EQ(RunScript(language, u"EndInterview").value, "#45000.25");

    // Ids that no keyword carries.
    CToken token;
    // The ids are written straight into the token, since no keyword leads to them. The unnamed one
    // reads m_interviewText1; an id that stands for nothing gives an empty text, the number 0 or
    // the date 0.
    token.m_value = IVT_Unnamed;
    language.EvaluateInterviewText(&token);
    EXPECT_EQ(Describe(token), "'one'");
    token.m_value = 9;
    language.EvaluateInterviewText(&token);
    EXPECT_EQ(Describe(token), "''");
    token.m_value = 11;
    language.EvaluateInterviewNumber(&token);
    EXPECT_EQ(Describe(token), "0");
    token.m_value = 3;
    language.EvaluateInterviewDate(&token);
    EXPECT_EQ(Describe(token), "#0");
}

TEST(AnswerValues, PercentDone) {
    ScriptSurvey fixture;
    fixture.Question(u"WHY").Visible = 0;
    CMasqueSaisie saisie(&fixture.survey);
    const int q1 = AddRecord(saisie, fixture.Index(u"Q1"), -1, 0, 0);
    const int multi = AddRecord(saisie, fixture.Index(u"MULTI"), -1, 0, 4);
    // This is record 2, and the next two records name it as their parent. Hiding WHY takes all
    // three out of the count, although their states are 4 and 5 like those of records that do
    // count.
    AddRecord(saisie, fixture.Index(u"WHY"), -1, 2, 4);     // hidden, with what it holds
    AddRecord(saisie, fixture.Index(u"AGE"), 2, 0, 5);      // inside the hidden record
    AddRecord(saisie, -1, 2, 0, 4);                         // a record without question
    const int age = AddRecord(saisie, fixture.Index(u"AGE"), -1, 0, 5);
    AddRecord(saisie, 999, -1, 0, 4);                       // a question index outside the survey
    AddRecord(saisie, fixture.Index(u"TAGS"), -1, 0, 2);    // neither open nor done
    AddRecord(saisie, fixture.Index(u"WHEN"), -1, 0, 3);
    // Three records make up the whole, and the share is what is done before the position. multi +
    // 1 and age both give 1/3 because the hidden group between them adds nothing; one step past
    // age gives 2/3.
    const struct {
        int position;
        const char* percent;
    } cases[] = {
        {q1, "0"},
        {multi + 1, "33.33333333333333"},
        {age, "33.33333333333333"},
        {age + 1, "66.66666666666666"},
        {-1, "0"},
    };
    for (const auto& c : cases) {
        CMasqueLanguage language(&saisie, c.position, 0, nullptr, nullptr);
        EXPECT_EQ(RunScript(language, u"PrctFait").value, c.percent) << c.position;
    }
    CMasqueSaisie none(&fixture.survey);
    // A single record in state 2 does not count towards the whole, so the total is 0, and the
    // result must be 0 rather than a division by zero.
    AddRecord(none, fixture.Index(u"Q1"), -1, 0, 2);
    CMasqueLanguage language(&none, 1, 0, nullptr, nullptr);
    EXPECT_EQ(RunScript(language, u"PrctDone").value, "0");
}

// A quota text is a list of alternatives parted by semicolons, each made of question:value
// conditions joined by a bar. One alternative whose conditions all match is enough.
TEST(AnswerValues, QuotaTest) {
    ScriptSurvey fixture;
    CMasqueSaisie saisie(&fixture.survey);
    ASSERT_TRUE(saisie.StartInterview());
    Answer(saisie, u"Q1", 0, u"12");      // 17: position 2
    Answer(saisie, u"AGE", 0, u"3.7");    // 19: 3 once truncated
    Answer(saisie, u"MULTI", 0, u"10;12"); // 18: 1 and 2
    // Q1 is 2 and AGE is 3 once truncated. In "17:3;19:3" the first alternative fails and the
    // second matches, so the quota is reached; in "17:2|19:4" the second condition spoils the
    // first. An empty condition at the end does no harm, but one at the start makes the
    // alternative fail.
    const struct {
        const char16_t* quotas;
        bool reached;
    } cases[] = {
        {u"", false},
        {u"17:2", true},
        {u"17:3", false},
        {u"17:3;19:3", true},
        {u"17:2|19:3", true},
        {u"17:2|19:4", false},
        {u" 17	: 2 ", true},
        {u"17:2|", true},
        {u"|17:2", false},
        {u";", false},
        {u"17", false},
        {u"x:2", false},
        {u"17:x", false},
        {u"17:2.0", false},
        {u"999:5", true},       // a condition on no question is ignored
        {u"999:5|17:3", false},
        {u"18:1", false},       // every number of the answer must match
        {u"21:5", true},        // an empty answer passes
        {u"17:3:9;17:2:1", true},
    };
    for (const auto& c : cases) {
        saisie.m_quotas = c.quotas;
        // A new language without a context for each quota text, so no answer is carried from one
        // case to the next. The static test and the keyword must then give the same result.
        CMasqueLanguage language(&saisie, 0, 0, nullptr, nullptr);
        EXPECT_EQ(CMasqueLanguage::IsQuotaReached(&language, saisie), c.reached) << U8(c.quotas);
        EXPECT_EQ(RunScript(language, u"EstQuotaAtteint").value, c.reached ? "1" : "0") << U8(c.quotas);
    }
    // The quota test reads answers through the context's cache.
    saisie.m_quotas = u"17:2";
    CMasqueLanguageContext context;
    CMasqueLanguage language(&saisie, 0, 0, &context, nullptr);
    EXPECT_TRUE(CMasqueLanguage::IsQuotaReached(&language, saisie));
    EXPECT_EQ(context.m_values.count(fixture.Index(u"Q1")), 1u);
}

} // namespace
