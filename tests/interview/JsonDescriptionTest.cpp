// The JSON description of questions, responses and arrays of responses: the
// exact texts over small surveys (every question type, loops, responses with
// and without objects), the pair writers and their escapes, the values that
// keep their ordinary text, and every text read back by a strict JSON parser.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "interview/JsonDescription.h"
#include "language/CompiledCode.h"
#include "language/CToken.h"
#include "platform/CObArray.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/support/JsonCheck.h"
#include "tests/support/U8.h"

namespace {

// Chapter INTRO (1) of closed single GENDER (2: options 1 "A man" EC M factor
// 1.5, 2 "A woman" EC F; allows DK), closed multiple MULTI (3: 10, 12, 15 with
// codes 5, 7, 9), numeric AGE (4, 18 to 99.5), numeric SCORE (5, no bounds),
// open WHY (6), date WHEN (7); the table loop BRANDS (30: 41 "Alpha", 42, 43)
// of numeric RATE (31).
const char16_t kJsonSurvey[] = uR"(<Survey>
  <Languages><Language ID="1033" Default="1"/><Language ID="1036"/></Languages>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter">
      <LongCaption>About you</LongCaption><ShortCaption>Intro</ShortCaption>
      <Questions>
        <Question ID="2" Shortcut="GENDER" ElementType="question" QuestionType="closed" AllowDK="1">
          <LongCaption>Are you...<text Lid="1036">Vous êtes...</text></LongCaption>
          <ShortCaption>Gender</ShortCaption>
          <Modalities>
            <Modality ID="1" EC="M" Factor="1.5"><ShortCaption>A man</ShortCaption></Modality>
            <Modality ID="2" EC="F"><ShortCaption>A woman<text Lid="1036">Une femme</text></ShortCaption></Modality>
          </Modalities>
        </Question>
        <Question ID="3" Shortcut="MULTI" ElementType="question" QuestionType="closed" MaxResponse="3">
          <Modalities><Modality ID="10" EC="5"/><Modality ID="12" EC="7"/><Modality ID="15" EC="9"/></Modalities>
        </Question>
        <Question ID="4" Shortcut="AGE" ElementType="question" QuestionType="numeric" Min="18" Max="99.5"/>
        <Question ID="5" Shortcut="SCORE" ElementType="question" QuestionType="numeric"/>
        <Question ID="6" Shortcut="WHY" ElementType="question" QuestionType="open"/>
        <Question ID="7" Shortcut="WHEN" ElementType="question" QuestionType="date"/>
      </Questions>
    </Question>
    <Question ID="30" Shortcut="BRANDS" ElementType="loop" QuestionType="table">
      <Modalities>
        <Modality ID="41" EC="A"><ShortCaption>Alpha</ShortCaption></Modality>
        <Modality ID="42" EC="B"/><Modality ID="43" EC="C"/>
      </Modalities>
      <Questions><Question ID="31" Shortcut="RATE" ElementType="question" QuestionType="numeric"/></Questions>
    </Question>
  </Questions>
</Survey>)";

// One survey and, after Start, the interview over it. The constructor reads the XML and goes no
// further, which leaves a gap in which a test can change questions, captions or the language
// before the interview opens. Set, and anything else that reads saisie, must wait for Start, as
// the pointer is null until then.
struct Interview {
    explicit Interview(const char16_t* xml = kJsonSurvey) {
        // An EXPECT and not an ASSERT, because gtest's fatal assertions return from the function
        // and cannot stand in a constructor. After a failed reading the body runs on, so the next
        // lines must cope with a survey that lacks its questions.
        EXPECT_TRUE(ReadSurvey(survey, xml));
        const int brands = IndexOf(survey, u"BRANDS");
        // The XML gives BRANDS no iteration count, so it is set here: 3, one for each of the
        // options 41, 42 and 43. A negative index means that the survey has no such loop, and it
        // is then left alone.
        if (brands >= 0) survey.Questions[size_t(brands)]->MaxResponse = 3;
    }
    void Start() {
        saisie = std::make_unique<CMasqueSaisie>(&survey);
        EXPECT_TRUE(saisie->StartInterview());
    }
    // The shortcut must exist in the survey, since the index is used without a test. It is looked
    // up anew at each call, so a question whose shortcut was changed is found under the new one
    // alone.
    CQuestion& Q(const char16_t* shortcut) { return *survey.Questions[size_t(IndexOf(survey, shortcut))]; }
    // The number is the option's position from 0, not its ID: Option(u"GENDER", 1) is the option
    // with ID 2, "A woman".
    CModalite& Option(const char16_t* shortcut, int i) {
        return *static_cast<CModalite*>(Q(shortcut).Modalities[i]);
    }
    // Occurrences count from 0 in the order of the records. A closed question's value is made of
    // option IDs, not entry codes: "15;10" on MULTI picks the options with codes 9 and 5.
    void Set(const char16_t* shortcut, const CString& value, int occurrence = 0) {
        Answer(*saisie, shortcut, occurrence, value);
    }
    // Declared before saisie so that it is destroyed after it: the interview is given this
    // member's address in Start.
    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
};

