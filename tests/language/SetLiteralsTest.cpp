// Tests of set and list literals: the core slot 8, the two list readers and
// the run-time forms of string and date lists.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "tests/language/TestSupport.h"
#include "tests/support/U8.h"

namespace {

// One row for the reader of a brace literal: the text between the braces and what must come out of
// it. On refused rows kind and items are placeholders, because the test leaves the row before
// comparing them. For string and date lists items stays empty, since those lists travel as source
// text.
struct SetCase {
    const char16_t* inside;
    bool ok;
    int kind;
    std::vector<int> items;
};

// The bare items 0 and -1 are refused, yet the same values come through as range ends ("0 to 2")
// or as words (false gives 0, NR and DK give -1). A range may hold one number but may not run
// backwards. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit a
// 32-bit int.
const SetCase kSetCases[] = {
    {u"", true, TK_NumberSet, {}},
    {u"  ", true, TK_NumberSet, {}},
    {u"1;3 To 5;True", true, TK_NumberSet, {1, 3, 4, 5, 1}},
    {u" 2 TO 2 ; 7", true, TK_NumberSet, {2, 7}},
    {u"0 to 2", true, TK_NumberSet, {0, 1, 2}},
    {u"-2 to -1", true, TK_NumberSet, {-2, -1}},
    {u"2147483646 To 2147483647", true, TK_NumberSet, {2147483646, 2147483647}},
    {u"-2147483648 To -2147483647", true, TK_NumberSet, {-2147483647 - 1, -2147483647}},
    {u"1;2;", true, TK_NumberSet, {1, 2}},
    {u"\t3\t", true, TK_NumberSet, {3}},
    {u"nr;DK;false; TRUE ", true, TK_NumberSet, {-1, -1, 0, 1}},
    {u"5 to 3", false, 0, {}},
    {u"0", false, 0, {}},
    {u"-1", false, 0, {}},
    {u"1;;2", false, 0, {}},
    {u";", false, 0, {}},
    {u"1.5", false, 0, {}},
    {u"1 To x", false, 0, {}},
    {u"To 3", false, 0, {}},
    {u"1 To 2 To 3", false, 0, {}},
    {u"Truee", false, 0, {}},
    {u"x", false, 0, {}},
    {u"\"a\";\"b\\\"c\"", true, TK_StringList, {}},
    {u"  \"a\" ;", true, TK_StringList, {}},
    {u"\"a\" \"b\"", false, 0, {}},
    {u"\"a\";x", false, 0, {}},
    {u"#01/02/2015#;#03/04/2015#", true, TK_DateList, {}},
    {u" #01/02/2015# ", true, TK_DateList, {}},
    {u"#01/02/2015", false, 0, {}},
    {u"#01/02/2015#;3", false, 0, {}},
    {u"#nodate#", false, 0, {}},
};

TEST(SetLiterals, ParseSetLiteral) {
    CCoreLanguage language;
    for (const SetCase& c : kSetCases) {
        int kind = -1, code = 0;
        double value = 5;
        // The outputs start with stale values (-1, 5, 42, "old"), so a reader that left one of
        // them untouched on success would fail the comparisons below.
        std::vector<int> items{42};
        CString text = u"old", echo;
        // This flag goes in and out: 1 means no error is recorded so far. A success leaves it at
        // 1; a refusal sets it to 0 and stores its code.
        BYTE noErrorYet = 1;
        const bool ok = language.ParseSetLiteral(c.inside, &kind, &value, &items, &text, &noErrorYet, &code, 1, &echo);
        EXPECT_EQ(ok, c.ok) << U8(c.inside);
        EXPECT_EQ(U8(echo), U8(c.inside)) << U8(c.inside); // the echo is the literal as written
        if (!ok) {
            EXPECT_EQ(code, SE_BadSetLiteral) << U8(c.inside);
            EXPECT_EQ(noErrorYet, 0) << U8(c.inside);
            // A refusal also drops what was read before the fault: "1;;2" gives no items, not {1},
            // and the stale 42 is gone too.
            EXPECT_TRUE(items.empty()) << U8(c.inside);
            continue;
        }
        EXPECT_EQ(noErrorYet, 1) << U8(c.inside);
        EXPECT_EQ(kind, c.kind) << U8(c.inside);
        EXPECT_EQ(value, 0.0) << U8(c.inside);
        EXPECT_EQ(items, c.items) << U8(c.inside);
        // A list keeps its source exactly, blanks and closing ';' included, because its strings or
        // dates are read from that text at run time. A number set is complete in items, so its
        // text is emptied.
        EXPECT_EQ(U8(text), kind == TK_NumberSet ? "" : U8(c.inside)) << U8(c.inside);
    }
}

// With the flag already at 0, the bad literal "0" is still refused, but the earlier SE_UnknownName
// must survive, so the first fault is the one reported.
TEST(SetLiterals, OnlyTheFirstErrorIsRecorded) {
    CCoreLanguage language;
    int kind = 0, code = SE_UnknownName;
    double value = 0;
    std::vector<int> items;
    CString text, echo;
    BYTE noErrorYet = 0;
    EXPECT_FALSE(language.ParseSetLiteral(u"0", &kind, &value, &items, &text, &noErrorYet, &code, 0, &echo));
    EXPECT_EQ(code, SE_UnknownName);
    EXPECT_EQ(noErrorYet, 0);
}

// The limit is 10,000,000 items for the whole literal, not per range: "5;1 To 10000000" has one
// too many. The full int range holds 2^32 numbers, a count that would wrap to 0 in 32 bits and
// slip under the limit.
TEST(SetLiterals, RangeLimit) {
    const struct {
        const char16_t* inside;
        bool ok;
        size_t count;
    } cases[] = {
        {u"1 To 10000000", true, 10000000},
        {u"0 To 9999999", true, 10000000},
        {u"1 To 10000001", false, 0},
        {u"5;1 To 10000000", false, 0},
        // Counted in 64 bits, refused before anything is allocated.
        {u"-2147483648 To 2147483647", false, 0},
        {u"1 To 2147483647", false, 0},
    };
    CCoreLanguage language;
    for (const auto& c : cases) {
        int kind = 0, code = 0;
        double value = 0;
        std::vector<int> items;
        CString text, echo;
        BYTE noErrorYet = 1;
        EXPECT_EQ(language.ParseSetLiteral(c.inside, &kind, &value, &items, &text, &noErrorYet, &code, 0, &echo),
                  c.ok)
            << U8(c.inside);
        EXPECT_EQ(items.size(), c.count) << U8(c.inside);
        if (c.ok) {
            // The first character tells the two accepted rows apart: '0' means 0 to 9999999,
            // otherwise the numbers run from 1 to 10000000.
            EXPECT_EQ(items.front(), c.inside[0] == u'0' ? 0 : 1);
            EXPECT_EQ(items.back(), c.inside[0] == u'0' ? 9999999 : 10000000);
        } else {
            EXPECT_EQ(code, SE_BadSetLiteral) << U8(c.inside);
        }
    }
}

// The number-set reader alone: whether it accepts, the items it keeps, the code.
bool ParseAlone(CCoreLanguage& language, const CString& inside, std::vector<int>* items, int* code) {
    int kind = 0;
    double value = 0;
    CString text, echo;
    // Starting at 1 on each call lets a refusal write its code, whatever earlier calls on the same
    // language met.
    BYTE noErrorYet = 1;
    return language.ParseSetLiteral(inside, &kind, &value, items, &text, &noErrorYet, code, 0, &echo);
}

// Single items count towards the same limit as ranges: 9,999,999 from the range plus the 5 is
// exactly 10,000,000, and the 6 is one too many.
TEST(SetLiterals, EnumeratedItemsAreCountedBeforeTheyAreKept) {
    const struct {
        const char* label;
        const char16_t* inside;
        bool ok;
        size_t count;
    } cases[] = {
        {"a range and one more item", u"1 To 9999999;5", true, 10000000},
        {"a range and two more items", u"1 To 9999999;5;6", false, 0},
        {"a trailing ';' adds no item", u"1 To 9999999;5;", true, 10000000},
    };
    CCoreLanguage language;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<int> items;
        int code = 0;
        EXPECT_EQ(ParseAlone(language, c.inside, &items, &code), c.ok);
        EXPECT_EQ(items.size(), c.count);
        if (!c.ok) {
            EXPECT_EQ(code, SE_BadSetLiteral);
        }
    }

