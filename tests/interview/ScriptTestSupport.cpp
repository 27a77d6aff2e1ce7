// ScriptTestSupport: the script tests' survey, answers and runs.
#include "tests/interview/ScriptTestSupport.h"

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/InterviewLayer.h"
#include "language/TextUtils.h"
#include "survey/CMarkup.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

// Option IDs and codes differ on purpose of lookup: option 10 of Q1 carries code 5, so a script
// that mixes up the two gets another value. ID 12 names both an option and the chapter END, and
// the shortcut "A B" contains a space. Tests use these IDs and shortcuts literally, so a change
// here must be followed there.
const char16_t kScriptSurvey[] = uR"(<Survey>
  <Languages><Language ID="1033" Default="1"/></Languages>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter" Pause="0">
      <Questions>
        <Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed">
          <Modalities>
            <Modality ID="10" EC="5" Factor="1.5"/><Modality ID="12" EC="7" Factor="2.5"/>
            <Modality ID="15" EC="9" Factor="3.5"/>
          </Modalities>
        </Question>
        <Question ID="18" Shortcut="MULTI" ElementType="question" QuestionType="closed" MaxResponse="3">
          <Modalities><Modality ID="10" EC="5"/><Modality ID="12" EC="7"/><Modality ID="15" EC="9"/></Modalities>
        </Question>
        <Question ID="19" Shortcut="AGE" ElementType="question" QuestionType="numeric"/>
        <Question ID="20" Shortcut="WHY" ElementType="question" QuestionType="open"/>
        <Question ID="21" Shortcut="TAGS" ElementType="question" QuestionType="open" UseAsArray="1"/>
        <Question ID="22" Shortcut="WHEN" ElementType="question" QuestionType="date"/>
      </Questions>
    </Question>
    <Question ID="30" Shortcut="BRANDS" ElementType="loop" QuestionType="table">
      <Modalities><Modality ID="41"/><Modality ID="42"/><Modality ID="43"/></Modalities>
      <Questions>
        <Question ID="31" Shortcut="RATE" ElementType="question" QuestionType="numeric"/>
        <Question ID="32" Shortcut="LIKES" ElementType="question" QuestionType="closed" MaxResponse="2">
          <Modalities><Modality ID="51"/><Modality ID="52"/></Modalities>
        </Question>
      </Questions>
    </Question>
    <Question ID="33" Shortcut="TIMES" ElementType="loop" QuestionType="counter" MaxResponse="3">
      <Questions>
        <Question ID="34" Shortcut="HOW" ElementType="question" QuestionType="open"/>
      </Questions>
    </Question>
    <Question ID="40" Shortcut="A B" ElementType="question" QuestionType="numeric"/>
    <Question ID="12" Shortcut="END" ElementType="chapter"/>
  </Questions>
</Survey>)";

// N and C lie two loops deep, so a single record of theirs is fixed by an iteration of OUTER and
// one of INNER. M belongs to a separate loop and shares no iteration with them. INNER takes its
// count of 2 from the XML.
const char16_t kNestedSurvey[] = uR"(<Survey>
  <Languages><Language ID="1033" Default="1"/></Languages>
  <Questions>
    <Question ID="50" Shortcut="OUTER" ElementType="loop" QuestionType="table">
      <Modalities><Modality ID="61"/><Modality ID="62"/></Modalities>
      <Questions>
        <Question ID="51" Shortcut="INNER" ElementType="loop" QuestionType="counter" MaxResponse="2">
          <Questions>
            <Question ID="52" Shortcut="N" ElementType="question" QuestionType="numeric"/>
            <Question ID="55" Shortcut="C" ElementType="question" QuestionType="closed">
              <Modalities><Modality ID="71"/><Modality ID="72"/></Modalities>
            </Question>
          </Questions>
        </Question>
      </Questions>
    </Question>
    <Question ID="56" Shortcut="OTHER" ElementType="loop" QuestionType="table">
      <Modalities><Modality ID="81"/></Modalities>
      <Questions><Question ID="57" Shortcut="M" ElementType="question" QuestionType="numeric"/></Questions>
    </Question>
    <Question ID="53" Shortcut="SOLO" ElementType="question" QuestionType="numeric"/>
  </Questions>
</Survey>)";

// A refused document returns before the iteration count is adjusted. The questionnaire is filled
// in place and must outlive any interview built on it.
bool ReadSurvey(CQuestionnaire& survey, const CString& xml) {
    InstallInterviewLayer();
    CMarkup markup;
    markup.SetDoc(xml);
    if (!survey.LoadFromXml(markup)) return false;
    // The reader takes no iteration count for table loops.
    int brands = IndexOf(survey, u"BRANDS");
    // The count matches the three options 41, 42 and 43. The test on the index is needed because
    // other surveys come through here too: kNestedSurvey has no BRANDS and is left as read.
    if (brands >= 0) survey.Questions[size_t(brands)]->MaxResponse = 3;
    return true;
}

bool ReadNestedSurvey(CQuestionnaire& survey) {
    if (!ReadSurvey(survey, kNestedSurvey)) return false;
    // The index is used unchecked, so OUTER and OTHER must stay in kNestedSurvey: an index of -1
    // cast to size_t would lie far outside the vector. The counts 2 and 1 equal the numbers of
    // options.
    survey.Questions[size_t(IndexOf(survey, u"OUTER"))]->MaxResponse = 2;
    survey.Questions[size_t(IndexOf(survey, u"OTHER"))]->MaxResponse = 1;
    return true;
}