// The text slot 28 gives the script's last value, kept as an object when it is
// a question or a response; "compile error N" or "run fails" otherwise.
std::string TextOf(CMasqueLanguage& language, const CString& script) {
    CompiledCode compiled;
    int error = 0, start = 0, length = 0;
    // A script that does not compile becomes a text with its error number, so that the caller's
    // comparison fails with the cause in its message and the later cases still run.
    if (!CompileObjectScript(language, script, &compiled.Code(), &error, &start, &length))
        return "compile error " + std::to_string(error);
    CToken* result = nullptr;
    // A run that succeeds but leaves no value counts as failed too, so ValueToString is not called
    // with a null token here.
    if (!language.Execute(&compiled.Code(), &result, nullptr, nullptr) || !result) return "run fails";
    return U8(language.ValueToString(result));
}

// A JSON text is strict JSON, written compactly as a JSON writer writes it.
void ExpectCompactJson(const std::string& text, const std::string& label) {
    // Two checks, as a parser alone would let blanks through: {"a": 1} is valid JSON, but differs
    // from its compact rewriting {"a":1}. The first check reports what is malformed, the second
    // what is merely written differently.
    EXPECT_EQ(JsonError(text), "") << label << ": " << text;
    EXPECT_EQ(JsonRewritten(text), text) << label;
}

using Prepare = std::function<void(Interview&)>;

// One row of a table. The hooks may be null when a case changes nothing. The record named by at
// and occurrence matters as much as the script: RATE run at a RATE record lists its iterations,
// while the same script at AGE lists none.
struct JsonCase {
    const char* label;
    Prepare survey;           // before the interview starts
    Prepare answers;          // once it has started
    const char16_t* at;       // the shortcut of the record the script runs at
    int occurrence;           // of that shortcut's records
    const char16_t* script;
    const char* text;         // exact
    bool json;                // the text is a JSON description
};

void RunCases(const JsonCase* cases, size_t count, const char16_t* xml = kJsonSurvey) {
    for (size_t i = 0; i < count; ++i) {
        const JsonCase& c = cases[i];
        // A new survey and interview for each case, so that changed captions, factors or answers
        // do not reach the next one.
        Interview interview(xml);
        if (c.survey) c.survey(interview);
        interview.Start();
        if (c.answers) c.answers(interview);
        const int position = RecordOf(*interview.saisie, c.at, c.occurrence);
        // The position is the place where the script runs, so nothing can be tested without it. A
        // failure here returns from the function, and the rest of the table is not run; the text
        // checks below use EXPECT and let the loop go on.
        ASSERT_GE(position, 0) << c.label;
        CMasqueLanguage language(interview.saisie.get(), position, position, nullptr, nullptr);
        const std::string text = TextOf(language, c.script);
        EXPECT_EQ(text, c.text) << c.label;
        if (c.json) ExpectCompactJson(text, c.label);
    }
}

// These heads are macros and not constants because the compiler joins neighbouring string
// literals, which it cannot do with a const char*. Each ends in a comma, so another member has to
// follow it in the row.
#define GENDER_HEAD R"("shortcut":"GENDER","shortCaption":"Gender","longCaption":"Are you...","type":"single",)"
// The number is NR as the writers print it: a bound that is not set is written out with that
// value, not dropped and not null.
#define NO_BOUNDS R"("minValue":-999999.99,"maxValue":-999999.99,)"
// Stops before isSelected and rank, the members that depend on the answer, so one head serves the
// chosen and the unchosen option. The index is the option's place in the list counted from 1, and
// isExclusive is true as GENDER takes a single answer.
#define MAN R"({"index":1,"entryCode":"M","caption":"A man","isExclusive":true,"resourceUrl":"","factor":1.5,)"
// This option has no Factor in the XML, hence NR in its place.
#define WOMAN R"({"index":2,"entryCode":"F","caption":"A woman","isExclusive":true,"resourceUrl":"",)" \
              R"("factor":-999999.99,)"

