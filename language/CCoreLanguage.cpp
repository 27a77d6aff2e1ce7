// CCoreLanguage: the hooks of a language without a survey. No name is found
// beyond the core table and every question reference is refused.
#include "language/CCoreLanguage.h"

namespace {

// Refuses a reference as the survey layer does for an unknown question: code 4
// while no error is recorded yet, an inert token, the reference echoed as written.
bool RefuseReference(const CString& name, const char16_t* delimiter, int* kind, int* refIndex, BYTE* noErrorYet,
                     int* errorCode, CString* echo) {
    *kind = TK_Inert;
    *refIndex = -1;
    if (*noErrorYet) {
        *errorCode = SE_UnknownQuestion;
        *noErrorYet = 0;
    }
    if (echo) {
        *echo += delimiter;
        *echo += name;
        *echo += delimiter;
    }
    return *noErrorYet != 0;
}

} // namespace

bool CCoreLanguage::ResolveValueRef(const CString& name, BYTE, int* kind, int* refIndex, CString*, BYTE* noErrorYet,
                                    int* errorCode, CString* echo) {
    return RefuseReference(name, u"??", kind, refIndex, noErrorYet, errorCode, echo);
}

bool CCoreLanguage::ResolveFactorRef(const CString& name, BYTE, int* kind, int* refIndex, CString*, BYTE* noErrorYet,
                                     int* errorCode, CString* echo) {
    return RefuseReference(name, u"$$", kind, refIndex, noErrorYet, errorCode, echo);
}

bool CCoreLanguage::ResolveCodesRef(const CString& name, BYTE, int* kind, int* refIndex, CString*, BYTE* noErrorYet,
                                    int* errorCode, CString* echo) {
    return RefuseReference(name, u"%%", kind, refIndex, noErrorYet, errorCode, echo);
}

bool CCoreLanguage::LookupName(const CString&, CKeyword**) { return false; }

// No reference token survives lexing here; answer "no value" should one reach us.
void CCoreLanguage::StaticTypeOfRef(CToken*, int* depth, int* type) {
    *depth = 0;
    *type = VT_None;
}

void CCoreLanguage::EvaluateValueRef(CToken* token) {
    token->Clear();
    token->m_type = VT_None;
}

LCID CCoreLanguage::GetLocaleId() { return m_lcid ? m_lcid : CTazmoLanguage::GetLocaleId(); }
