// QuestionTypeName: the name scripts and the JSON description give a
// question's kind.
#pragma once

#include "platform/CString.h"

class CQuestion;

// "chapter"; "single" or "multiple" for closed questions, "numeric", "open",
// "datetime"; "loop", "single-loop", "multiple-loop", "numeric-loop" for the
// four kinds of loop; the empty text for anything else.
CString QuestionTypeName(const CQuestion& question);
