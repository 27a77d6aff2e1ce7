// TextChecks: the text checks behind the built-ins: a number written with ',' or
// '.' as its decimal point, an e-mail address and a UK postcode.
#pragma once

#include "platform/CString.h"

// The whole text as one number; ',' is the decimal point when the text holds
// no '.', and a text holding both is refused. The value is untouched on failure.
bool ParseNumberText(const CString& text, double* value);
// A loose shape test: no forbidden character, no "..", no "@@", exactly one
// '@' with a '.' after it.
bool IsEmail(const CString& text);
// An outward code of the allowed forms followed by digit, letter, letter;
// blanks are ignored and letters compared without case.
bool IsUKPostcode(const CString& text);
