// Helpers the evaluators of built-ins and operators share: a token's keyword id,
// result setters and the ids of the date parts.
#pragma once

#include <cstdint>

#include "language/CToken.h"
#include "platform/IntMath.h"

// The keyword id a token carries in m_value; read on every evaluated token.
inline int IdOf(const CToken* t) { return static_cast<int16_t>(DoubleToInt32(t->m_value)); }

// The token cleared and made a String scalar.
void SetText(CToken* token, const CString& text);
// The token made a Date scalar.
void SetDate(CToken* token, double date);

// The names that are both a method and a function, each form evaluated apart.
enum MethodOrFunctionId {
    kAbs = 201,
    kPow = 202,
    kReplace = 203,
    kIsDate = 204,
    kIsEmail = 205,
    kIsUKPostcode = 206,
    kFormat = 207,
    kMin = 210,
    kMax = 211,
    kIndexOfMin = 212,
    kIndexOfMax = 213,
    kShuffle = 214,
    kSelectRandom = 215,
};

// The date parts that the function and the property forms both know.
enum DatePartId {
    kMonth = 401,
    kYear = 402,
    kDay = 403,
    kHour = 404,
    kMinute = 405,
    kSecond = 406,
};