// Two members look alike but have different sources. The member isInLoop follows from the survey,
// so RATE has it true even when read from AGE. The member iterations needs a record inside the
// loop: at RATE's occurrence 1, counted from 0, it is {"BRANDS":2}, counted from 1. Iteration(7)
// asks for more than the 3 iterations there are and gives the same text as a read from outside the
// loop, not an error.
const JsonCase kQuestionCases[] = {
    {"a single question outside any loop", nullptr, nullptr, u"AGE", 0, u"GENDER",
     "{" GENDER_HEAD NO_BOUNDS R"("isAllowDK":true,"isOrdered":false,"isInLoop":false})", true},
    {"ToString gives the same text", nullptr, nullptr, u"AGE", 0, u"GENDER.ToString()",
     "{" GENDER_HEAD NO_BOUNDS R"("isAllowDK":true,"isOrdered":false,"isInLoop":false})", true},
    {"the current language's captions", [](Interview& i) { i.survey.CurrentLanguage = 1036; }, nullptr, u"AGE", 0,
     u"GENDER.ToString()",
     R"({"shortcut":"GENDER","shortCaption":"Gender","longCaption":"Vous êtes...","type":"single",)" NO_BOUNDS
     R"("isAllowDK":true,"isOrdered":false,"isInLoop":false})",
     true},
    {"an ordered multiple question", [](Interview& i) { i.Q(u"MULTI").Ordered = 1; }, nullptr, u"AGE", 0, u"MULTI",
     R"({"shortcut":"MULTI","shortCaption":"","longCaption":"","type":"multiple",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":true,"isInLoop":false})",
     true},
    {"a numeric question with bounds", nullptr, nullptr, u"AGE", 0, u"AGE",
     R"({"shortcut":"AGE","shortCaption":"","longCaption":"","type":"numeric","minValue":18,"maxValue":99.5,)"
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
    {"a numeric question without bounds gives NR", nullptr, nullptr, u"AGE", 0, u"SCORE",
     R"({"shortcut":"SCORE","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
    {"an open question", nullptr, nullptr, u"AGE", 0, u"WHY",
     R"({"shortcut":"WHY","shortCaption":"","longCaption":"","type":"open",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
    {"a date question", nullptr, nullptr, u"AGE", 0, u"WHEN",
     R"({"shortcut":"WHEN","shortCaption":"","longCaption":"","type":"datetime",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
    {"a chapter", nullptr, nullptr, u"AGE", 0, u"INTRO",
     R"({"shortcut":"INTRO","shortCaption":"Intro","longCaption":"About you","type":"chapter",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
    {"a loop outside its iterations has none", nullptr, nullptr, u"AGE", 0, u"BRANDS",
     R"({"shortcut":"BRANDS","shortCaption":"","longCaption":"","type":"loop",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
    {"a question in a loop, read outside it, has no iterations", nullptr, nullptr, u"AGE", 0, u"RATE",
     R"({"shortcut":"RATE","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":true})",
     true},
    {"a question in its second iteration", nullptr, nullptr, u"RATE", 1, u"RATE",
     R"({"shortcut":"RATE","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":true,"iterations":{"BRANDS":2}})",
     true},
    {"another iteration through Iteration", nullptr, nullptr, u"RATE", 0, u"RATE.Iteration(3)",
     R"({"shortcut":"RATE","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":true,"iterations":{"BRANDS":3}})",
     true},
    {"an iteration that does not exist has no record", nullptr, nullptr, u"RATE", 0, u"RATE.Iteration(7)",
     R"({"shortcut":"RATE","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":true})",
     true},
    {"the parent loop of a record is its iteration", nullptr, nullptr, u"RATE", 2, u"RATE.ParentLoop",
     R"({"shortcut":"BRANDS","shortCaption":"","longCaption":"","type":"loop",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
};

TEST(JsonDescription, QuestionObjects) { RunCases(kQuestionCases, std::size(kQuestionCases)); }

// The index is the option's place in the question and rank its place in the answer, 0 when it is
// not chosen. With MULTI answered "15;10", option 15 is third in the list and first in the answer,
// so it has index 3 and rank 1; option 10 has index 1 and rank 2, and option 12 is missing from
// Answers. At AGE there is no current iteration of BRANDS, which gives an empty text, so that row
// is not checked as JSON. An infinite factor turns into null, as JSON has no number for it.
const JsonCase kResponseCases[] = {
    {"every response of an unanswered question", nullptr, nullptr, u"AGE", 0, u"GENDER.Responses",
     "[" MAN R"("isSelected":false,"rank":0},)" WOMAN R"("isSelected":false,"rank":0}])", true},
    {"the answered response is selected", nullptr, [](Interview& i) { i.Set(u"GENDER", u"2"); }, u"AGE", 0,
     u"GENDER.Responses.ToString()",
     "[" MAN R"("isSelected":false,"rank":0},)" WOMAN R"("isSelected":true,"rank":1}])", true},
    {"the answers alone", nullptr, [](Interview& i) { i.Set(u"GENDER", u"2"); }, u"AGE", 0, u"GENDER.Answers",
     "[" WOMAN R"("isSelected":true,"rank":1}])", true},
    {"an empty answer list", nullptr, nullptr, u"AGE", 0, u"GENDER.Answers", "[]", true},
    {"one element of a response list", nullptr, nullptr, u"AGE", 0, u"GENDER.Responses[2]",
     WOMAN R"("isSelected":false,"rank":0})", true},
    {"answers in the answer's order, with their ranks", nullptr, [](Interview& i) { i.Set(u"MULTI", u"15;10"); }, u"AGE", 0,
     u"MULTI.Answers",
     R"([{"index":3,"entryCode":"9","caption":"","isExclusive":false,"resourceUrl":"","factor":-999999.99,)"
     R"("isSelected":true,"rank":1},)"
     R"({"index":1,"entryCode":"5","caption":"","isExclusive":false,"resourceUrl":"","factor":-999999.99,)"
     R"("isSelected":true,"rank":2}])",
     true},
    {"the current iteration of a loop", nullptr, nullptr, u"RATE", 0, u"BRANDS.CurrentIteration",
     R"({"index":1,"entryCode":"A","caption":"Alpha","isExclusive":true,"resourceUrl":"","factor":-999999.99,)"
     R"("isSelected":true,"rank":1})",
     true},
    {"a response without object gives the empty text", nullptr, nullptr, u"AGE", 0, u"BRANDS.CurrentIteration",
     "", false},
    {"a caption with a quote, a backslash and control characters",
     [](Interview& i) { i.Option(u"GENDER", 0).SetCaption(1033, u"say \"hi\" \\ now\t\r\n\b\f\x01\x1f end"); },
     nullptr, u"AGE", 0, u"GENDER.Responses[1]",
     R"({"index":1,"entryCode":"M","caption":"say \"hi\" \\ now\t\r\n\b\f\u0001\u001f end",)"
     R"("isExclusive":true,"resourceUrl":"","factor":1.5,"isSelected":false,"rank":0})",
     true},
    {"a factor too large for a number is null",
     [](Interview& i) { i.Option(u"GENDER", 0).Factor = std::numeric_limits<double>::infinity(); }, nullptr,
     u"AGE", 0, u"GENDER.Responses[1]",
     R"({"index":1,"entryCode":"M","caption":"A man","isExclusive":true,"resourceUrl":"","factor":null,)"
     R"("isSelected":false,"rank":0})",
     true},
};

TEST(JsonDescription, ResponseObjectsAndArrays) { RunCases(kResponseCases, std::size(kResponseCases)); }

// A description is given when the script's last value is itself a question or a response. Once it
// is used in an expression, the answer counts: with GENDER answered 2, GENDER + 1 is 3. Likewise
// Responses.Caption is a list of texts, joined by semicolons without quotes or brackets.
const JsonCase kOrdinaryCases[] = {
    {"a number", nullptr, nullptr, u"AGE", 0, u"2.5", "2.5", false},
    {"a number in the interview's locale", nullptr, [](Interview& i) { i.saisie->m_lcid = 1036; }, u"AGE", 0,
     u"2.5", "2,5", false},
    {"a text is not quoted", nullptr, nullptr, u"AGE", 0, u"\"a \\ b\"", "a \\ b", false},
    {"a number array", nullptr, nullptr, u"AGE", 0, u"{3;5}", "3;5", false},
    {"a question's value", nullptr, [](Interview& i) { i.Set(u"GENDER", u"2"); }, u"AGE", 0, u"GENDER.Value", "2",
     false},
    {"a question used as a value", nullptr, [](Interview& i) { i.Set(u"GENDER", u"2"); }, u"AGE", 0, u"GENDER + 1",
     "3", false},
    {"a response's caption", nullptr, nullptr, u"AGE", 0, u"GENDER.Responses.Caption", "A man;A woman", false},
};

TEST(JsonDescription, OtherValuesKeepTheirText) { RunCases(kOrdinaryCases, std::size(kOrdinaryCases)); }

} // namespace

namespace {

// The iteration record right above the record of a shortcut's occurrence.
CReponse& IterationAbove(Interview& i, const char16_t* shortcut, int occurrence) {
    // The record must exist, since neither step tests its position.
    const int record = RecordOf(*i.saisie, shortcut, occurrence);
    // Parent is a position in the interview's list of records, so it goes back through
    // GetResponseAt. The result is a reference to the record in the tree, and a test that sets its
    // Value changes the interview itself.
    return *i.saisie->GetResponseAt(i.saisie->GetResponseAt(record)->Parent);
}

// The counter loop's iterations answered as an interview holds them: 1, 2 in each OUTER iteration.
void CountInner(Interview& i) {
    // Four records, two INNER iterations in each of two OUTER ones: k = 0, 1, 2, 3 gets 1, 2, 1,
    // 2. A counter loop's number in the JSON is read from this value, so without these answers it
    // would be -2.
    for (int k = 0; k < 4; ++k) Answer(*i.saisie, u"INNER", k, k % 2 ? u"2" : u"1");
}

// Left open after isInLoop, so a row adds its iterations with a leading comma and then closes both
// objects.
#define N_HEAD R"({"shortcut":"N","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS \
               R"("isAllowDK":false,"isOrdered":false,"isInLoop":true)"

// The two kinds of loop get their number in different ways. INNER, a counter, gives its answered
// value, and -2 when that is empty or no integer. OUTER, a table, gives the place of the option
// whose code the record holds, and 0 when no option has that code. The occurrence of N runs
// through INNER first: occurrence 2 is the third record, so OUTER 2 and INNER 1.
const JsonCase kIterationCases[] = {
    {"both loops, outermost first", nullptr, CountInner, u"N", 2, u"N",
     N_HEAD R"(,"iterations":{"OUTER":2,"INNER":1}})", true},
    {"the last iteration of each", nullptr, CountInner, u"N", 3, u"N",
     N_HEAD R"(,"iterations":{"OUTER":2,"INNER":2}})", true},
    {"a loop question inside a loop has its outer iterations", nullptr, CountInner, u"N", 3, u"INNER",
     R"({"shortcut":"INNER","shortCaption":"","longCaption":"","type":"numeric-loop",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":true,"iterations":{"OUTER":2}})",
     true},
    {"a counter iteration without value gives -2", nullptr, nullptr, u"N", 1, u"N",
     N_HEAD R"(,"iterations":{"OUTER":1,"INNER":-2}})", true},
    {"a counter that is no integer gives -2", nullptr,
     [](Interview& i) {
         // The good answers come first and one is then spoiled; the other way round, CountInner
         // would write over "two". Occurrence 1 of N lies in INNER's second iteration, where a
         // sound value would have given 2.
         CountInner(i);
         IterationAbove(i, u"N", 1).Value = u"two";
     },
     u"N", 1, u"N", N_HEAD R"(,"iterations":{"OUTER":1,"INNER":-2}})", true},
    {"a table loop's code that is none of its options gives 0", nullptr,
     [](Interview& i) {
         // Two steps up the tree: from N to its INNER iteration, and from there to the OUTER
         // iteration that holds it. Only the outer value is replaced, so INNER must still give 1.
         CountInner(i);
         CReponse& inner = IterationAbove(i, u"N", 0);
         i.saisie->GetResponseAt(inner.Parent)->Value = u"99";
     },
     u"N", 0, u"N", N_HEAD R"(,"iterations":{"OUTER":0,"INNER":1}})", true},
    {"a loop's shortcut is escaped as a member name",
     [](Interview& i) { i.Q(u"OUTER").Shortcut = u"O\"U\\T\x01"; }, CountInner, u"N", 0, u"N",
     N_HEAD R"(,"iterations":{"O\"U\\T\u0001":1,"INNER":1}})", true},
    {"a question in no loop", nullptr, nullptr, u"N", 0, u"SOLO",
     R"({"shortcut":"SOLO","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})",
     true},
};

