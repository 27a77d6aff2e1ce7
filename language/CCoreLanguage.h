// CCoreLanguage: the language object without a survey. Names outside the core
// table are unknown and question references are refused; used by the script
// runner and the language tests.
#pragma once

#include "language/CTazmoLanguage.h"

class CCoreLanguage : public CTazmoLanguage {
public:
    CCoreLanguage() = default;
    // 0 keeps the core locale (0x400).
    void SetLocaleId(LCID lcid) { m_lcid = lcid; }

    bool ResolveValueRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                         BYTE* noErrorYet, int* errorCode, CString* echo) override;
    bool ResolveFactorRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                          BYTE* noErrorYet, int* errorCode, CString* echo) override;
    bool ResolveCodesRef(const CString& name, BYTE echoMode, int* kind, int* refIndex, CString* text,
                         BYTE* noErrorYet, int* errorCode, CString* echo) override;
    bool LookupName(const CString& name, CKeyword** keyword) override;
    void StaticTypeOfRef(CToken* token, int* depth, int* type) override;
    void EvaluateValueRef(CToken* token) override;
    LCID GetLocaleId() override;

private:
    LCID m_lcid = 0;
};
