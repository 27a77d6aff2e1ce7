// Replays the script fuzz corpus through the pipeline: every input is refused with
// a code and no code left, or runs (twice) to a result that is the last token.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "language/CCoreLanguage.h"

namespace {

void ExpectSoundPipeline(const std::string& bytes) {
    CCoreLanguage language;
    language.m_stepLimit = 1000000;
    CodeVector code;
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
    DeleteTokens(&code);
}

TEST(FuzzRegressionTest, CorpusReplays) {
    const std::filesystem::path corpus = std::filesystem::path(KET_TEST_DATA).parent_path() / "fuzz" / "corpus" / "script";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        ExpectSoundPipeline(bytes);
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
