// The keyword handlers that the survey keyword table names for members of
// questions, responses, the browser, the KEL and its contents.
#pragma once

#include "language/CTazmoLanguage.h"

bool EvaluateQuestionProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateInputNameValue(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateResponseProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
// InputName and InputValue of a response; EvaluateInputNameValue passes response receivers on to it.
bool ResponseInputName(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateBrowserIdentity(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateBrowserResolution(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateBrowserCapability(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelMethod(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
// Type, id and Value of a KEL property; EvaluateQuestionProperty and the Value
// member pass KEL property receivers on to it.
bool EvaluateKelPropertyObject(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelContentProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelContentMethod(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
