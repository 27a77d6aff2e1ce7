// RandomSelection: the draw behind SelectRandom, shared by its function and
// method forms.
#pragma once

#include "language/CTazmoLanguage.h"

// result becomes a copy of source (slot 29) keeping k of its elements, drawn with
// the process generator and left in their former order, re-keyed from 0. k of 0
// or less keeps none, k above the element count keeps them all; the generator is
// not reseeded.
void SelectRandomCopy(CTazmoLanguage* language, CToken* result, CToken* source, int k);
