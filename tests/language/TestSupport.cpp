// Helpers the language tests share.
#include "tests/language/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include "language/CCoreLanguage.h"
#include "platform/Clock.h"

FixedClock::FixedClock(int64_t seconds) { SetFixedClock(seconds); }

FixedClock::~FixedClock() { SetFixedClock(std::nullopt); }

int Lcg::Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

Outcome RunScript(const char16_t* script, int64_t clock) {
    FixedClock fixed(clock);
    CCoreLanguage language;
    CodeVector code;
    int e = 0, s = 0, l = 0;
    Outcome out;
    if (!language.CompileScript(script, &code, &e, &s, &l)) {
        ADD_FAILURE() << "refused: " << e << " at " << s;
        return out;
    }
    CToken* result = nullptr;
    int runError = 0;
    if (language.Execute(&code, &result, &runError, nullptr) && result) {
        out.text = language.ValueToString(result).ToUtf8();
        out.type = result->m_type;
        out.depth = result->m_arrayDepth;
        out.number = result->m_number;
        out.count = result->m_arrayDepth > 0 ? result->GetCount() : 0;
        out.compact = result->m_inVector != 0;
        if (result->m_arrayDepth == 1) result->GetNumberVector(&out.numbers);
    } else {
        ADD_FAILURE() << "run failed";
    }
    DeleteTokens(&code);
    return out;
}