    // 10,000,001 items written out: refused from their count, none kept, in
    // about the time a scan of the text takes.
    std::u16string inside;
    // Two units per item, "1;", make 20,000,002; the last ';' is then removed, leaving 20,000,001.
    inside.reserve(20000002);
    for (int i = 0; i < 10000001; ++i) inside += u"1;";
    inside.pop_back();
    // Built before the clock starts, so the time measured below is the reader's alone.
    const CString literal(inside);
    std::vector<int> items;
    int code = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ParseAlone(language, literal, &items, &code));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_EQ(code, SE_BadSetLiteral);
    // Stricter than checking for empty: clear() leaves a vector's capacity as it was, so a reader
    // that filled the items and then cleared them would fail here.
    EXPECT_EQ(items.capacity(), 0u);

    // Compiled, it is error 12 at the literal.
    CCoreLanguage compiler;
    const Outcome refused = CompileAndRun(compiler, u"1 + {" + literal + u"}");
    EXPECT_FALSE(refused.compiled);
    EXPECT_EQ(refused.code, SE_BadSetLiteral);
    // Positions count from 1: the brace is the fifth character of "1 + {". The length takes in
    // both braces, hence the 2 added below.
    EXPECT_EQ(refused.start, 5);
    EXPECT_EQ(refused.length, literal.GetLength() + 2);
}