// Follows the steps of RunCases, but with the loop counts set between the reading of the survey
// and the case's own change. The json flag is not consulted: each text here is checked as JSON.
TEST(JsonDescription, LoopIterations) {
    // ReadNestedSurvey's iteration counts, given to the fixture's reading.
    for (const JsonCase& c : kIterationCases) {
        Interview interview(kNestedSurvey);
        // Has to come before the case's survey hook. One case renames OUTER, and Q(u"OUTER") would
        // no longer find the loop after that.
        interview.Q(u"OUTER").MaxResponse = 2;
        interview.Q(u"OTHER").MaxResponse = 1;
        if (c.survey) c.survey(interview);
        interview.Start();
        if (c.answers) c.answers(interview);
        const int position = RecordOf(*interview.saisie, c.at, c.occurrence);
        ASSERT_GE(position, 0) << c.label;
        CMasqueLanguage language(interview.saisie.get(), position, position, nullptr, nullptr);
        const std::string text = TextOf(language, c.script);
        EXPECT_EQ(text, c.text) << c.label;
        ExpectCompactJson(text, c.label);
    }
}

// The table above fixes the exact escapes of a loop's name; here a parser undoes them, and the
// member must be found under the unescaped shortcut.
TEST(JsonDescription, EscapedLoopShortcutReadsBack) {
    Interview interview(kNestedSurvey);
    interview.Q(u"OUTER").MaxResponse = 2;
    const CString name = u"a\"b\\c\n\x1f";
    interview.Q(u"OUTER").Shortcut = name;
    interview.Start();
    CountInner(interview);
    // The third N record is in OUTER 2 and INNER 1. As the two numbers differ, a value written
    // under the wrong loop's name would show.
    const int position = RecordOf(*interview.saisie, u"N", 2);
    CMasqueLanguage language(interview.saisie.get(), position, position, nullptr, nullptr);
    const std::string text = TextOf(language, u"N.ToString()");
    EXPECT_EQ(JsonAt(text, "/iterations/" + U8(name)), "2") << text;
    EXPECT_EQ(JsonAt(text, "/iterations/INNER"), "1") << text;
}

