// SurveyOutputConditions: compiling and running one output condition.
#include "generation/SurveyOutputConditions.h"

#include "interview/CMasqueLanguage.h"
#include "interview/CMasqueSaisie.h"
#include "interview/RoutingScripts.h"
#include "language/CToken.h"
#include "platform/CInvalidArgException.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

// Frees the condition's code on every way out, exceptions included.
struct CodeGuard {
    CodeVector code;
    ~CodeGuard() { DeleteTokens(&code); }
};

} // namespace

int SurveyOutputConditions::QuestionAt(int startPosition) {
    if (startPosition == -1) return -1;
    const int count = m_interview ? m_interview->GetResponseCount() : 0;
    if (startPosition < 0 || startPosition >= count) ThrowInvalidArgException();
    const CQuestion* question = m_interview->GetQuestionOfResponse(startPosition);
    return question ? question->ID : -1;
}

KelOutputConditions::Outcome SurveyOutputConditions::Test(const CString& condition, int questionId) {
    CodeGuard compiled;
    {
        // Compiled as routing conditions are: stored form, for the question, one value.
        CQuestionnaire noSurvey;
        CQuestionnaire* survey = m_interview && m_interview->m_pQuestionnaire ? m_interview->m_pQuestionnaire
                                                                              : &noSurvey;
        int error = 0, start = 0, length = 0;
        if (!CompileSurveyScript(*survey, questionId, condition, &compiled.code, &error, &start, &length))
            return Outcome::Failed;
    }
    // Run at positions 0 and 0, without context or element: the current
    // question is that of the first record, and the draws repeat per interview.
    CMasqueLanguage runner(m_interview, 0, 0, nullptr, nullptr);
    CToken* result = nullptr;
    int runError = 0;
    if (!runner.Execute(&compiled.code, &result, &runError, nullptr)) {
        if (m_interview) m_interview->NotifyEvaluationFailed(runError, condition);
        return Outcome::Failed;
    }
    return result && ChoosesOutput(*result) ? Outcome::Holds : Outcome::DoesNotHold;
}
