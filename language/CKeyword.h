// CKeyword: one definition of a keyword table, and the first part of every token.
#pragma once

#include "language/LanguageTypes.h"
#include "platform/CString.h"

class CKeyword {
public:
    CKeyword() = default;
    CKeyword(int kind, double value, int appliesTo = TM_Any, const CString& signature = CString(),
             int resultMask = 0, KeywordHandler handler = nullptr);
    CKeyword(const CKeyword& other); // deep-copies the alternative chain
    CKeyword& operator=(const CKeyword& other);
    ~CKeyword();

    // Takes every field of the alternative (and its chain); frees that record.
    void ShiftNext();
    // The value is exactly this code or id (PS_, AO_, IW_, FN_ ...).
    bool HasValue(int code) const { return m_value == code; }

    int m_kind = TK_Number;
    double m_value = 0.0;
    int m_appliesTo = 0;
    CString m_signature;
    int m_resultMask = 0;
    KeywordHandler m_handler = nullptr;
    CKeyword* m_next = nullptr; // owned
};