// Makes the token a question value by hand: the question at the index, at the record.
void SetQuestionValue(CToken& value, int index, int record) {
    // Built by hand, a value can hold an index or a record that fits no question or record, such
    // as 1000 or -1, and goes to ValueToString without a script.
    value.m_type = VT_Question;
    value.m_refIndex = index;
    value.m_number = record;
}

// A single question is given each combination in turn, so everything but the type member stays the
// same from row to row.
TEST(JsonDescription, TypeOfEveryKindOfQuestion) {
    struct Kind {
        int16_t element, type, multiple;
        const char* name;
    };
    // Among closed questions the Multiple field decides between single and multiple, whichever
    // closed type it is. Loops are named by their own type instead: LoopPreliminary is
    // "multiple-loop" here with Multiple at 0. A type or element without a name, such as loop type
    // 9 or element 7, gives an empty type, and the rest of the description is still written.
    const Kind kinds[] = {
        {CQuestion::Chapter, 0, 0, "chapter"},
        {CQuestion::Question, CQuestion::QuestionClosed, 0, "single"},
        {CQuestion::Question, CQuestion::QuestionClosed, 1, "multiple"},
        {CQuestion::Question, CQuestion::QuestionClosed6, 0, "single"},
        {CQuestion::Question, CQuestion::QuestionClosed7, 1, "multiple"},
        {CQuestion::Question, CQuestion::QuestionClosed8, 0, "single"},
        {CQuestion::Question, CQuestion::QuestionClosed8, 1, "multiple"},
        {CQuestion::Question, CQuestion::QuestionOther2, 0, ""},
        {CQuestion::Question, CQuestion::QuestionDate, 0, "datetime"},
        {CQuestion::Question, CQuestion::QuestionOpen, 0, "open"},
        {CQuestion::Question, CQuestion::QuestionNumeric, 0, "numeric"},
        {CQuestion::Loop, CQuestion::LoopTable, 0, "loop"},
        {CQuestion::Loop, CQuestion::LoopIteration, 0, "single-loop"},
        {CQuestion::Loop, CQuestion::LoopPreliminary, 0, "multiple-loop"},
        {CQuestion::Loop, CQuestion::LoopCounter, 0, "numeric-loop"},
        {CQuestion::Loop, 9, 0, ""},
        {7, 1, 0, ""},
    };
    Interview interview;
    const int index = IndexOf(interview.survey, u"WHY");
    CQuestion& q = interview.Q(u"WHY");
    // The survey-only form: no interview, so no record and no iterations.
    CMasqueLanguage language(&interview.survey, 6);
    // The question is changed after the language object was built. That works because the
    // description reads the survey's question when it is asked for, so one language object does
    // for the whole table.
    for (const Kind& k : kinds) {
        q.ElementType = k.element;
        q.QuestionType = k.type;
        q.Multiple = k.multiple;
        CToken value;
        // Record 0 is passed although no interview was started. With no records to look in, it
        // must count as none, and the text ends at isInLoop.
        SetQuestionValue(value, index, 0);
        const std::string text = U8(language.ValueToString(&value));
        const std::string expected = R"({"shortcut":"WHY","shortCaption":"","longCaption":"","type":")" +
                                     std::string(k.name) + R"(",)" NO_BOUNDS
                                     R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})";
        // The three numbers identify the row, since several rows share a name and some have an
        // empty one.
        EXPECT_EQ(text, expected) << k.element << "/" << k.type << "/" << k.multiple;
        ExpectCompactJson(text, k.name);
    }
}

