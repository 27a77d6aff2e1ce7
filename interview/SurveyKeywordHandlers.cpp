// The member handlers of the survey keyword table. The members of questions,
// responses, the browser and the KEL are not evaluated yet: a run that reaches
// one stops (false), as it does for a member the core does not know.
#include "interview/SurveyKeywordHandlers.h"

namespace {

bool NotEvaluatedYet(CToken* member) {
    member->Clear();
    member->m_type = VT_None;
    return false;
}

} // namespace

bool EvaluateQuestionProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateInputNameValue(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateResponseProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateBrowserIdentity(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateBrowserResolution(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateBrowserCapability(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelMethod(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelContentProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelContentMethod(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
