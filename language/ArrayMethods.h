// The array methods of the interpreter (sorting, edits, joining, searching, random
// order) and the sorts they share with the functions and the survey layer.
#pragma once

#include <vector>

#include "language/CTazmoLanguage.h"

// Evaluates method if its id is an array method (IndexOf only on an array
// receiver). *handled tells whether it was one; the return is the method's
// success when it was, and false otherwise.
bool EvaluateArrayMethod(CTazmoLanguage* language, CToken* method, CodeVector& code, int* runError,
                         bool* handled);

// Numbers ascending or descending; NaN after every number in both.
void SortNumbers(std::vector<double>* numbers, bool descending);

// A stable sort of values ascending that carries the positions along, with the
// order of SortNumbers.
void SortWithIndices(std::vector<double>& values, std::vector<int>& positions);

