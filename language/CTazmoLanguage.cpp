// CTazmoLanguage: construction and seeding, the core versions of the simple
// virtual operations, and the compile pipeline every driver runs.
#include "language/CTazmoLanguage.h"

#include "platform/CCriticalSection.h"
#include "platform/CSingleLock.h"
#include "platform/Clock.h"
#include "platform/CrtRand.h"
#include "platform/IntMath.h"

namespace {

// Guards only the creation of the keyword table; constant-initialised so it is
// ready before any static constructor may build a language object.
constinit CCriticalSection g_tableSection;

} // namespace

CTazmoLanguage::CTazmoLanguage() {
    {
        CSingleLock lock(&g_tableSection, true);
        if (!GetKeywordTable()) BuildKeywordTable();
    }
    // Two clock readings, added as signed 32-bit values; abs keeps INT_MIN.
    const int32_t first = static_cast<int32_t>(Time64());
    const int32_t second = static_cast<int32_t>(Time64());
    const int32_t seed = AbsWrap(AddWrap(first, second));
    CrtSrand(static_cast<uint32_t>(seed));
    CrtRand();
    const int32_t warmUp = ModInt32(AddWrap(seed, 1), 10) + 1;
    for (int32_t i = 0; i < warmUp; ++i) CrtRand();
}

CTazmoLanguage::~CTazmoLanguage() = default;

void CTazmoLanguage::ResolveQuestionToken(CToken*) {}

bool CTazmoLanguage::HasCurrentKel() { return false; }

bool CTazmoLanguage::ResolveCaretName(const CString&, BYTE, BYTE, int*, BYTE*, CString*) { return false; }

bool CTazmoLanguage::EvaluateInterviewNumber(CToken*) { return false; }
bool CTazmoLanguage::EvaluateInterviewText(CToken*) { return false; }
bool CTazmoLanguage::EvaluateInterviewDate(CToken*) { return false; }

void CTazmoLanguage::EvaluateReserved6(CToken* token) { SetNone(token); }
void CTazmoLanguage::EvaluateReserved21(CToken* token) { SetNone(token); }
void CTazmoLanguage::EvaluateFactorRef(CToken* token) { SetNone(token); }
void CTazmoLanguage::EvaluateCodesRef(CToken* token) { SetNone(token); }

bool CTazmoLanguage::EvaluateQuestionObject(CToken*) { return false; }

bool CTazmoLanguage::EvaluateWrite(CToken* token, CodeVector&) {
    SetNone(token);
    return false;
}

CString CTazmoLanguage::ValueToString(CToken* value) { return value->ToString(GetLocaleId()); }

void CTazmoLanguage::AssignValue(CToken* target, CToken* source) {
    if (target != source) target->CopyValue(*source);
}

LCID CTazmoLanguage::GetLocaleId() { return 0x400; }

int CTazmoLanguage::GetRandomSeed() { return static_cast<int32_t>(Time64()); }
int CTazmoLanguage::GetRandomSeedOffset() { return static_cast<int32_t>(Time64()); }

bool CTazmoLanguage::CompileScript(const CString& text, CodeVector* code, int* errorCode, int* errorStart,
                                   int* errorLength, BYTE echoMode, size_t* operandCount) {
    *errorCode = SE_None;
    *errorStart = 0;
    *errorLength = 0;
    if (operandCount) *operandCount = 0;
    DeleteTokens(code);

    TokenVector tokens;
    bool ok = false;
    try {
        ok = TokenizeWithRetry(text, &tokens, errorCode, errorStart, errorLength, echoMode, nullptr);
        if (ok) {
            OperandStack operands;
            VariableMap variables;
            ok = Compile(tokens, *code, operands, variables, 1, 0, errorCode, errorStart, errorLength, nullptr,
                         nullptr) &&
                 CheckReturnTypes(*code, operands, errorCode, errorStart, errorLength);
            if (ok && operandCount) *operandCount = operands.size();
        }
    } catch (...) {
        DeleteTokensExcept(&tokens, code);
        DeleteTokens(code);
        throw;
    }
    // The code may hold tokens moved from the lexer vector: those are freed once, through the code.
    DeleteTokensExcept(&tokens, code);
    if (ok) return true;
    DeleteTokens(code);
    if (*errorCode == SE_None) *errorCode = SE_MemberRefused;
    return false;
}
