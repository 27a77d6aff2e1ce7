// Helpers the evaluators of built-ins and operators share: a token's keyword id
// (named in KeywordIds.h) and result setters.
#pragma once

#include <cstdint>

#include "language/CToken.h"
#include "language/KeywordIds.h"
#include "platform/IntMath.h"

// The keyword id a token carries in m_value; read on every evaluated token.
inline int IdOf(const CToken* t) { return static_cast<int16_t>(DoubleToInt32(t->m_value)); }

// The token cleared and made a String scalar.
void SetText(CToken* token, const CString& text);
// The token made a Date scalar.
void SetDate(CToken* token, double date);
