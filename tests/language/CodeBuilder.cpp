// CodeBuilder: compiled code put together by hand for the language tests.
#include "tests/language/CodeBuilder.h"

#include "tests/language/TestSupport.h"

int CodeBuilder::Add(int kind, double value, std::initializer_list<int> operands) {
    CToken* t = new CToken();
    t->m_kind = kind;
    t->m_value = value;
    for (int k : operands) t->m_operands.Add(static_cast<DWORD>(k));
    TestCoreLanguage::AppendToCode(code, t);
    return t->m_index;
}

int CodeBuilder::Number(double value) { return Add(TK_Number, value); }

int CodeBuilder::String(const char16_t* text) {
    const int i = Add(TK_String, 0);
    // Add has just put the token last, so back() is this one.
    code.back()->m_sourceText = text;
    return i;
}

int CodeBuilder::NumberSet(std::initializer_list<int> items) {
    const int i = Add(TK_NumberSet, 0);
    code.back()->m_literalItems.assign(items);
    return i;
}

int CodeBuilder::Fixed(CToken* value) {
    value->m_kind = TK_Inert;
    TestCoreLanguage::AppendToCode(code, value);
    return value->m_index;
}

CToken* MakeStringArray(std::initializer_list<const char16_t*> texts) {
    CStringArray strings;
    for (const char16_t* s : texts) strings.Add(CString(s));
    CToken* t = new CToken();
    t->SetStringArray(strings);
    return t;
}