TEST(JsonDescription, ValuesWithoutQuestionOrObject) {
    Interview interview;
    interview.Start();
    CMasqueLanguage language(interview.saisie.get(), 0, 0, nullptr, nullptr);
    CQuestion& gender = interview.Q(u"GENDER");

    // The maker is a std::function because some cases capture the interview and the helper below,
    // which a plain function pointer cannot do.
    struct Case {
        const char* label;
        std::function<void(CToken&)> make;
        const char* text;
    };
    // Gives the token an array with GENDER's first option, followed by an empty place when
    // withHole is set.
    auto responses = [&](CToken& t, bool withHole) {
        CObArray objects;
        auto* man = new CMasqueModality(interview.Option(u"GENDER", 0), &gender);
        // The index is set by hand and the rest of the object is left as constructed. That is why
        // the expected text has isExclusive false, where the script GENDER.Responses gives true
        // for the same option.
        man->m_index = 1;
        objects.Add(man);
        if (withHole) objects.Add(nullptr);
        t.SetObjectArray(objects);
    };
    // What is missing decides the outcome. Without a question, or without the object of a lone
    // response, the text is empty. A question whose record is outside the tree is still described,
    // just without iterations. Inside an array a missing object is written as null, so the other
    // elements keep their places.
    const Case cases[] = {
        {"a question value without a question", [](CToken& t) { SetQuestionValue(t, -1, -1); }, ""},
        {"a question index past the survey's questions", [](CToken& t) { SetQuestionValue(t, 1000, -1); }, ""},
        {"a record outside the tree counts as none",
         [&](CToken& t) { SetQuestionValue(t, IndexOf(interview.survey, u"SCORE"), 100000); },
         R"({"shortcut":"SCORE","shortCaption":"","longCaption":"","type":"numeric",)" NO_BOUNDS
         R"("isAllowDK":false,"isOrdered":false,"isInLoop":false})"},
        {"a response without object", [](CToken& t) { t.m_type = VT_Response; }, ""},
        {"an element without object is null", [&](CToken& t) { responses(t, true); },
         R"([{"index":1,"entryCode":"M","caption":"A man","isExclusive":false,"resourceUrl":"","factor":1.5,)"
         R"("isSelected":false,"rank":0},null])"},
        {"an empty response array", [](CToken& t) { t.SetObjectArray(CObArray()); }, "[]"},
        {"copied elements lose their objects",
         [&](CToken& t) {
             // The source has no hole, so the null in the result can come from the copy alone.
             // Copying keeps the array's length of one but not the object in it.
             CToken source;
             responses(source, false);
             t.CopyValue(source);
         },
         "[null]"},
    };
    for (const Case& c : cases) {
        CToken value;
        c.make(value);
        const std::string text = U8(language.ValueToString(&value));
        EXPECT_EQ(text, c.text) << c.label;
        // An empty text is no JSON value, and the parser would refuse it.
        if (!text.empty()) ExpectCompactJson(text, c.label);
    }

    // A response array nested deeper keeps the core's text.
    CToken nested;
    // An array of arrays: the depth is 2, and the first item itself receives a response array with
    // one object and one hole.
    nested.m_type = VT_Response;
    nested.m_arrayDepth = 2;
    responses(*nested.GetItem(0), true);
    EXPECT_EQ(U8(language.ValueToString(&nested)), U8(nested.ToString(language.GetLocaleId())));
    // Fixes the text itself, as the comparison above would also hold if both sides were empty. The
    // inner array has two elements, neither of which has a text of its own, and what remains is
    // the separator between them.
    EXPECT_EQ(U8(language.ValueToString(&nested)), ";");
}

