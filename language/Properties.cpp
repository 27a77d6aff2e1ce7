// Virtual operation 25 of the core: the properties Count and Length, and every
// member whose keyword names a handler.
#include "language/CTazmoLanguage.h"
#include "language/KeywordHandlers.h"
#include "language/KeywordIds.h"
#include "platform/IntMath.h"

bool CTazmoLanguage::EvaluateProperty(CToken* token, CodeVector& code, int* runError) {
    if (token->m_handler) return token->m_handler(this, token, code, runError);
    const CToken* receiver = GetOperand(code, token, 0);
    if (!receiver) return false;
    switch (DoubleToInt32(token->m_value)) {
    case PR_Count:
        SetNumber(token, receiver->m_arrayDepth == 0 ? 0 : receiver->GetCount());
        return true;
    case PR_Length:
        SetNumber(token, receiver->m_text.GetLength());
        return true;
    default:
        return false;
    }
}