int IndexOf(const CQuestionnaire& survey, const CString& shortcut) {
    int index = -1;
    // The index counts only when the search succeeds; otherwise the result is -1 whatever was
    // written to it.
    return survey.FindQuestionByShortcut(shortcut, &index) ? index : -1;
}

int RecordOf(const CMasqueSaisie& saisie, const CString& shortcut, int occurrence) {
    const int question = IndexOf(*saisie.m_pQuestionnaire, shortcut);
    // The occurrence is decremented only on records of the question, because the second operand
    // runs only after the first holds. For occurrence 2 the first two matches lower it to 0 and
    // the third is returned. When there are fewer matches the loop ends and gives -1.
    for (int i = 0; i < saisie.GetResponseCount(); ++i)
        if (saisie.GetResponseAt(i)->QuestionIndex == question && occurrence-- == 0) return i;
    return -1;
}

void Answer(CMasqueSaisie& saisie, const CString& shortcut, int occurrence, const CString& value, int16_t state) {
    // The record must exist, since the -1 of a failed search would be passed on as a position.
    // State and value are then written straight into the record, without going through the
    // interview's own answering.
    CReponse* record = saisie.GetResponseAt(RecordOf(saisie, shortcut, occurrence));
    record->State = state;
    record->Value = value;
}

namespace {

// The text serves strings alone; the other types are written from the number or from the type.
std::string Scalar(int type, double number, const CString& text) {
    switch (type) {
    case VT_Number:
        // NR and NotAsked are special numbers, so they are compared before formatting or they
        // would print as plain digits.
        if (number == NR) return "NR";
        if (number == NotAsked) return "NotAsked";
        return FormatNumber(number).ToUtf8();
    case VT_Date: return number == NR ? "#NR" : "#" + FormatNumber(number).ToUtf8();
    case VT_String: return "'" + text.ToUtf8() + "'";
    case VT_Question: return "Q" + FormatNumber(number).ToUtf8();
    case VT_None: return "None";
    case VT_Unknown: return "Unknown";
    // An unforeseen type prints its number, so a failed comparison shows which one it was.
    default: return "?" + std::to_string(type);
    }
}

} // namespace

std::string Describe(const CToken& value) {
    if (value.m_arrayDepth == 0) return Scalar(value.m_type, value.m_number, value.m_text);
    std::string out = "[";
    // An array is held in one of two ways. The vector form keeps bare numbers whose position is
    // the key, so 5 and 7 give [0:5 1:7]. The other form keeps a token for each key, which may
    // itself be an array and is described recursively. An empty array gives [] in both.
    if (value.m_inVector) {
        for (size_t i = 0; i < value.m_numbers.size(); ++i)
            out += (i ? " " : "") + std::to_string(i) + ":" + Scalar(value.m_type, value.m_numbers[i], CString());
    } else {
        bool first = true;
        for (const auto& [key, item] : value.m_items) {
            out += (first ? "" : " ") + std::to_string(key) + ":" + Describe(*item);
            first = false;
        }
    }
    return out + "]";
}

namespace {

// Runs compiled code once and describes its last value; frees the code.
void RunCompiled(CMasqueLanguage& language, CodeVector& code, ScriptRun* run) {
    CToken* result = nullptr;
    run->ran = language.Execute(&code, &result, nullptr, nullptr);
    // A run can succeed without a value; the fields then keep their defaults, an empty text and
    // VT_Unknown.
    if (run->ran && result) {
        // The result is turned into text before the code is freed, so the ScriptRun keeps no
        // pointer to a token.
        run->value = Describe(*result);
        run->type = result->m_type;
        run->depth = result->m_arrayDepth;
    }
    DeleteTokens(&code);
}

} // namespace

ScriptRun RunScript(CMasqueLanguage& language, const CString& script, BYTE echoMode) {
    ScriptRun run;
    CodeVector code;
    // On refusal the error triple is already in the run, and ran stays false with an empty value.
    if (!language.CompileScript(script, &code, &run.error, &run.start, &run.length, echoMode)) return run;
    run.error = 0;
    RunCompiled(language, code, &run);
    return run;
}

bool CompileObjectScript(CMasqueLanguage& language, const CString& script, CodeVector* code, int* error,
                         int* start, int* length, BYTE echoMode) {
    *error = *start = *length = 0;
    TokenVector tokens;
    OperandStack operands;
    VariableMap variables;
    // The stages run in this order and stop at the first refusal, so the triple describes the
    // stage that failed.
    const bool ok = language.Tokenize(script, &tokens, error, start, length, echoMode, 0, nullptr) &&
                    language.Compile(tokens, *code, operands, variables, 0, 0, error, start, length, nullptr,
                                     nullptr) &&
                    language.CheckReturnTypes(*code, operands, error, start, length);
    // Tokens that went into the code are spared here, so this must come before the code itself is
    // freed on failure.
    DeleteTokensExcept(&tokens, code);
    // After a refusal the caller gets nothing to free.
    if (!ok) DeleteTokens(code);
    return ok;
}

ScriptRun RunObjectScript(CMasqueLanguage& language, const CString& script, BYTE echoMode) {
    ScriptRun run;
    CodeVector code;
    // Only the compile step differs from RunScript; execution and description are shared through
    // RunCompiled.
    if (!CompileObjectScript(language, script, &code, &run.error, &run.start, &run.length, echoMode)) return run;
    run.error = 0;
    RunCompiled(language, code, &run);
    return run;
}