TEST(JsonDescription, PairWriters) {
    struct Case {
        const char* label;
        std::function<void(CString*)> write;
        const char* text;
    };
    // Numbers get at most 16 digits: 0.1 stays 0.1, where 17 digits would show
    // 0.10000000000000001. The smallest int is written as a subtraction because 2147483648 does
    // not fit an int before the minus applies. The text of control characters is a view with the
    // length 4, since it starts with a null character and would otherwise end there.
    const Case cases[] = {
        {"int", [](CString* o) { JsonIntPair(o, u"rank", 3); }, R"("rank":3)"},
        {"negative int", [](CString* o) { JsonIntPair(o, u"n", -2147483647 - 1); }, R"("n":-2147483648)"},
        {"largest int", [](CString* o) { JsonIntPair(o, u"n", 2147483647); }, R"("n":2147483647)"},
        {"true", [](CString* o) { JsonBoolPair(o, u"b", true); }, R"("b":true)"},
        {"false", [](CString* o) { JsonBoolPair(o, u"b", false); }, R"("b":false)"},
        {"NR", [](CString* o) { JsonNumberPair(o, u"x", NR); }, R"("x":-999999.99)"},
        {"a fraction", [](CString* o) { JsonNumberPair(o, u"x", 0.1); }, R"("x":0.1)"},
        {"sixteen digits", [](CString* o) { JsonNumberPair(o, u"x", 1.0 / 3); }, R"("x":0.3333333333333333)"},
        // Exponents of three digits, as the platform's "%.16g" writes them: JSON allows them.
        {"an exponent", [](CString* o) { JsonNumberPair(o, u"x", 1e21); }, R"("x":1e+021)"},
        {"a small exponent", [](CString* o) { JsonNumberPair(o, u"x", -2.5e-7); }, R"("x":-2.5e-007)"},
        {"infinity", [](CString* o) { JsonNumberPair(o, u"x", -std::numeric_limits<double>::infinity()); },
         R"("x":null)"},
        {"not a number", [](CString* o) { JsonNumberPair(o, u"x", std::nan("")); }, R"("x":null)"},
        {"a plain text", [](CString* o) { JsonStringPair(o, u"s", u"plain text"); }, R"("s":"plain text")"},
        {"an empty text", [](CString* o) { JsonStringPair(o, u"s", u""); }, R"("s":"")"},
        {"quote and backslash", [](CString* o) { JsonStringPair(o, u"s", u"a\"b\\c\\\""); },
         R"("s":"a\"b\\c\\\"")"},
        {"short escapes", [](CString* o) { JsonStringPair(o, u"s", u"\b\t\n\f\r"); }, R"("s":"\b\t\n\f\r")"},
        {"other controls", [](CString* o) { JsonStringPair(o, u"s", std::u16string_view(u"\0\x0b\x1b\x1f", 4)); },
         R"("s":"\u0000\u000b\u001b\u001f")"},
        {"blank, DEL and beyond ASCII unchanged",
         [](CString* o) { JsonStringPair(o, u"s", u" /\x7f\u00e9\u2028\U0001F600"); },
         "\"s\":\" /\x7f\u00e9\u2028\U0001F600\""},
        {"a name with a quote, a backslash and a control",
         [](CString* o) { JsonIntPair(o, u"a\"b\\c\td", 1); }, R"("a\"b\\c\td":1)"},
    };
    for (const Case& c : cases) {
        // The writers append, so the brace already there must survive. It also opens the object
        // that the parser needs, and the closing brace is added for that check alone, after the
        // exact comparison.
        CString out = u"{";
        c.write(&out);
        const std::string text = U8(out);
        EXPECT_EQ(text, std::string("{") + c.text) << c.label;
        EXPECT_EQ(JsonError(text + "}"), "") << c.label;
    }
}

