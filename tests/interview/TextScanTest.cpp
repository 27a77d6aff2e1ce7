// TextScan: the pairs of marks of the passes and the one script a template
// text becomes, as the host sees it in a script error.
#include "interview/TextScan.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/U8.h"

namespace {

// Writes each span as [open,close:inside], where open and close are the indexes of the first
// character of each mark, so one string compares positions and content together.
std::string Spans(const char16_t* text) {
    const CString t(text);
    std::string out;
    for (const DelimitedSpan& s : FindDelimitedSpans(t, u"!!"))
        out += "[" + std::to_string(s.open) + "," + std::to_string(s.close) + ":" + U8(s.Inside(t)) + "]";
    return out;
}

TEST(TextScan, PairsOfMarks) {
    EXPECT_EQ(Spans(u"a!!1!!b!!22!!"), "[1,4:1][7,11:22]");
    EXPECT_EQ(Spans(u"!!!!"), "[0,2:]");
    // Three characters cannot hold two marks, since the closing one may not reuse a character of
    // the opening one.
    EXPECT_EQ(Spans(u"!!!"), "");
    EXPECT_EQ(Spans(u"!!1!!!!"), "[0,3:1]");
    EXPECT_EQ(Spans(u"x!!1"), "");
    EXPECT_EQ(Spans(u""), "");
}

TEST(TextScan, JoinReplacesEachPairWithItsValue) {
    const CString text(u"a!!1!!b!!22!!c");
    const auto spans = FindDelimitedSpans(text, u"!!");
    // Values go to the spans by position, and an empty value removes its pair, marks included.
    EXPECT_EQ(U8(JoinSpans(text, spans, {u"X", u""})), "aXbc");
}

struct ScriptCase {
    const char* label;
    const char16_t* text;
    const char* script; // null: no template
    // first is the index of the first opening mark, tail the index just after the last closing
    // one. In "a{% DIM X = 1 %}b" they are 1 and 16, so "a" and "b" stay outside.
    int first, tail;
};

const ScriptCase kScriptCases[] = {
    {"code", u"a{% DIM X = 1 %}b", " DIM X = 1 \r\n", 1, 16},
    {"encoded and plain writes", u"{%=x%}{%:=y%}", "WriteEncoded(x)\r\nWrite(\"\")\r\nWrite(y)\r\n", 0, 13},
    {"quotes escaped", u"{%1%}a\"b{%2%}", "1\r\nWrite(\"a\\\"b\")\r\n2\r\n", 0, 13},
    {"a final backslash cut back", u"{%1%}ab\\{%2%}", "1\r\nWrite(\"ab\\ \".Left(3))\r\n2\r\n", 0, 13},
    {"a colon alone is code", u"{%:%}", ":\r\n", 0, 5},
    {"an empty block", u"{%%}", "\r\n", 0, 4},
    {"no block", u"a %} b", nullptr, 0, 0},
    {"unclosed", u"{%=1", nullptr, 0, 0},
    {"unclosed after a block", u"{%=1%}{%", nullptr, 0, 0},
};

TEST(TextScan, TemplateScripts) {
    for (const ScriptCase& c : kScriptCases) {
        SCOPED_TRACE(c.label);
        TemplateScript parts;
        const bool built = BuildTemplateScript(c.text, &parts);
        ASSERT_EQ(built, c.script != nullptr);
        // Without a template there is nothing in parts to compare.
        if (!built) continue;
        EXPECT_EQ(U8(parts.script), c.script);
        EXPECT_EQ(parts.first, c.first);
        EXPECT_EQ(parts.tailStart, c.tail);
    }
}

TEST(TextScan, LiteralLinesKeepANul) {
    // The length is given because a plain literal would end at the NUL.
    const CString stretch(u"a\0b", 3);
    const CString line = WriteLiteralLine(stretch);
    // Seven characters up to and including the opening quote, three of the stretch, then the
    // quote, the parenthesis and \r\n make 14.
    EXPECT_EQ(line.GetLength(), 14);
    EXPECT_EQ(line.Mid(7, 3), stretch);
}

} // namespace
