// The keyword handlers that the survey keyword table names for members of
// questions, responses, the browser, the KEL and its contents.
#pragma once

#include "language/CTazmoLanguage.h"

bool EvaluateQuestionProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateInputNameValue(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateResponseProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateBrowserIdentity(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateBrowserResolution(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateBrowserCapability(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelMethod(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelContentProperty(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateKelContentMethod(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