TEST(JsonDescription, EveryControlCharacterReadsBack) {
    std::u16string all;
    // Built character by character from 0, as a literal would end at the null character when taken
    // as a plain pointer.
    for (char16_t ch = 0; ch < 0x20; ++ch) all += ch;
    // Adds the quote and the backslash, the two printable characters that a JSON string must
    // escape.
    all += u"\"\\ end";
    CString out = u"{";
    // The same text is both name and value, so a name escaped by other rules than a value would
    // not be found or would not match.
    JsonStringPair(&out, all, all);
    out += u'}';
    const std::string text = U8(out);
    EXPECT_EQ(JsonError(text), "") << text;
    EXPECT_EQ(JsonAt(text, "/" + U8(CString(all))), U8(CString(all)));
    // Nothing but the escapes: every character below 0x20 became a backslash sequence.
    for (char ch : text) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u);
}

// The way from a survey's caption to the parsed JSON: a text full of escapes is set on an option
// and on its question, and must come back unchanged from both kinds of description.
TEST(JsonDescription, CaptionReadsBackAsWritten) {
    Interview interview;
    const CString caption = u"Say \"yes\" \\ or\r\nno\t\x02 — ok";
    // The caption goes in under 1033, the survey's default language, as does the question's below.
    // Position 1 is the option "A woman".
    interview.Option(u"GENDER", 1).SetCaption(1033, caption);
    interview.Q(u"GENDER").LongCaption[1033] = caption;
    interview.Start();
    CMasqueLanguage language(interview.saisie.get(), 0, 0, nullptr, nullptr);
    const std::string responses = TextOf(language, u"GENDER.Responses");
    // The path counts array elements from 0, so /1 is the element whose own index member is 2.
    EXPECT_EQ(JsonAt(responses, "/1/caption"), U8(caption)) << responses;
    // The neighbour keeps its caption, which shows that the change reached one option and that the
    // elements are not mixed up.
    EXPECT_EQ(JsonAt(responses, "/0/caption"), "A man");
    EXPECT_EQ(JsonAt(responses, "/1/factor"), "-999999.99");
    const std::string question = TextOf(language, u"GENDER");
    EXPECT_EQ(JsonAt(question, "/longCaption"), U8(caption)) << question;
    // JsonAt answers "absent" for a path that is not there. GENDER lies in no loop, so the member
    // is left out altogether and not written as an empty object.
    EXPECT_EQ(JsonAt(question, "/iterations"), "absent");
}

} // namespace
