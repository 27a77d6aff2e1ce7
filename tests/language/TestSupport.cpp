// Helpers the language tests share.
#include "tests/language/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "language/LanguageNames.h"

// The state advances first and the result is bits 16 to 30 of the new state, so it lies in
// 0..32767. Unsigned arithmetic wraps at 32 bits. From state 1: 214013 + 2531011 = 2745024, and
// 2745024 >> 16 gives 41.
int Lcg::Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

std::string DescribeTokens(const TokenVector& tokens) {
    std::string out;
    for (const CToken* t : tokens) {
        std::string kind = TokenKindName(t->m_kind).ToUtf8();
        // A kind that has no name is shown by its number, so the token still appears in the text.
        if (kind.empty()) kind = std::to_string(t->m_kind);
        char place[64];
        std::snprintf(place, sizeof place, ":%.10g@%d+%d%s", t->m_value, t->m_start, t->m_length,
                      t->m_enabled ? "" : "!");
        if (!out.empty()) out += ' ';
        out += kind + place;
    }
    return out;
}

Outcome CompileAndRun(CTazmoLanguage& language, const CString& script) {
    Outcome out;
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    out.compiled = language.CompileScript(script, &code, &out.code, &out.start, &out.length);
    if (!out.compiled) {
        EXPECT_NE(out.code, SE_None);
        EXPECT_TRUE(code.empty());
        return out;
    }
    CToken* result = nullptr;
    int runError = 0;
    // A run that reports success but leaves no value counts as not run, so the reads below never
    // meet a null result.
    out.ran = language.Execute(&code, &result, &runError, nullptr) && result;
    if (out.ran) {
        out.text = language.ValueToString(result).ToUtf8();
        out.type = result->m_type;
        out.depth = result->m_arrayDepth;
        out.number = result->m_number;
        // A scalar gives 0; the initial -1 stays only when nothing ran.
        out.count = result->m_arrayDepth > 0 ? result->GetCount() : 0;
        out.compact = result->m_inVector != 0;
        if (result->m_arrayDepth == 1) result->GetNumberVector(&out.numbers);
    }
    return out;
}

Outcome RunScript(const char16_t* script, int64_t clock) {
    // Declared before the language so that the clock is already fixed while the language is built
    // and is released after it is gone.
    FixedClock fixed(clock);
    CCoreLanguage language;
    Outcome out = CompileAndRun(language, script);
    if (!out.compiled)
        ADD_FAILURE() << "refused: " << out.code << " at " << out.start;
    else if (!out.ran)
        ADD_FAILURE() << "run failed";
    return out;
}
