// CompileHelpers: the error place and small token edits the compiler and the call
// checks share.
#pragma once

#include "language/CToken.h"
#include "language/KeywordIds.h"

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

// Turns t into the control instruction code, its operands still to come.
inline void MakeControl(CToken* t, ControlCode code) {
    t->m_kind = TK_Control;
    t->m_value = code;
    t->m_operands.RemoveAll();
}

inline void AddOperand(CToken* t, int index) { t->m_operands.Add(static_cast<DWORD>(index)); }
inline void AddOperand(CToken* t, const CToken* operand) { AddOperand(t, operand->m_index); }

// The core methods that change their receiver in place.
inline bool IsMutatingMethod(int id) {
    switch (id) {
    case MT_Sort: case MT_SortDesc: case MT_Insert: case MT_InsertAt: case MT_Remove: case MT_RemoveAt:
    case MT_Merge: case MT_SetAt: case MT_Shuffle:
        return true;
    default: return false;
    }
}

}  // namespace compile_helpers
