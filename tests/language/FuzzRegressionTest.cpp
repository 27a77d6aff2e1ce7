// Replays the script fuzz corpus through the pipeline: every input is refused with
// a code and no code left, or runs (twice) to a result that is the last token.
#include <gtest/gtest.h>

#include <string>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "tests/support/FuzzCorpus.h"

namespace {

void ExpectSoundPipeline(const std::string& bytes) {
    CCoreLanguage language;
    language.m_stepLimit = 1000000;
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    int e = 0, s = 0, l = 0;
    if (!language.CompileScript(CString::FromUtf8(bytes), &code, &e, &s, &l)) {
        EXPECT_NE(e, SE_None);
        EXPECT_TRUE(code.empty());
        return;
    }
    for (int run = 0; run < 2; ++run) {
        CToken* result = nullptr;
        int runError = 0;
        if (language.Execute(&code, &result, &runError, nullptr)) {
            EXPECT_EQ(result, code.back());
            (void)language.ValueToString(result);
        }
    }
}

TEST(FuzzRegressionTest, CorpusReplays) {
    EXPECT_GT(ReplayFuzzCorpus("script", ExpectSoundPipeline), 0);
}

} // namespace
