// RegexMatch: the regular expressions of IsMatch: the ECMAScript grammar, read
// and rewritten by our own reader, then searched by PCRE2 under work limits.
#pragma once

#include <string>
#include <string_view>

#include "platform/CString.h"

// True when the pattern matches anywhere in the text, case-sensitive. A pattern
// the ECMAScript grammar refuses, a work limit reached or any engine failure
// gives false. Compiled patterns are kept in a small process-wide cache.
bool IsRegexMatch(const CString& text, const CString& pattern);

// True when the pattern is accepted and compiles (through the same cache).
bool IsRegexPatternUsable(const CString& pattern);

// The pattern rewritten for PCRE2 with its ECMAScript meaning (escapes spelled
// out, '.' and \s with their ECMAScript sets); false when the grammar refuses
// it: PCRE-only syntax, a bad escape, class range or quantifier, an unbalanced
// bracket, a back reference past the last group, nesting deeper than 200.
bool TranslateEcmaPattern(std::u16string_view pattern, std::u16string* out);
