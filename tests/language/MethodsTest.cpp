// Tests of the built-in methods on scalar values, the text tests behind them and
// the dispatcher's store-back, through the pipeline and on tokens directly.
#include <gtest/gtest.h>

#include <string>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "language/TextChecks.h"

namespace {

// What a script run left behind. The flags are set in order: ran can be true only if compiled is,
// and text is filled only if ran is true, so a failed stage leaves text empty.
struct Outcome {
    bool compiled = false;
    bool ran = false;
    // Filled by CompileScript. The run error that Execute reports is not kept here.
    int code = 0;
    std::string text;
};

Outcome RunScript(CTazmoLanguage& language, const char16_t* script) {
    Outcome out;
    CompiledCode compiled;
    CodeVector& code = compiled.Code();
    int start = 0, length = 0;
    out.compiled = language.CompileScript(CString(script), &code, &out.code, &start, &length);
    if (!out.compiled) return out;
    CToken* result = nullptr;
    int runError = 0;
    out.ran = language.Execute(&code, &result, &runError, nullptr);
    if (out.ran) out.text = result->ToString(0).ToUtf8();
    return out;
}

struct ScriptCase {
    const char16_t* script;
    const char* expected;
};

// Runs the rows in order on one language object, so the locale set at the start holds for the
// whole table. The trace puts the script's text into a failure message, since the rows share the
// same assertion lines.
void RunTable(const ScriptCase* begin, const ScriptCase* end, LCID lcid = 0) {
    CCoreLanguage language;
    language.SetLocaleId(lcid);
    for (const ScriptCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(CString(c->script).ToUtf8());
        const Outcome out = RunScript(language, c->script);
        // An ASSERT returns from RunTable, not from the test that called it: the rows left in this
        // table are skipped, but a later RunTable call in the same test still runs. A wrong text
        // is only an EXPECT, so the next row follows.
        ASSERT_TRUE(out.compiled) << out.code;
        ASSERT_TRUE(out.ran);
        EXPECT_EQ(out.text, c->expected);
    }
}

// Deduces the row count from the array, so tables need no end marker. The three-argument call
// inside goes to the pointer overload, as this one takes at most two arguments.
template <size_t N>
void RunTable(const ScriptCase (&cases)[N], LCID lcid = 0) {
    RunTable(cases, cases + N, lcid);
}

TEST(Methods, ConversionsAndNumbers) {
    const ScriptCase cases[] = {
        {u"5.ToString()", "5"},
        {u"\"abc\".ToString()", "abc"},
        {u"{1;2}.ToString()", "1;2"},
        {u"5.TypeOf()", "number"},
        {u"\"a\".TypeOf()", "string"},
        {u"#25/12/2012#.TypeOf()", "date"},
        {u"{1;2}.TypeOf()", "array"},
        {u"{\"a\"}.TypeOf()", "array"},
        {u"(-3.9).ToInt()", "-3"},
        {u"3.9.ToInt()", "3"},
        {u"NR.ToInt() = NR", "1"},
        {u"2.5.Round()", "3"},
        {u"(-2.5).Round()", "-2"},
        {u"(-1.5).Floor()", "-2"},
        {u"1.21.Ceil(1)", "1.3"},
        {u"2.25.Round(1)", "2.3"},
        {u"1250.Round(-2)", "1300"},
        {u"1.5.Ceil(NR)", "2"},
        {u"1.55.Floor(1)", "1.5"},
        {u"NR.Round() = NR", "1"},
        {u"NR.Ceil(2) = NR", "1"},
        {u"NR.Floor() = NR", "1"},
        // Only NR is special: NotAsked is a number like any other.
        {u"(-888888.88).Round()", "-888889"},
        {u"0.5.ToSeconds()", "43200"},
        {u"0.5.ToMinutes()", "720"},
        {u"0.5.ToHours()", "12"},
        {u"0.5.ToDays()", "0.5"},
        {u"NR.ToSeconds() = NR", "1"},
        {u"NR.ToMinutes() = NR", "1"},
        {u"NR.ToHours() = NR", "1"},
        {u"(-4.5).Abs()", "4.5"},
        {u"NR.Abs() = NR", "1"},
        {u"2.Pow(10)", "1024"},
        {u"4.Pow(0.5)", "2"},
        {u"NR.Pow(2) = NR", "1"},
        {u"2.Pow(NR) = NR", "1"},
    };
    RunTable(cases);
}

// Positions count from 1. SubString cuts fractions off its arguments, so (2.9, 2.9) reads two
// characters from position 2. A length of -1 or NR means up to the end, -2 gives an empty text,
// and so does a start of 0 or NR.
TEST(Methods, Texts) {
    // IndexOf and Replace ignore case unless the last argument is 1; 0.5 does not switch it on.
    // Case conversion leaves accented letters alone. Replace does not search the text it has just
    // inserted, so replacing "a" by "aa" in "aaa" ends at six letters, and an empty search text
    // changes nothing.
    const ScriptCase cases[] = {
        {u"\"a\u00E9Bc\".ToUpperCase()", "A\u00E9BC"},
        {u"\"A\u00C9bC\".ToLowerCase()", "a\u00C9bc"},
        {u"\" \tab c\r\n \".Trim()", "ab c"},
        {u"\"Hello\".IndexOf(\"L\")", "3"},
        {u"\"Hello\".IndexOf(\"L\", 1) = NR", "1"},
        {u"\"Hello\".IndexOf(\"l\", 1)", "3"},
        {u"\"Hello\".IndexOf(\"lo\", 0)", "4"},
        {u"\"abc\".IndexOf(\"\")", "1"},
        {u"\"abc\".IndexOf(\"x\") = NR", "1"},
        {u"\"abcdef\".SubString(2, 3)", "bcd"},
        {u"\"abcdef\".SubString(4)", "def"},
        {u"\"abcdef\".SubString(5, 10)", "ef"},
        {u"\"abcdef\".SubString(2.9, 2.9)", "bc"},
        {u"\"abc\".SubString(0, 2)", ""},
        {u"\"abc\".SubString(5)", ""},
        {u"\"abc\".SubString(2, -1)", "bc"},
        {u"\"abc\".SubString(2, -2)", ""},
        {u"\"abc\".SubString(2, NR)", "bc"},
        {u"\"abc\".SubString(NR)", ""},
        {u"\"abc\".Left(2)", "ab"},
        {u"\"abc\".Left(5)", "abc"},
        {u"\"abc\".Left(NR)", ""},
        {u"\"abc\".Right(2)", "bc"},
        {u"\"abc\".Right(0)", ""},
        {u"\"abc\".Right(-1)", ""},
        {u"\"Abc abc\".Replace(\"ABC\", \"x\")", "x x"},
        {u"\"Abc abc\".Replace(\"ABC\", \"x\", 1)", "Abc abc"},
        {u"\"Abc abc\".Replace(\"abc\", \"x\", 1)", "Abc x"},
        {u"\"Abc abc\".Replace(\"abc\", \"x\", 0.5)", "x x"},
        {u"\"aaa\".Replace(\"a\", \"aa\")", "aaaaaa"},
        {u"\"abc\".Replace(\"\", \"x\")", "abc"},
        {u"\"abc\".Replace(\"\", \"x\", 1)", "abc"},
        {u"\"abc\".Length", "3"},
    };
    RunTable(cases);
}

// Separators of one character and longer ones follow different rules. With one character a final
// empty part is dropped: "a;b;" has 2 parts, "," has 1 and an empty text has 0. With ";;" it is
// kept, so "a;;b;;" has 3 and an empty text has 1. SplitToNumbers differs too: "1,x,2" skips the
// x, while "1;;x;;2" turns it into 0. An empty separator splits at commas.
TEST(Methods, SplitAndSplitToNumbers) {
    const ScriptCase cases[] = {
        {u"\"a,b,,c\".Split().ToString()", "a;b;;c"},
        {u"\"a;b;\".Split(\";\").Count", "2"},
        {u"\"a;b;\".Split(\";\").TypeOf()", "array"},
        {u"\"a,b\".Split(\"\").Count", "2"},
        {u"\"\".Split().Count", "0"},
        {u"\",\".Split().Count", "1"},
        {u"\"a;;b;;\".Split(\";;\").Count", "3"},
        {u"\"a;;b;;\".Split(\";;\").ToString()", "a;b;"},
        {u"\"\".Split(\";;\").Count", "1"},
        {u"\"a;;;b\".Split(\";;\")[2]", ";b"},
        {u"\"1,x,2\".SplitToNumbers()", "1;2"},
        {u"\"1,,2.5,\".SplitToNumbers()", "1;2.5"},
        {u"\"1;;x;;2\".SplitToNumbers(\";;\")", "1;0;2"},
        {u"\"1;;2;;\".SplitToNumbers(\";;\")", "1;2;0"},
        {u"\"\".SplitToNumbers().Count", "0"},
        {u"\"3 2 1\".SplitToNumbers(\" \").Sort()", "1;2;3"},
    };
    RunTable(cases);
}

// IsMatch searches inside the text, respects case and answers 0 for a pattern that cannot be
// compiled. ToNumber takes a comma or a point as the decimal mark, but two marks of either kind
// give NR. A date converts to its day number, with noon adding 0.5.
TEST(Methods, TextTestsAndNumbersFromText) {
    const ScriptCase cases[] = {
        {u"\"a1b2\".IsMatch(\"[0-9]\")", "1"},
        {u"\"abc\".IsMatch(\"(\")", "0"},
        {u"\"abc\".IsMatch(\"^B\")", "0"},
        {u"\"2,5\".ToNumber()", "2.5"},
        {u"\"1.5\".ToNumber()", "1.5"},
        {u"\"-1e3\".ToNumber()", "-1000"},
        {u"\"x\".ToNumber() = NR", "1"},
        {u"\"1,000.5\".ToNumber() = NR", "1"},
        {u"\"1,2,3\".ToNumber() = NR", "1"},
        {u"#25/12/2012 12:00#.ToNumber()", "41268.5"},
        {u"\" 7 \".IsNumber()", "1"},
        {u"\"7x\".IsNumber()", "0"},
        {u"\"\".IsNumber()", "0"},
        {u"\"a@b.co\".IsEmail()", "1"},
        {u"\"a b@c.d\".IsEmail()", "0"},
        {u"\"SW1A 1AA\".IsUKPostcode()", "1"},
        {u"\"M0 1AA\".IsUKPostcode()", "0"},
    };
    RunTable(cases);
}

TEST(Methods, DatesReadByPictureOrLocale) {
    // Text after the part the picture covers is ignored. A failed read still has the type date,
    // with NR as its number. In minutes, 25 December 2012 15:07 is 41268 * 1440 + 907 = 59426827.
    // Fields out of range roll over: 31 February 2012 becomes 2 March (40970), and a missing day
    // counts as day 0, so 12/2012 becomes 30 November (41243).
    const ScriptCase cases[] = {
        {u"\"25/12/2012\".ToDate(\"dd/MM/yyyy\").ToNumber()", "41268"},
        {u"\"25/12/2012\".ToDate(\"dd/MM/yyyy\").TypeOf()", "date"},
        {u"\"25/12/2012 extra\".IsDate(\"dd/MM/yyyy\")", "1"},
        {u"\"Dec 2012\".IsDate(\"dd/MM/yyyy\")", "0"},
        {u"\"Dec 2012\".ToDate(\"dd/MM/yyyy\").ToNumber() = NR", "1"},
        {u"\"Dec 2012\".ToDate(\"dd/MM/yyyy\").TypeOf()", "date"},
        {u"\"Dec 25 2012 3:07 PM\".IsDate(\"MMM dd yyyy h:mm AMPM\")", "0"}, // one-letter tokens never parse
        {u"\"Tuesday 25 December 2012 15:07\".ToDate(\"dddd dd MMMM yyyy HH:mm\").ToNumber() * 1440",
         "59426827"},
        {u"\"10:30\".ToDate(\"HH:mm\").ToNumber()", "1.4375"}, // no date: day 0 of January 1900
        // The fields go through the platform's fields-to-date rules.
        {u"\"31/02/2012\".ToDate(\"dd/MM/yyyy\").ToNumber()", "40970"},
        {u"\"31/02/2012\".IsDate(\"dd/MM/yyyy\")", "1"},
        {u"\"12/2012\".ToDate(\"MM/yyyy\").ToNumber()", "41243"},
        {u"\"25/12/0012\".ToDate(\"dd/MM/yyyy\").ToNumber()", "41268"},
        {u"\"25/12/12\".ToDate(\"dd/MM/yy\").ToNumber()", "41268"},
        // A leap second reads but makes no date.
        {u"\"10:30:60\".IsDate(\"HH:mm:ss\")", "1"},
        {u"\"10:30:60\".ToDate(\"HH:mm:ss\").ToNumber() = NR", "1"},
        {u"\"x\".ToDate().ToNumber() = NR", "1"},
        {u"\"x\".IsDate()", "0"},
        {u"\"25 December 2012\".IsDate()", "1"},
    };
    RunTable(cases);
    // Without a picture the text is read in the language's locale.
    const ScriptCase british[] = {
        {u"\"03/04/2012\".ToDate().Month", "4"},
        {u"\"03/04/2012\".IsDate()", "1"},
    };
    // 0x809 is British English, where the day comes first: 3 April.
    RunTable(british, 0x809);
    const ScriptCase american[] = {
        {u"\"03/04/2012\".ToDate().Month", "3"},
    };
    // 0x409 is American English, so the same text is 4 March.
    RunTable(american, 0x409);
}

// The picture is written with a point for decimals and a comma for groups whatever the output
// uses. The second argument replaces the decimal mark and the third the group mark. NR and a date
// that failed to read both format as an empty text.
TEST(Methods, FormatByPicture) {
    const ScriptCase cases[] = {
        {u"1234.5.Format(\"#,##0.00\")", "1,234.50"},
        {u"1234.567.Format(\"#,##0.##\")", "1,234.57"},
        {u"12.34.Format(\"0.0\", \",\", \" \")", "12,3"},
        {u"1234.5.Format(\"#,##0.0\", \",\", \".\")", "1.234,5"},
        {u"3.Format(\"\")", "3"},
        {u"NR.Format(\"0\")", ""},
        {u"#25/12/2012 15:07#.Format(\"dddd d MMMM yyyy, HH:mm\")", "Tuesday 25 December 2012, 15:07"},
        {u"#25/12/2012 15:07#.Format(\"dd/MM/yy h:mm AMPM\")", "25/12/12 3:07 PM"},
        {u"\"x\".ToDate().Format(\"yyyy\")", ""},
    };
    RunTable(cases);
    const ScriptCase french[] = {
        {u"1234.5.Format(\"#,##0.00\")", "1\u00A0234,50"},
        {u"1234.5.Format(\"#,##0.00\", \".\")", "1\u00A0234.50"},
    };
    // 0x40C is French, which groups with a no-break space and uses a decimal comma. Passing only
    // "." replaces the decimal mark and leaves the locale's group mark in place.
    RunTable(french, 0x40C);
}

// The last line of each script reads x again, so the expected text shows what was stored in the
// variable, not what the method returned.
TEST(Methods, MutatingMethodsStoreOnlyResultsOfTheVariablesKind) {
    const ScriptCase cases[] = {
        {u"DIM x = {3;1;2}\r\nx.Sort()\r\nx", "1;2;3"},
        {u"DIM x = {\"b\"}\r\nx.Insert({\"c\"})\r\nx", "b;c"},
        // Merge of two text arrays gives no array: the variable keeps its value.
        {u"DIM x = {\"b\"}\r\nx.Merge({\"c\"})\r\nx", "b"},
        {u"DIM x = {1;2}\r\nx.Merge({3})\r\nx", "1;2;3"},
    };
    RunTable(cases);
}

// Slot 28 decides the text of ToString.
class JsonLanguage : public CCoreLanguage {
public:
    // Adds brackets around the base result, so a method that takes its text from this override is
    // recognisable in the output.
    CString ValueToString(CToken* value) override { return u"<" + CCoreLanguage::ValueToString(value) + u">"; }
};

TEST(Methods, ToStringGoesThroughValueToString) {
    JsonLanguage language;
    const Outcome out = RunScript(language, u"5.ToString()");
    // Covers compile failures as well, because ran stays false when the script does not compile.
    ASSERT_TRUE(out.ran);
    EXPECT_EQ(out.text, "<5>");
}

// A method token over one receiver token, evaluated directly.
struct DirectCall {
    // Declared before method, whose initialiser reads the keyword table: members are constructed
    // in declaration order, so a language exists by then.
    CCoreLanguage language;
    CToken receiver;
    CToken method;
    // Points at the two members above. Copying a DirectCall would leave the copy's code pointing
    // into the original, and the tokens must not be passed to DeleteTokens.
    CodeVector code{&receiver, &method};

