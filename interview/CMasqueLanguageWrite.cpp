// CMasqueLanguage: the Write statements of templates, bound at compile time
// (slot 5) and run into the Write buffer (slot 27), and the run context that
// carries a text pass's depth into its scripts.
#include <cstdint>

#include "interview/CMasqueLanguage.h"
#include "interview/SurveyKeywords.h"
#include "language/CompileHelpers.h"
#include "language/EvalHelpers.h"
#include "language/TextUtils.h"

using compile_helpers::AddOperand;
using compile_helpers::ErrorPlace;
using compile_helpers::SetStatic;

namespace {

bool IsWriteStatement(int id) { return id == ST_Write || id == ST_WriteEncoded; }

} // namespace

bool CMasqueLanguage::ReduceWrite(CToken*& pendingCall, CodeVector& code, OperandStack& operands,
                                  VariableMap& variables, int* errorCode, int* errorStart, int* errorLength) {
    if (CTazmoLanguage::ReduceWrite(pendingCall, code, operands, variables, errorCode, errorStart, errorLength))
        return true;
    if (*errorCode != SE_None) return false;
    CToken* statement = pendingCall;
    if (!IsWriteStatement(IdOf(statement))) return false;
    if (operands.size() != 1)
        return ErrorPlace{errorCode, errorStart, errorLength}.Fail(SE_BadArgumentCount, statement);
    AddOperand(statement, operands.back());
    operands.clear();
    SetStatic(statement, VT_Unknown, 0);
    // The compiler appends the statement itself.
    return true;
}

bool CMasqueLanguage::EvaluateWrite(CToken* token, CodeVector& code) {
    if (CTazmoLanguage::EvaluateWrite(token, code)) return true;
    const int id = IdOf(token);
    CToken* argument = IsWriteStatement(id) ? GetOperand(code, token, 0) : nullptr;
    if (!argument) return true;
    CString text = ValueToString(argument);
    if (id == ST_WriteEncoded) text = HtmlEncode(text);
    RunMeter::Walk(static_cast<uint64_t>(text.GetLength()));
    RunMeter::Charge(&m_writeCharge, (int64_t{m_writeBuffer.GetLength()} + text.GetLength()) * 2);
    m_writeBuffer += text;
    return true;
}

void* CMasqueLanguage::TextDepthContext(int depth) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(depth));
}