// Unlike ParseSetLiteral, this reader keeps the strings it read before a fault. A backslash before
// a quote is dropped, but before another character, as in a\b, it stays in the string.
TEST(SetLiterals, ParseStringList) {
    const struct {
        const char16_t* text;
        bool ok;
        std::vector<std::string> strings; // what was read, also before a fault
    } cases[] = {
        {u"", true, {}},
        {u"   ", true, {}},
        {u"\"a\"", true, {"a"}},
        {u" \"a\" ; \"b\\\"c\" ", true, {"a", "b\"c"}},
        {u"\"a\";", true, {"a"}},
        {u"\"\";\"\"", true, {"", ""}},
        {u"\"a\\b\"", true, {"a\\b"}},
        {u"\"a\";;\"b\"", false, {"a"}},
        {u"\"a\" x", false, {"a"}},
        {u"\"a\" \"b\"", false, {"a"}},
        {u"\"a", false, {}},
        {u"\t\"a\"", false, {}}, // only blanks are skipped
        {u"x", false, {}},
    };
    for (const auto& c : cases) {
        CStringArray out;
        // The old entry must be gone even when the text is empty or refused at its first
        // character.
        out.Add(u"old");
        EXPECT_EQ(ParseStringList(c.text, &out), c.ok) << U8(c.text);
        std::vector<std::string> got;
        for (const CString& s : out) got.push_back(U8(s));
        EXPECT_EQ(got, c.strings) << U8(c.text);
    }
}

