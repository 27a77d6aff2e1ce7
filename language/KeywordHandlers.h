// Keyword handlers named by the core keyword table; the property and method
// evaluators call them in place of their own switch on the id.
#pragma once

#include <vector>

#include "language/CTazmoLanguage.h"

bool EvaluateDatePart(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool StdDev(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool Avg(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool Sum(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateMinMax(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);
bool EvaluateColour(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);

// Shared by the member evaluators.
// The token of operand k of a member (0 is the receiver, then the arguments),
// or null when the member has no such operand.
CToken* MemberOperand(const CToken* member, const CodeVector& code, int k);
// The number of arguments of a member: its operands less the receiver.
int MemberArgumentCount(const CToken* member);
// Makes the token a Number scalar of the value.
void SetNumberResult(CToken* token, double number);
// Makes the token a String scalar of the text.
void SetStringResult(CToken* token, const CString& text);

// A stable sort of values ascending that carries the positions along.
void SortWithIndices(std::vector<double>& values, std::vector<int>& positions);
