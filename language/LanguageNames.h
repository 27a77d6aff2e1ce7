// The names of the token kinds, for diagnostics and test output.
#pragma once

#include "platform/CString.h"

// The TK_ name without its prefix ("IfWord" for TK_IfWord); the empty text for
// a number that is no kind.
CString TokenKindName(int kind);