// Dates come out as day numbers: 42036 is 1 February 2015 and 42097 is 3 April, 61 days later.
// This reader is looser than the one for strings, as it skips a tab and tolerates text after a
// closing #, but an empty item between two ';' still stops it, with the earlier dates kept.
TEST(SetLiterals, ParseDateList) {
    const struct {
        const char16_t* text;
        bool ok;
        std::vector<double> dates;
    } cases[] = {
        {u"", true, {}},
        {u"#01/02/2015#", true, {42036}},
        {u"#01/02/2015#;#03/04/2015#", true, {42036, 42097}},
        {u" #01/02/2015# tail ;\t#03/04/2015#;", true, {42036, 42097}}, // text after the closing # is ignored
        {u"#12/08/2015#", true, {42228}},                                 // day first
        {u";", false, {}},
        {u"#01/02/2015#;;#03/04/2015#", false, {42036}},
        {u"01/02/2015", false, {}},
        {u"#01/02/2015", false, {}},
        {u"#x#", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> out{1};
        EXPECT_EQ(ParseDateList(c.text, &out), c.ok) << U8(c.text);
        EXPECT_EQ(out, c.dates) << U8(c.text);
    }
}

// The strings become item tokens under the list's token, read from m_sourceText. The token is
// reused on purpose: a run that appended would give 4 items the second time.
TEST(SetLiterals, EvaluateStringList) {
    TestCoreLanguage language;
    CToken token;
    token.m_kind = TK_StringList;
    token.m_sourceText = u"\"a\";\"b\\\"c\"";
    for (int run = 0; run < 2; ++run) { // a second run replaces the first value
        language.EvaluateStringList(&token);
        EXPECT_EQ(token.m_type, VT_String);
        EXPECT_EQ(token.m_arrayDepth, 1);
        ASSERT_EQ(token.GetCount(), 2);
        EXPECT_EQ(U8(token.GetItem(0)->m_text), "a");
        EXPECT_EQ(U8(token.GetItem(1)->m_text), "b\"c");
        // Three units, b"c: the backslash of the escape is not stored.
        EXPECT_EQ(token.GetItem(1)->m_text.GetLength(), 3);
    }
    // Evaluation reports no fault for a malformed list; the token holds what was read before it,
    // here just "x".
    token.m_sourceText = u"\"x\" y";
    language.EvaluateStringList(&token);
    ASSERT_EQ(token.GetCount(), 1);
    EXPECT_EQ(U8(token.GetItem(0)->m_text), "x");
}

// Dates are stored as plain numbers in m_numbers with m_inVector set, where strings get an item
// token each.
TEST(SetLiterals, EvaluateDateList) {
    TestCoreLanguage language;
    CToken token;
    token.m_kind = TK_DateList;
    token.m_sourceText = u"#01/02/2015#;#03/04/2015#";
    // Gives the token an earlier text value, so the empty m_text checked below shows that
    // evaluation clears it.
    token.SetString(u"stale");
    language.EvaluateDateList(&token);
    EXPECT_EQ(token.m_type, VT_Date);
    EXPECT_EQ(token.m_arrayDepth, 1);
    EXPECT_EQ(token.m_inVector, 1);
    EXPECT_TRUE(token.m_text.IsEmpty());
    EXPECT_EQ(token.m_numbers, (std::vector<double>{42036, 42097}));
}

} // namespace

namespace {

// Takes literals from source to displayed text, so the compile-time number sets and the run-time
// string and date lists meet the same checks. Even {} and the single item {NR} must give an array
// of depth 1, not a plain value.
TEST(SetLiterals, RunThroughThePipeline) {
    const struct {
        const char16_t* script;
        int type;
        int count;
        const char* text; // at the locale 0x809
    } cases[] = {
        {u"{1;3 To 5;True}", VT_Number, 5, "1;3;4;5;1"},
        {u"{NR}", VT_Number, 1, "-1"}, // -1, not the NR marker
        {u"{}", VT_Number, 0, ""},
        {u"{ }", VT_Number, 0, ""},
        {u"{\"a\";\"b\\\"c\"}", VT_String, 2, "a;b\"c"},
        {u"{#01/02/2015#;#03/04/2015#}", VT_Date, 2, "01/02/2015;03/04/2015"},
    };
    for (const auto& c : cases) {
        CCoreLanguage language;
        language.SetLocaleId(0x809);
        CompiledCode compiled;
        // A reference into compiled, which therefore has to outlive both runs.
        CodeVector& code = compiled.Code();
        int errorCode = 0, start = 0, length = 0, runError = 0;
        ASSERT_TRUE(language.CompileScript(c.script, &code, &errorCode, &start, &length)) << U8(c.script);
        // The same compiled code runs twice and must give the same count and text, so a run may
        // neither use up the literal nor add to it.
        for (int run = 0; run < 2; ++run) {
            CToken* result = nullptr;
            ASSERT_TRUE(language.Execute(&code, &result, &runError, nullptr)) << U8(c.script);
            EXPECT_EQ(result->m_type, c.type) << U8(c.script);
            EXPECT_EQ(result->m_arrayDepth, 1) << U8(c.script);
            EXPECT_EQ(result->GetCount(), c.count) << U8(c.script);
            EXPECT_EQ(U8(language.ValueToString(result)), c.text) << U8(c.script);
        }
    }
}

} // namespace
