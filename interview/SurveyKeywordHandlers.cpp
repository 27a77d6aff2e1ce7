// The member handlers of the survey keyword table for questions and responses.
// Those members are not evaluated yet: a run that reaches one stops (false), as
// it does for a member the core does not know. Members whose receiver is a KEL
// property or content go to their own evaluators (KelMembers.h).
#include "interview/SurveyKeywordHandlers.h"

#include "interview/KelMembers.h"

namespace {

bool NotEvaluatedYet(CToken* member) {
    member->Clear();
    member->m_type = VT_None;
    return false;
}

} // namespace

bool EvaluateQuestionProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError) {
    if (EvaluateKelReceiverMember(language, member, code, runError)) return true;
    return NotEvaluatedYet(member);
}
bool EvaluateInputNameValue(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateResponseProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
