// Keyword handlers named by the core keyword table; the property and method
// evaluators call them in place of their own switch on the id.
#pragma once

#include <vector>

#include "language/ArrayMethods.h"
#include "language/CTazmoLanguage.h"

bool EvaluateDatePart(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool StdDev(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool Avg(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool Sum(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateMinMax(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateColour(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
