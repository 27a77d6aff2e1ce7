// libFuzzer target: a script text through the whole pipeline (tokenize with the
// letters-only retry, compile, return-type check) and, when it compiles, two runs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"

namespace {

// Keeps each fuzz input to a bounded amount of work: loops are not capped by the
// engine, so the run is bounded in tokens and copied values in size.
class FuzzLanguage : public CCoreLanguage {
public:
    FuzzLanguage() { m_stepLimit = 50000; }
    void AssignValue(CToken* target, CToken* source) override {
        if (source->m_text.GetLength() > 2000 || source->GetCount() > 2000) {
            SetNone(target);
            return;
        }
        CCoreLanguage::AssignValue(target, source);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048) return 0;
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzLanguage language;
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    int errorCode = 0, errorStart = 0, errorLength = 0;
    if (!language.CompileScript(text, &code, &errorCode, &errorStart, &errorLength)) {
        // A refused script always names its fault and leaves no code behind.
        if (errorCode == SE_None || !code.empty()) __builtin_trap();
        return 0;
    }
    for (int run = 0; run < 2; ++run) {
        CToken* result = nullptr;
        int runError = 0;
        if (language.Execute(&code, &result, &runError, nullptr) && result != code.back()) __builtin_trap();
        if (result) (void)language.ValueToString(result);
    }
    return 0;
}
