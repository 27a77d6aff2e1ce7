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

struct Interview {
    explicit Interview(const char16_t* xml = kJsonSurvey) {
        EXPECT_TRUE(ReadSurvey(survey, xml));
        const int brands = IndexOf(survey, u"BRANDS");
        if (brands >= 0) survey.Questions[size_t(brands)]->MaxResponse = 3;
    }
    void Start() {
        saisie = std::make_unique<CMasqueSaisie>(&survey);
        EXPECT_TRUE(saisie->StartInterview());
    }
    CQuestion& Q(const char16_t* shortcut) { return *survey.Questions[size_t(IndexOf(survey, shortcut))]; }
    CModalite& Option(const char16_t* shortcut, int i) {
        return *static_cast<CModalite*>(Q(shortcut).Modalities[i]);
    }
    void Set(const char16_t* shortcut, const CString& value, int occurrence = 0) {
        Answer(*saisie, shortcut, occurrence, value);
    }
    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
};

// The text slot 28 gives the script's last value, kept as an object when it is
// a question or a response; "compile error N" or "run fails" otherwise.
std::string TextOf(CMasqueLanguage& language, const CString& script) {
    CompiledCode compiled;
    int error = 0, start = 0, length = 0;
    if (!CompileObjectScript(language, script, &compiled.Code(), &error, &start, &length))
        return "compile error " + std::to_string(error);
    CToken* result = nullptr;
    if (!language.Execute(&compiled.Code(), &result, nullptr, nullptr) || !result) return "run fails";
    return U8(language.ValueToString(result));
}

// A JSON text is strict JSON, written compactly as a JSON writer writes it.
void ExpectCompactJson(const std::string& text, const std::string& label) {
    EXPECT_EQ(JsonError(text), "") << label << ": " << text;
    EXPECT_EQ(JsonRewritten(text), text) << label;
}

using Prepare = std::function<void(Interview&)>;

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
        Interview interview(xml);
        if (c.survey) c.survey(interview);
        interview.Start();
        if (c.answers) c.answers(interview);
        const int position = RecordOf(*interview.saisie, c.at, c.occurrence);
        ASSERT_GE(position, 0) << c.label;
        CMasqueLanguage language(interview.saisie.get(), position, position, nullptr, nullptr);
        const std::string text = TextOf(language, c.script);
        EXPECT_EQ(text, c.text) << c.label;
        if (c.json) ExpectCompactJson(text, c.label);
    }
}

#define GENDER_HEAD R"("shortcut":"GENDER","shortCaption":"Gender","longCaption":"Are you...","type":"single",)"
#define NO_BOUNDS R"("minValue":-999999.99,"maxValue":-999999.99,)"
#define MAN R"({"index":1,"entryCode":"M","caption":"A man","isExclusive":true,"resourceUrl":"","factor":1.5,)"
#define WOMAN R"({"index":2,"entryCode":"F","caption":"A woman","isExclusive":true,"resourceUrl":"",)" \
              R"("factor":-999999.99,)"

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
