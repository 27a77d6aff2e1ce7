// The operand count the compile pipeline reports: how many values a script
// leaves, which drivers use to ask for exactly one.
#include <gtest/gtest.h>

#include "language/CCoreLanguage.h"

namespace {

TEST(OperandCount, ValuesLeftByAScript) {
    const struct {
        const char16_t* script;
        bool compiles;
        size_t count;
    } cases[] = {
        {u"1", true, 1},
        {u"1 + 2 * 3", true, 1},
        {u"DIM n = 1\nn * 2", true, 1},
        {u"DIM n = 1", true, 0},
        {u"DIM n\nn = 3", true, 0},
        {u"", true, 0},
        {u"DIM n = 0\nIF 1 > 0 THEN\n  n = 1\nEND IF\nn", true, 1},
        // A refused script reports no count.
        {u"1 +", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        CCoreLanguage language;
        CodeVector code;
        int e = 0, s = 0, l = 0;
        size_t count = 99;
        EXPECT_EQ(language.CompileScript(CString(c.script), &code, &e, &s, &l, 0, &count), c.compiles);
        EXPECT_EQ(count, c.count);
        DeleteTokens(&code);
    }
}

} // namespace