    // The indexes must match the positions in code: receiver is 0 and method is 1. The single
    // operand, 0, names the receiver by that index, so the method is called without arguments.
    DirectCall(const char16_t* name) : method(CTazmoLanguage::GetKeywordTable()->at(CString(name))) {
        receiver.m_index = 0;
        method.m_index = 1;
        method.m_operands.Add(0);
    }
    // Passes on EvaluateMethod's answer: true if the method id was handled, even when it produced
    // no value, and false if it was not.
    bool Evaluate() {
        int runError = 0;
        return language.EvaluateMethod(&method, code, &runError);
    }
};

// Neither call has a value to give: ToNumber gets a number and IndexOf gets no text to look for.
// The method token is loaded with 42 beforehand, so the checks show that both its type and its
// number are reset.
TEST(Methods, NoValueGivesNoneNeverAStaleValue) {
    for (const char16_t* name : {u"ToNumber", u"IndexOf"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        CCoreLanguage seed; // builds the keyword table
        DirectCall call(name);
        CTazmoLanguage::SetNumber(&call.receiver, 5);
        CTazmoLanguage::SetNumber(&call.method, 42);
        ASSERT_TRUE(call.Evaluate());
        EXPECT_EQ(call.method.m_type, VT_None);
        EXPECT_EQ(call.method.m_number, 0);
    }
}

TEST(Methods, TypeNamesOfEveryKind) {
    const struct {
        int type;
        // 0 is a single value and 1 a list. The survey kinds have plural names for lists, other
        // lists such as dates are "array", and depth 2 is "unknown".
        short depth;
        const char* name;
    } cases[] = {
        {VT_Question, 0, "question"},     {VT_Response, 0, "response"},     {VT_Kel, 0, "kel"},
        {VT_KelProperty, 0, "kel-property"}, {VT_KelContent, 0, "kel-content"}, {VT_Browser, 0, "unknown"},
        {VT_None, 0, "unknown"},          {VT_Response, 1, "responses"},    {VT_KelProperty, 1, "kel-properties"},
        {VT_KelContent, 1, "kel-contents"}, {VT_Date, 1, "array"},          {VT_Number, 2, "unknown"},
    };
    CCoreLanguage seed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DirectCall call(u"TypeOf");
        // Setting the type and depth by hand reaches kinds that would otherwise need a script
        // producing them.
        call.receiver.m_type = c.type;
        call.receiver.m_arrayDepth = c.depth;
        ASSERT_TRUE(call.Evaluate());
        EXPECT_EQ(call.method.m_text.ToUtf8(), c.name);
    }
}

TEST(Methods, UnknownIdsAreLeftToTheSurveyLayer) {
    CCoreLanguage seed;
    DirectCall call(u"ToInt");
    // The rest of the token stays a valid ToInt call, so the refusal can come only from the id.
    call.method.m_value = 999;
    EXPECT_FALSE(call.Evaluate());
}

TEST(TextChecks, ParseNumberText) {
    const struct {
        const char16_t* text;
        bool ok;
        double value;
    } cases[] = {
        {u"1,5", true, 1.5},      {u"1.5", true, 1.5},  {u"1,000.5", false, 0}, {u"1,2,3", false, 0},
        {u" 7 ", true, 7},        {u"\t-2,25", true, -2.25}, {u",5", true, 0.5}, {u"5,", true, 5},
        {u"", false, 0},          {u"1 000", false, 0}, {u"7\n", false, 0},     {u"1e2", true, 100},
        {u"0x10", false, 0},      {u"inf", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        double value = -1;
        EXPECT_EQ(ParseNumberText(CString(c.text), &value), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST(TextChecks, IsEmail) {
    const struct {
        const char16_t* text;
        bool ok;
    } cases[] = {
        {u"name@example.com", true},  {u"@example.com", true},     {u"first.last@a.b.c", true},
        {u"j\u00F6rg@m\u00FCller.de", true}, {u"a@b.", true},      {u"name@example", false},
        {u"a@b@c.d", false},          {u"a.b.c@", false},          {u"a b@c.d", false},
        {u"a..b@c.d", false},         {u"a@@c.d", false},          {u"a@c..d", false},
        {u"", false},                 {u"a.b", false},             {u"a\t@b.c", false},
        {u"a\u00A3@b.c", false},      {u"a\u00A8@b.c", false},     {u"a\u00B2@b.c", false},
        {u"a\u00A4@b.c", false},      {u"a\u00A7@b.c", false},     {u"a`@b.c", false},
        {u"a'@b.c", false},           {u"<a@b.c>", false},         {u"a\\@b.c", false},
        {u"a/@b.c", false},           {u"a|@b.c", false},          {u"(a)@b.c", false},
        {u"[a]@b.c", false},          {u"{a}@b.c", false},         {u"a%@b.c", false},
        {u"a$@b.c", false},           {u"a^@b.c", false},          {u"a\"@b.c", false},
        {u"a~@b.c", false},           {u"a#@b.c", false},          {u"a,@b.c", false},
        {u"a;@b.c", false},           {u"a:@b.c", false},          {u"a!@b.c", false},
        {u"a?@b.c", false},           {u"a*@b.c", false},          {u"a&@b.c", false},
        {u"a-b_c+d=e@b.c", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(IsEmail(CString(c.text)), c.ok);
    }
}

TEST(TextChecks, IsUKPostcode) {
    const struct {
        const char16_t* text;
        bool ok;
    } cases[] = {
        {u"SW1A 1AA", true}, {u"M1 1AE", true},     {u"B33 8TH", true},    {u"CR2 6XH", true},
        {u"DN55 1PT", true}, {u"sw1a1aa", true},    {u" W1A  0AX ", true}, {u"EC1A1BB", true},
        {u"M0 1AA", false},  {u"SW1 1A", false},    {u"ABCDE 1AA", false}, {u"1M 1AA", false},
        {u"S01A 1AA", false}, {u"SW0A 1AA", false}, {u"M1 AAA", false},    {u"M1 11A", false},
        {u"M11A", false},    {u"", false},          {u"M\t1 1AA", false},  {u"\u00C91 1AA", false},
        {u"WW1 1AA", true},  {u"W11 1AA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(IsUKPostcode(CString(c.text)), c.ok);
    }
}

} // namespace
