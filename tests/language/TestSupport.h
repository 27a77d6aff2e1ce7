// Helpers the language tests share: the core language opened for tests, a fixed
// clock, the legacy generator, tokens as text and a script run from source text to value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/CCoreLanguage.h"
#include "language/CTazmoLanguage.h"
#include "language/LanguageTypes.h"
#include "platform/CString.h"
#include "tests/support/FixedClock.h"

// The core language with the protected members the tests call opened up.
class TestCoreLanguage : public CCoreLanguage {
public:
    using CTazmoLanguage::AppendToCode;
    using CTazmoLanguage::ArgumentCodeToMask;
    using CTazmoLanguage::CheckArguments;
    using CTazmoLanguage::CollectBracketed;
    using CTazmoLanguage::CollectUntil;
    using CTazmoLanguage::EvaluateDateList;
    using CTazmoLanguage::EvaluateStringList;
    using CTazmoLanguage::InsertIntoCode;
    using CTazmoLanguage::ReduceFunctionCall;
    using CTazmoLanguage::SetStaticTypeFromMask;
};

// The legacy runtime generator, written out so the tests do not lean on CrtRand.
struct Lcg {
    uint32_t state;
    int Next();
};

// Each token as Kind:value@start+length, '!' after a disabled one, blank-separated:
// "IfWord:1@1+3 IfWord:0@5+2!".
std::string DescribeTokens(const TokenVector& tokens);

// What a script gave.
struct Outcome {
    bool compiled = false;
    int code = 0, start = 0, length = 0; // the fault of a refused script
    bool ran = false;
    std::string text; // through slot 28
    int type = VT_Unknown;
    int depth = -1;
    double number = 0; // of a scalar
    int count = -1;    // element count of an array
    bool compact = false;
    std::vector<double> numbers; // GetNumberVector of an array
};

// Compiles and runs a script once on the language object, then frees its code.
// A refused script must name its fault and leave no code behind.
Outcome CompileAndRun(CTazmoLanguage& language, const CString& script);
// The same on a fresh core language built under the clock; a refused script or a
// failed run is a test failure.
Outcome RunScript(const char16_t* script, int64_t clock = 1000);
