// Helpers the evaluators share.
#include "language/EvalHelpers.h"

#include "language/CTazmoLanguage.h"

void SetText(CToken* token, const CString& text) {
    token->Clear();
    token->SetString(text);
}

void SetDate(CToken* token, double date) {
    // SetNumber stamps the token as a Number, so the Date type has to be written after it.
    CTazmoLanguage::SetNumber(token, date);
    token->m_type = VT_Date;
}
