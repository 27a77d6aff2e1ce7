// Command-line rules: a parameter text split into arguments as a Windows
// program reads it, and the quoting that makes any text one argument again.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/U8.h"

namespace {

// Gives the arguments as UTF-8, so that they compare with the byte strings in the table and a
// failed check prints readable text.
std::vector<std::string> Split(const char16_t* text) {
    std::vector<std::string> out;
    for (const CString& argument : SplitCommandLine(text)) out.push_back(U8(argument));
    return out;
}

struct SplitCase {
    const char* label;
    const char16_t* text;
    std::vector<std::string> arguments;
};

const SplitCase kSplitCases[] = {
    {"empty text", u"", {}},
    {"blanks only", u" \t  ", {}},
    {"words", u"a b\tc", {"a", "b", "c"}},
    {"runs of blanks and blanks around", u"  a   b  ", {"a", "b"}},
    {"a quoted stretch keeps its blanks", u"\"a b\" c", {"a b", "c"}},
    {"quoted and unquoted pieces join", u"a\"b c\"d", {"ab cd"}},
    {"an empty quoted argument", u"\"\" x", {"", "x"}},
    {"an unclosed quote runs to the end", u"\"a b", {"a b"}},
    {"backslashes not before a quote are literal", u"a\\b\\\\c\\", {"a\\b\\\\c\\"}},
    {"one backslash escapes a quote", u"a\\\"b", {"a\"b"}},
    {"two backslashes give one, the quote acts", u"\"a\\\\\" b", {"a\\", "b"}},
    {"three backslashes give one and a quote", u"a\\\\\\\"b", {"a\\\"b"}},
    {"four backslashes give two, the quote acts", u"\"a\\\\\\\\\"b c", {"a\\\\b", "c"}},
    {"an escaped quote does not open quoting", u"\\\"a b", {"\"a", "b"}},
    {"two quotes inside quotes give one", u"\"a\"\"b c\"", {"a\"b c"}},
    {"two quotes outside quotes give nothing", u"a\"\"b c", {"ab", "c"}},
    {"a trailing backslash inside quotes", u"\"a\\\"", {"a\""}},
    {"line ends do not separate", u"a\nb\rc", {"a\nb\rc"}},
    {"other characters are kept", u"\u00e9\u4e2d \U0001F600", {"\xc3\xa9\xe4\xb8\xad", "\xf0\x9f\x98\x80"}},
};

TEST(CommandLine, SplitsByTheWindowsRules) {
    for (const SplitCase& c : kSplitCases) EXPECT_EQ(Split(c.text), c.arguments) << c.label;
}

TEST(CommandLine, QuotingDoublesTheBackslashesBeforeQuotes) {
    const struct {
        const char16_t *value, *quoted;
    } cases[] = {
        {u"", u"\"\""},
        {u"plain", u"\"plain\""},
        {u"a b", u"\"a b\""},
        {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        {u"ends\\", u"\"ends\\\\\""},
        {u"ends\\\\", u"\"ends\\\\\\\\\""},
        {u"a\\\"b", u"\"a\\\\\\\"b\""},
        {u"a\\b", u"\"a\\b\""},
        {u"\\\\server\\share", u"\"\\\\server\\share\""},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(QuoteCommandLineArgument(c.value)), U8(c.quoted)) << U8(c.value);
}

TEST(CommandLine, AQuotedValueIsReadBackAsExactlyOneArgument) {
    const char16_t* values[] = {u"",         u" ",          u"a b\tc",      u"\"",          u"\"\"",
                                u"\\",       u"\\\\",       u"x\\",         u"x\\\\\\",     u"\\\"",
                                u"\\\\\"",   u"\" \\\" x",  u"a\" \"b",     u"\"\" \"\"",   u"end \\\" \\",
                                u"-flag=\"v w\"", u"\u00e9 \\\"\U0001F600\\"};
    // The values are chosen to strain the rules: blanks, lone quotes, and runs of backslashes
    // before a quote or at the end.
    for (const char16_t* value : values) {
        const std::vector<CString> back = SplitCommandLine(QuoteCommandLineArgument(value).view());
        // Fatal on purpose, because the next line reads the first element.
        ASSERT_EQ(back.size(), 1u) << U8(value);
        EXPECT_EQ(U8(back[0]), U8(value));
        // Beside other arguments it stays one argument.
        const CString line = u"first " + QuoteCommandLineArgument(value) + u"\t" + QuoteCommandLineArgument(value) +
                             u" last";
        // One wrongly counted backslash would leave quoting open and swallow a neighbour, or close
        // it early and split the value. Either changes the count from four: first, the value
        // twice, last. A blank and a tab are both tried as separators.
        const std::vector<CString> around = SplitCommandLine(line.view());
        ASSERT_EQ(around.size(), 4u) << U8(line);
        EXPECT_EQ(U8(around[1]), U8(value));
        EXPECT_EQ(U8(around[2]), U8(value));
    }
}

TEST(CommandLine, AJoinedLineSplitsBackIntoTheSameArguments) {
    // An empty list and a list with one empty argument must stay distinct, so the empty argument
    // has to leave a mark in the line. The other lists put backslashes, quotes and a tab next to
    // argument borders.
    const std::vector<std::vector<CString>> lists = {
        {},
        {u""},
        {u"", u""},
        {u"a b", u"c\\\\", u"\\\"", u"\\"},
        {u"\\\\server\\share\\", u"x\\\\\\\"y", u"\t", u"\"\""},
    };
    for (const std::vector<CString>& arguments : lists) {
        const CString line = JoinCommandLine(arguments);
        EXPECT_EQ(SplitCommandLine(line.view()), arguments) << U8(line);
    }
    // The round trip alone would accept other spellings. This fixes the exact one: every argument
    // is quoted, even one that does not need it, with a single blank between them.
    EXPECT_EQ(U8(JoinCommandLine({u"a", u"b c"})), "\"a\" \"b c\"");
}

} // namespace
