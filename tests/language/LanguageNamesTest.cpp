// Tests of the token kind names that test output and diagnostics print.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "language/LanguageNames.h"
#include "language/LanguageTypes.h"

namespace {

// The expected names are the enumerators without their TK_ prefix. The number streamed after each
// check identifies the failing row.
TEST(LanguageNames, KindNamesSpellTheEnumerators) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {
        {TK_Paren, "Paren"},       {TK_Number, "Number"},   {TK_Reserved6, "Reserved6"},
        {TK_LoopWord, "LoopWord"}, {TK_Control, "Control"}, {TK_FactorRef, "FactorRef"},
        {TK_IfWord, "IfWord"},     {TK_Newline, "Newline"}, {TK_MethodOrFunction, "MethodOrFunction"},
        {TK_KelObject, "KelObject"},
    };
    for (const auto& c : cases) EXPECT_EQ(TokenKindName(c.kind).ToUtf8(), c.name) << c.kind;
}

// The range starts two below the first kind and ends two past the last, so both edges are tested
// as well as the gap.
TEST(LanguageNames, EveryKindHasItsOwnNameAndOtherNumbersNone) {
    std::set<std::string> names;
    int named = 0;
    for (int kind = -2; kind <= TK_KelObject + 2; ++kind) {
        const std::string name = TokenKindName(kind).ToUtf8();
        const bool isKind = kind >= TK_Paren && kind <= TK_KelObject && kind != 22; // 22 is no kind
        EXPECT_EQ(name.empty(), !isKind) << kind;
        if (name.empty()) continue;
        ++named;
        // The second member of the insert result is false when the name is already in the set,
        // which means two kinds share it.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // Adding or removing a kind changes this count.
    EXPECT_EQ(named, 41);
}

} // namespace
