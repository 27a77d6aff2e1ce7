// CompileHelpers: the error place and small token edits the compiler and the call
// checks share.
#pragma once

#include "language/CToken.h"

namespace compile_helpers {

// Where a compile fault is written: its code and the 1-based start and length of the
// token named. Fail is the one error path of the compiler and the call checks.
struct ErrorPlace {
    int* code;
    int* start;
    int* length;

    bool Fail(int errorCode, const CToken* at) const {
        *code = errorCode;
        *start = at->m_start;
        *length = at->m_length;
        return false;
    }
};

inline bool IsStaticNumber(const CToken* t) { return t->m_staticType == VT_Number && t->m_staticDepth == 0; }

inline void SetStatic(CToken* t, int type, int depth) {
    t->m_staticType = type;
    t->m_staticDepth = static_cast<short>(depth);
}

inline void AddOperand(CToken* t, int index) { t->m_operands.Add(static_cast<DWORD>(index)); }
inline void AddOperand(CToken* t, const CToken* operand) { AddOperand(t, operand->m_index); }

// The core methods that change their receiver in place.
inline bool IsMutatingMethod(int id) {
    switch (id) {
    case 26: case 27: case 29: case 30: case 31: case 32: case 34: case 41: case 214: return true;
    default: return false;
    }
}

}  // namespace compile_helpers
