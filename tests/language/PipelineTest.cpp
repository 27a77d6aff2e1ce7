// Tests of the interpreter object: seeding, the keyword table's single build,
// the core slots and the compile pipeline from source text to value or error.
#include <gtest/gtest.h>

#include "language/CCoreLanguage.h"
#include "tests/language/TestSupport.h"
#include "platform/CrtRand.h"

namespace {

// Drives the interpreter object from its construction to the value or error of a script. The
// seeding tests hold the clock still and replay the random sequence with a second generator.
// Script tests run through RunFresh, which makes a new language for each script, so declarations
// and locale settings do not leak from one row to the next. The keyword table is the exception to
// this separation: it is reached through the class and shared between language objects.
TEST(Pipeline, ConstructionSeedsFromTheClock) {
    const struct {
        int64_t clock;
        // Only the low 32 bits of the clock count. For 0x100000003 they are 3, so the seed is 3 +
        // 3 = 6 and the warm-up is (6 + 1) % 10 + 1 = 8 draws. For -7 the sum is -14, the seed 14
        // and the warm-up 6.
        uint32_t seed;  // |low(t) + low(t)| as 32-bit integers
        int warmUp;     // ((seed + 1) % 10) + 1 draws after the first
    } cases[] = {
        {5, 10, 2},
        {0x100000003LL, 6, 8},
        {-7, 14, 6},
        // The sum wraps to INT_MIN, whose absolute value stays negative: no warm-up draws.
        {0x40000000, 0x80000000u, -6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        // The clock has to be fixed before the language exists, because the constructor reads it.
        FixedClock clock(c.clock);
        CCoreLanguage language;
        Lcg expected{c.seed};
        // One draw is thrown away in all cases, even when the warm-up count is negative and the
        // loop below does not run.
        expected.Next();
        for (int i = 0; i < c.warmUp; ++i) expected.Next();
        // A wrong number of discarded draws would shift the sequence, and five values in a row
        // show that.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(CrtRand(), expected.Next());
    }
}

TEST(Pipeline, SeedSlotsReadTheClockLowBits) {
    // The low 32 bits are 7; the bit above them must not reach the slots.
    FixedClock clock(0x100000007LL);
    CCoreLanguage language;
    EXPECT_EQ(language.GetRandomSeed(), 7);
    EXPECT_EQ(language.GetRandomSeedOffset(), 7);
}

TEST(Pipeline, KeywordTableIsBuiltOnce) {
    CCoreLanguage first;
    const KeywordTable* table = CTazmoLanguage::GetKeywordTable();
    ASSERT_NE(table, nullptr);
    CCoreLanguage second;
    // The same address after a second construction shows that the table was kept, not built again.
    EXPECT_EQ(CTazmoLanguage::GetKeywordTable(), table);
    EXPECT_EQ(table->size(), 137u);
}

TEST(Pipeline, CoreSlotDefaults) {
    CCoreLanguage language;
    CToken token;
    EXPECT_FALSE(language.HasCurrentKel());
    EXPECT_FALSE(language.EvaluateInterviewNumber(&token));
    EXPECT_FALSE(language.EvaluateInterviewText(&token));
    EXPECT_FALSE(language.EvaluateInterviewDate(&token));
    EXPECT_FALSE(language.EvaluateQuestionObject(&token));
    EXPECT_EQ(language.GetLocaleId(), 0x400u);
    int index = 5;
    BYTE flag = 0;
    EXPECT_FALSE(language.ResolveCaretName(CString(u"Q1"), 0, 1, &index, &flag, nullptr));

    using Slot = void (CTazmoLanguage::*)(CToken*);
    for (Slot slot : {&CTazmoLanguage::EvaluateReserved6, &CTazmoLanguage::EvaluateReserved21,
                      &CTazmoLanguage::EvaluateFactorRef, &CTazmoLanguage::EvaluateCodesRef}) {
        // The token is filled with an array before each call, so a slot that left it untouched
        // would fail the checks. A new token could pass without the slot doing anything.
        token.SetNumberArray({1, 2});
        (language.*slot)(&token);
        EXPECT_EQ(token.m_type, VT_None);
        EXPECT_EQ(token.m_arrayDepth, 0);
        EXPECT_EQ(token.m_inVector, 0);
    }
    CodeVector code;
    token.SetString(CString(u"x"));
    EXPECT_FALSE(language.EvaluateWrite(&token, code));
    EXPECT_EQ(token.m_type, VT_None);
}

TEST(Pipeline, AssignAndTextFollowTheLocale) {
    CCoreLanguage language;
    CToken source, target;
    source.m_type = VT_Number;
    source.m_number = 2.5;
    language.AssignValue(&target, &source);
    EXPECT_TRUE(target.IsNumber());
    EXPECT_EQ(target.m_number, 2.5);
    // Source and target are the same token here, so the value must survive an assignment that
    // clears its target.
    language.AssignValue(&target, &target);
    EXPECT_EQ(target.m_number, 2.5);
    EXPECT_EQ(language.ValueToString(&target), CString(u"2.5"));
    language.SetLocaleId(0x40C);
    EXPECT_EQ(language.GetLocaleId(), 0x40Cu);
    // The number itself is unchanged; the decimal separator is picked when the text is made, so
    // the same token now reads 2,5.
    EXPECT_EQ(language.ValueToString(&target), CString(u"2,5"));
}

TEST(Pipeline, ExecuteOnEmptyCodeFails) {
    CCoreLanguage language;
    CodeVector code;
    CToken marker;
    // Pointing the result at a marker shows that the failed run left the caller's pointer alone.
    CToken* result = &marker;
    int runError = 0;
    EXPECT_FALSE(language.Execute(&code, &result, &runError, nullptr));
    EXPECT_EQ(result, &marker);
}

// On a fresh core language, with refusals and failed runs left to the test.
Outcome RunFresh(const char16_t* script) {
    CCoreLanguage language;
    return CompileAndRun(language, script);
}

TEST(Pipeline, ScriptsGiveTheirValue) {
    // Some values pin down a convention. StdDev divides by the count: the mean is 5, the squares
    // add up to 32, and 32 / 8 = 4 has the root 2. IndexOfMax counts from 1 and takes the last of
    // equal values, so {5;3;5} gives 3. DayOfWeek gives 3 for a Tuesday, so Sunday is 1.
    const struct {
        const char16_t* script;
        const char* expected;
    } cases[] = {
        {u"1 + 2", "3"},
        {u"\"abc\".Length", "3"},
        {u"{1;2;3}.Count", "3"},
        {u"{}.Count", "0"},
        {u"{\"a\";\"b\"}.Count", "2"},
        {u"#25/12/2012#.Month", "12"},
        {u"#25/12/2012#.DayOfWeek", "3"},
        {u"#25/12/2012 14:30#.Hour", "14"},
        {u"{2;4;4;4;5;5;7;9}.StdDev()", "2"},
        {u"{4;9;4}.Max(3)", "4"},
        {u"\"#FF8000\".ToRGB()", "255,128,0"},
        {u"\" 255, 128, 0 \".ToHexa()", "#ff8000"},
        {u"{1;2;3}.Sum() + {1;2}.Avg()", "7.5"},
        {u"{5;3;5}.IndexOfMax()", "3"},
        {u"#31/12/2012#.DayOfYear", "366"},
        {u"DIM x = 3\r\nx * 2", "6"},
        // The first pass reads Mod2 as one unknown name; letters only, it is Mod and 2.
        {u"7 Mod2", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        const Outcome out = RunFresh(c.script);
        // The text means something only after a successful compile and run, so the test stops here
        // otherwise.
        ASSERT_TRUE(out.compiled) << out.code << " " << out.start << " " << out.length;
        ASSERT_TRUE(out.ran);
        EXPECT_EQ(out.text, c.expected);
    }
}

TEST(Pipeline, RefusedScriptsReportTheirFaultAndFreeEveryToken) {
    const struct {
        const char16_t* script;
        // Start counts characters from 1 and includes line breaks: in the RETURN row the first
        // line takes 8 characters and the break one more, so the second RETURN starts at 10. For
        // an unknown member the range covers only its name, as in 5.Count with start 3 and length
        // 5.
        int code, start, length;
    } cases[] = {
        {u"1.2.3", 1, 1, 5},
        {u"\"abc", 10, 1, 1},
        {u"??Q1?? + 1", 4, 1, 6},
        {u"1 + $$Q1$$", 4, 5, 6},
        {u"^Q1^", 4, 1, 4},
        {u"DIM x\nx", 140, 7, 1},
        {u"IF 1 THEN\n2", 145, 1, 2},
        {u"RETURN 1\nRETURN \"a\"", 147, 10, 6},
        {u"undeclared + 1", 13, 1, 10},
        // Count binds to arrays only, Length to a String scalar only.
        {u"5.Count", 136, 3, 5},
        {u"{\"a\"}.Length", 136, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        const Outcome out = RunFresh(c.script);
        EXPECT_FALSE(out.compiled);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.start, c.start);
        EXPECT_EQ(out.length, c.length);
    }
}

TEST(Pipeline, CompileScriptEmptiesTheCodeItIsGiven) {
    CCoreLanguage language;
    CodeVector code;
    int e = 0, s = 0, l = 0;
    ASSERT_TRUE(language.CompileScript(CString(u"1"), &code, &e, &s, &l));
    // The vector must hold code at this point, or finding it empty after the failed compile would
    // prove nothing.
    ASSERT_FALSE(code.empty());
    // Compiling again into the same vector frees the old code first.
    EXPECT_FALSE(language.CompileScript(CString(u"1 +"), &code, &e, &s, &l));
    EXPECT_TRUE(code.empty());
    EXPECT_NE(e, 0);
}

} // namespace
