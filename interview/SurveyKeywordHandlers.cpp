// The member handlers of the survey keyword table for the browser and the KEL.
// They are not evaluated yet: a run that reaches one stops (false), as it does
// for a member the core does not know.
#include "interview/SurveyKeywordHandlers.h"

namespace {

bool NotEvaluatedYet(CToken* member) {
    member->Clear();
    member->m_type = VT_None;
    return false;
}

} // namespace

bool EvaluateBrowserIdentity(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateBrowserResolution(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateBrowserCapability(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelPropertyObject(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelMethod(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelContentProperty(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
bool EvaluateKelContentMethod(CTazmoLanguage*, CToken* member, CodeVector&, int*) { return NotEvaluatedYet(member); }
