// Tests of the built-in functions: scripts through the pipeline, wrong run-time
// types on hand-built code, and the random orders against the legacy generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "language/CCoreLanguage.h"
#include "tests/language/CodeBuilder.h"
#include "tests/language/TestSupport.h"

namespace {

// One script to run with the text, value type and array depth its result must have. For an array
// result the type is that of the elements and the depth is 1, so Range(1, 3) is expected as
// "1;2;3", VT_Number, 1.
struct ScriptCase {
    const char16_t* script;
    const char* text;
    int type;
    int depth;
};

// The checks are EXPECT rather than ASSERT, so a failing row is reported and the remaining rows
// still run. The rows share the same three check lines, so the trace with the script text is what
// tells them apart in a failure message.
void RunTable(const ScriptCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ScriptCase& c = cases[i];
        SCOPED_TRACE(CString(c.script).ToUtf8());
        const Outcome r = RunScript(c.script);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.depth, c.depth);
    }
}

// Short names for the type column, converted to int as ScriptCase stores them.
constexpr int N = VT_Number, S = VT_String, D = VT_Date;

// Functions differ in how they take the two missing values. The sum and the average leave NR out,
// also from the divisor: 1, NR, 2 average to 3 / 2 = 1.5. NotAsked is added like a number: 1 -
// 888888.88 + 2 = -888885.88. Min and Max skip both, so Max(NR, -888888.88) has nothing left and
// gives NR. Int and Not read NR as a plain number, giving -999999 and 0.
TEST(FunctionsTest, NumbersAndMissingValues) {
    const ScriptCase cases[] = {
        {u"Size({4;5;6})", "3", N, 0},
        {u"Size({\"a\";\"b\"})", "2", N, 0},
        {u"Taille(7)", "0", N, 0},
        {u"Size(Range(1, 0))", "0", N, 0},
        {u"Not(0)", "1", N, 0},
        {u"Non(NR)", "0", N, 0},
        {u"Not(0.0001)", "0", N, 0},
        {u"Int(-2.7)", "-2", N, 0},
        {u"Entier(2.9)", "2", N, 0},
        {u"Int(NR)", "-999999", N, 0},
        {u"CvNrNi(NR)", "0", N, 0},
        {u"CvDkNa(-888888.88)", "0", N, 0},
        {u"CvNrNi(NR, 7)", "7", N, 0},
        {u"CvNrNi(-888888.88, 7)", "7", N, 0},
        {u"CvNrNi(3, 7)", "3", N, 0},
        {u"CvNrNi(3)", "3", N, 0},
        {u"Abs(-3.5)", "3.5", N, 0},
        {u"Abs(NR)", "-999999.99", N, 0},
        {u"Abs(-888888.88)", "888888.88", N, 0},
        {u"Pow(2, 10)", "1024", N, 0},
        {u"Pow(4, 0.5)", "2", N, 0},
        {u"Pow(NR, 1)", "-999999.99", N, 0}, // no test for NR: NR to the power 1
        {u"Somme(ForSet(\"i\", 3, On(i, 1, NR, 2)))", "3", N, 0},
        {u"Sum(ForSet(\"i\", 3, On(i, 1, -888888.88, 2)))", "-888885.88", N, 0}, // NotAsked counts
        {u"Moy(ForSet(\"i\", 3, On(i, 1, NR, 2)))", "1.5", N, 0},
        {u"Avg(Range(1, 0))", "0", N, 0},
        {u"Somme(Range(1, 0))", "0", N, 0},
        {u"Moy(NR)", "0", N, 0},
        {u"Min(3, 5, 1)", "1", N, 0},
        {u"Max({2;9}, 4)", "9", N, 0},
        {u"Max(4, {2;9})", "9", N, 0},
        {u"Min(NR)", "-999999.99", N, 0},
        {u"Max(NR, -888888.88)", "-999999.99", N, 0},
        {u"Min(Range(1, 0), 2)", "2", N, 0},
    };
    // The count has to be taken here, where the array type is still known; RunTable receives just
    // a pointer. A row added to the table is picked up without further change.
    RunTable(cases, std::size(cases));
}

TEST(FunctionsTest, Texts) {
    const ScriptCase cases[] = {
        {u"Len(\"abc\")", "3", N, 0},
        {u"Len(\"\")", "0", N, 0},
        {u"GetParameter(\"5;6\", 2, \";\")", "6", N, 0},
        {u"GetParameter(\"5,6\", 3)", "0", N, 0},
        {u"GetParameter(\"a,5\", 1)", "5", N, 0},
        {u"GetParameter(\"10,x,30\", 2)", "30", N, 0},
        {u"GetParameter(\"1,,, 2\", 2)", "2", N, 0},
        {u"GetParameter(\"5,6\", 0)", "0", N, 0},
        {u"GetParameter(\"5,6\", 1.9)", "5", N, 0},
        {u"GetParameter(\"5,6\", 2, \"\")", "6", N, 0},
        {u"GetParameter(\"5;6\", 2, \";,\")", "6", N, 0},
        {u"Val(\"3,25\")", "3.25", N, 0},
        {u"Val(\"abc\")", "0", N, 0},
        {u"Val(\" 2 \")", "2", N, 0},
        {u"Val(\"1,234.5\")", "0", N, 0},
        {u"Val(\"12abc\")", "0", N, 0},
        {u"Mid(\"abcdef\", 2, 3)", "bcd", S, 0},
        {u"Mid(\"abc\", 2, 10)", "bc", S, 0},
        {u"Mid(\"abc\", 0, 2)", "ab", S, 0},
        {u"Mid(\"abc\", -4, 2)", "ab", S, 0},
        {u"Mid(\"abc\", 4, 1)", "", S, 0},
        {u"Mid(\"abc\", 1, 0)", "", S, 0},
        {u"Mid(\"abc\", 1, -2)", "", S, 0},
        {u"InStr(\"x\", \"abc\")", "0", N, 0},
        {u"InStr(\"B\", \"abc\")", "2", N, 0},
        {u"InStr(\"b\", \"ABC\")", "2", N, 0},
        {u"InStr(\"\", \"abc\")", "1", N, 0},
        {u"InStr(\"abcd\", \"abc\")", "0", N, 0},
        {u"UCase(\"aBz\u00e9\")", "ABZ\xC3\xA9", S, 0}, // ASCII letters only
        {u"LCase(\"AbZ\u00c9\")", "abz\xC3\x89", S, 0},
        // The function matches case exactly (the method does not) and never rescans.
        {u"Replace(\"Abc abc\", \"abc\", \"x\")", "Abc x", S, 0},
        {u"Replace(\"aa\", \"a\", \"aa\")", "aaaa", S, 0},
        {u"Replace(\"abc\", \"\", \"x\")", "abc", S, 0},
        {u"Replace(\"a-b-c\", \"-\", \"\")", "abc", S, 0},
        {u"Format(3.14159, 2)", "3.14", S, 0},
        {u"Format(2.5, 0)", "3", S, 0},
        {u"Format(1, -1)", "1.000000", S, 0}, // a negative precision counts as none given
        {u"Format(1.5, {1;2})", "2", S, 0},   // an array precision counts as 0
        {u"Format(NR, 1)", "-1000000.0", S, 0},
        {u"Format(1.25, 1.9)", "1.3", S, 0},
    };
    RunTable(cases, std::size(cases));
}

// The scripts ask for exactly the limit, a little more, and the largest 32-bit int. Each must give
// the same 514 characters: "1." and 512 zeros.
TEST(FunctionsTest, FormatPrecisionStopsAt512) {
    for (const char16_t* script : {u"Format(1, 512)", u"Format(1, 600)", u"Format(1, 2147483647)"}) {
        SCOPED_TRACE(CString(script).ToUtf8());
        EXPECT_EQ(RunScript(script).text, "1." + std::string(512, '0'));
    }
}

// Date literals are written day first, whereas CDate reads its text by locale, so "2/1/2020" is 1
// February and its Day is 1. Weekdays count from Sunday as 1. A text that CDate can't read gives
// the number NR and not a date, hence type N in those rows.
TEST(FunctionsTest, DatesAndDateParts) {
    const ScriptCase cases[] = {
        {u"WeekDay(#01/02/2020#)", "7", N, 0}, // a Saturday
        {u"WeekDay(#02/02/2020#)", "1", N, 0},
        {u"WeekDayAsString(#01/02/2020#)", "Saturday", S, 0},
        {u"MonthAsString(#01/02/2020#)", "February", S, 0},
        {u"MonthAsString(#25/12/2012#)", "December", S, 0},
        {u"Mois(#25/12/2012 13:45:56#)", "12", N, 0},
        {u"Month(#25/12/2012 13:45:56#)", "12", N, 0},
        {u"Annee(#25/12/2012 13:45:56#)", "2012", N, 0},
        {u"Year(#25/12/2012 13:45:56#)", "2012", N, 0},
        {u"Jour(#25/12/2012 13:45:56#)", "25", N, 0},
        {u"Day(#25/12/2012 13:45:56#)", "25", N, 0},
        {u"Heure(#25/12/2012 13:45:56#)", "13", N, 0},
        {u"Hour(#25/12/2012 13:45:56#)", "13", N, 0},
        {u"Minute(#25/12/2012 13:45:56#)", "45", N, 0}, // id 405 as a function
        {u"Seconde(#25/12/2012 13:45:56#)", "56", N, 0},
        {u"Second(#25/12/2012 13:45:56#)", "56", N, 0},
        {u"#25/12/2012 13:45:56#.Minute", "45", N, 0},
        // The user's default locale (0x409) reads month first; the time is dropped.
        {u"CDate(\"12/25/2012 10:30\")", "12/25/2012", D, 0},
        {u"Day(CDate(\"2/1/2020\"))", "1", N, 0},
        {u"CDate(\"zz\")", "-999999.99", N, 0},
        {u"CDate(\"\")", "-999999.99", N, 0},
        {u"IsDate(\"12/25/2012\")", "1", N, 0},
        {u"IsDate(\"10:30\")", "1", N, 0},
        {u"IsDate(\"12/25/2012 10:30\")", "1", N, 0},
        {u"IsDate(\"zz\")", "0", N, 0},
    };
    RunTable(cases, std::size(cases));
}

// On takes its last choice when the index is out of range, for 0 as for 5. FindIndexIn adds 0.5 to
// the key and to the elements and truncates: 2.6 becomes 3, so the search for 3 stops at position
// 2. The ranks of IndexOfMin and IndexOfMax fit one ascending order with ties by position: {5;3;5}
// orders as positions 2, 1, 3, which Min reads from the front and Max from the back.
TEST(FunctionsTest, ArraysAndPositions) {
    const ScriptCase cases[] = {
        {u"Range(1, 3)", "1;2;3", N, 1},
        {u"Range(2.7, 4.2)", "2;3;4", N, 1},
        {u"Range(-1.5, 1)", "-1;0;1", N, 1},
        {u"Range(1, 1)", "1", N, 1},
        {u"Range(3, 1)", "", N, 1},
        {u"On(2, \"a\", \"b\", \"c\")", "b", S, 0},
        {u"On(5, \"a\", \"b\")", "b", S, 0},
        {u"On(0, \"a\", \"b\")", "b", S, 0},
        {u"On(1.9, \"a\", \"b\")", "a", S, 0},
        {u"On(1, {1;2}, {3})", "1;2", N, 1},
        {u"FindIndexIn(ForSet(\"i\", 3, On(i, 1, 2.6, 3)), 3)", "2", N, 0},
        {u"FindIndexIn({1;2;3}, 2.5)", "3", N, 0},
        {u"FindIndexIn({1;2;3}, 2.4)", "2", N, 0},
        // Truncation toward zero: -1 + 0.5 gives key 0, as -0.7 + 0.5 does.
        {u"FindIndexIn(Range(-3, 1), -0.7)", "3", N, 0},
        {u"FindIndexIn(Range(-3, 1), -1.6)", "2", N, 0},
        {u"FindIndexIn({1;2;3}, 7)", "0", N, 0},
        {u"IndexOfMax({5;3;5})", "3", N, 0},
        {u"IndexOfMin({5;3;5})", "2", N, 0},
        {u"IndexOfMax({5;3;5}, 2)", "1", N, 0},
        {u"IndexOfMin({5;3;5}, 3)", "3", N, 0},
        {u"IndexOfMin({5;3;5}, 4)", "0", N, 0},
        {u"IndexOfMax({5;3;5}, 4)", "0", N, 0},
        {u"IndexOfMin({5;3;5}, 0)", "0", N, 0},
        {u"IndexOfMin(ForSet(\"i\", 3, On(i, NR, 4, 2)))", "3", N, 0}, // NR is skipped, positions stay
        {u"IndexOfMax(ForSet(\"i\", 2, NR))", "0", N, 0},
    };
    RunTable(cases, std::size(cases));
}

// These rows fix how lenient the patterns are. An address may have nothing before the @, but needs
// a dot in its domain and may not contain a space. Postcodes are accepted in lower case.
TEST(FunctionsTest, TextTests) {
    const ScriptCase cases[] = {
        {u"IsEmail(\"a.b@example.com\")", "1", N, 0},
        {u"IsEmail(\"@example.com\")", "1", N, 0},
        {u"IsEmail(\"a@example\")", "0", N, 0},
        {u"IsEmail(\"a b@example.com\")", "0", N, 0},
        {u"IsUKPostcode(\"SW1A 1AA\")", "1", N, 0},
        {u"IsUKPostcode(\"dn55 1pt\")", "1", N, 0},
        {u"IsUKPostcode(\"M0 1AA\")", "0", N, 0},
    };
    RunTable(cases, std::size(cases));
}

// Bad input must give a plain number NR at depth 0. Several expected values come from closed
// forms: Khi2(x, 2) is 1 - exp(-x / 2), and Student(1, 1) is 1/2 + atan(1) / pi = 0.75.
TEST(FunctionsTest, DistributionsAndTheirGuards) {
    const struct {
        const char16_t* script;
        double value; // NR exactly; else within the tolerance
        double tolerance;
    } cases[] = {
        {u"Khi2(3, 0)", NR, 0},
        {u"Khi2(3, -1)", NR, 0},
        {u"Khi2(3, NR)", NR, 0},
        {u"Khi2(3, -888888.88)", NR, 0},
        {u"Khi2(NR, 2)", NR, 0},
        {u"Khi2(3.84, 1)", 0.95, 1e-3},
        {u"Khi2(5.99, 2)", 0.95, 1e-3},
        {u"Khi2(3, 2)", 1 - std::exp(-1.5), 1e-12},
        {u"Khi2(0, 4)", 0, 1e-12},
        {u"Khi2(3, 0.5)", 1, 0}, // passes the guard, then counts as 0 degrees
        {u"Student(1, -1)", NR, 0},
        {u"Student(NR, 3)", NR, 0},
        {u"Student(1, 2)", 0.7887, 1e-4},
        {u"Student(2.228, 10)", 0.975, 1e-3},
        {u"Student(1, 1)", 0.75, 1e-9},
        {u"Student(-1, 1)", 0.25, 1e-9},
        {u"Student(1, 0.5)", 0, 0},
        {u"Normal(NR)", NR, 0},
        {u"Normal(0)", 0.5, 1e-9},
        {u"Normal(1.96)", 0.975, 1e-4},
        {u"Normal(-4.9)", 0, 0},
        {u"Normal(5)", 1, 0},
        {u"NormalInv(1)", NR, 0},
        {u"NormalInv(-0.1)", NR, 0},
        {u"NormalInv(NR)", NR, 0},
        {u"NormalInv(0.975)", 1.95996, 2e-5},
        {u"NormalInv(0.5)", 0, 2e-5},
        {u"NormalInv(0.025)", -1.95996, 2e-5}, // below 0.5 by symmetry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        const Outcome r = RunScript(c.script);
        EXPECT_EQ(r.type, VT_Number);
        EXPECT_EQ(r.depth, 0);
        // NR in the value column selects the exact comparison; the tolerance of such a row is not
        // used.
        if (c.value == NR) EXPECT_EQ(r.number, NR);
        else EXPECT_NEAR(r.number, c.value, c.tolerance);
    }
    // NormalInv(0) is computed: a finite quantile far in the lower tail.
    const Outcome zero = RunScript(u"NormalInv(0)");
    EXPECT_TRUE(std::isfinite(zero.number));
    EXPECT_LT(zero.number, -4.8);
}

// Degrees are compared with the result at 2147483647, the largest 32-bit int. Converting a larger
// double straight to int is undefined in C++, so the limit has to be applied while the value is
// still a double.
TEST(FunctionsTest, HugeDegreesCountAsTheLargestInt) {
    // The calls are left open after the first argument; the loops append the degrees and the
    // closing parenthesis.
    const char16_t* const calls[] = {u"Student(1, ", u"Student(-2.5, ", u"Student(0, ", u"Khi2(1, ", u"Khi2(3, "};
    // 2147483647.5 lies between the largest int and the next whole number. 4294967297 is 2^32 + 1,
    // which would turn into 1 degree if just its low 32 bits were kept. Pow(10, 400) exceeds the
    // range of a double.
    const char16_t* const huge[] = {u"2147483648", u"2147483647.5", u"4294967297", u"Pow(10, 300)", u"Pow(10, 400)"};
    for (const char16_t* call : calls) {
        const Outcome atMax = RunScript(CString(call) + u"2147483647)");
        ASSERT_EQ(atMax.type, VT_Number);
        // The baseline is checked first because a NaN compares unequal even to itself, which would
        // make the comparisons below meaningless.
        ASSERT_TRUE(std::isfinite(atMax.number));
        for (const char16_t* degrees : huge) {
            const CString script = CString(call) + degrees + u")";
            SCOPED_TRACE(script.ToUtf8());
            const Outcome r = RunScript(script);
            EXPECT_EQ(r.type, VT_Number);
            // Exact equality is intended: clamped degrees must lead to the same computation as
            // 2147483647 itself.
            EXPECT_EQ(r.number, atMax.number);
        }
    }
    // As at two billion degrees: about 0, not 1 (within the normal tail's error).
    EXPECT_NEAR(RunScript(u"Khi2(1, 2147483648)").number, RunScript(u"Khi2(1, 2000000000)").number, 1e-7);
    // With so many degrees Student's distribution is practically the normal one, and the expected
    // number is the normal distribution function at 1.5.
    EXPECT_NEAR(RunScript(u"Student(1.5, 2147483648)").number, 0.93319279873114191, 1e-9);
}

// The limit is ten million elements: 1 to 10000000 is just allowed, while 0 to 10000000 has one
// more and gives an empty array, not a shortened one. The last row ends at the largest int, where
// a 32-bit loop counter would overflow on stepping past the end.
TEST(FunctionsTest, RangeRefusesHugeSpans) {
    const struct {
        const char16_t* script;
        int count;
    } cases[] = {
        {u"Size(Range(1, 10000000))", 10000000},
        {u"Size(Range(0, 10000000))", 0},
        {u"Size(Range(NR, 20000000))", 0},
        // The span of the whole 32-bit range needs a 64-bit counter.
        {u"Size(Range(-2147483648, 2147483647))", 0},
        {u"Size(Range(2147483647, 2147483647))", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        EXPECT_EQ(RunScript(c.script).text, std::to_string(c.count));
    }
    const Outcome r = RunScript(u"Range(1, 3)");
    // The range must be held in the compact form, and its text and count must still read as for
    // any array.
    EXPECT_TRUE(r.compact);
    EXPECT_EQ(r.count, 3);
}

// ---- Wrong run-time types, on code built by hand ------------------------------

class FunctionTokens : public ::testing::Test {
protected:
    // A function token over the given argument indices, run; null when the run failed.
    CToken* Call(CodeBuilder& b, int id, std::initializer_list<int> args) {
        // The arguments are already in the builder at this point, since the function token refers
        // to them by the indices the builder returned. They must come from the same builder.
        b.Add(TK_Function, id, args);
        CToken* result = nullptr;
        int runError = 0;
        // A run that succeeds but leaves no result token also yields null, so the null checks in
        // the tests cover both cases.
        return language.Execute(&b.code, &result, &runError, nullptr) ? result : nullptr;
    }
    CCoreLanguage language;
};

// Lets a table row name its argument before a builder exists; MakeArgument turns the name into a
// token once the row has its own builder.
enum ArgumentForm { kText, kNumber, kNumberArray, kDate, kBadDate };

// Type and number are set directly, without parsing a date text, so a number outside the valid
// dates can reach the functions too.
int DateArgument(CodeBuilder& b, double date) {
    CToken* t = new CToken();
    t->m_type = VT_Date;
    t->m_number = date;
    return b.Fixed(t);
}

int MakeArgument(CodeBuilder& b, ArgumentForm form) {
    switch (form) {
    case kText: return b.String(u"12/25/2012");
    case kNumber: return b.Number(0);
    case kNumberArray: return b.NumberSet({0, 1});
    // The whole part counts days and the fraction is the time of day, so .5 is 12:00. RefusedDates
    // relies on this for its hour of 12 and minute of 0.
    case kDate: return DateArgument(b, 41268.5); // 25 December 2012, noon
    case kBadDate: break;
    }
    // Ten million days are over 27,000 years, so no four-digit year can hold the date.
    return DateArgument(b, 1e7); // beyond 9999
}

// A wrong argument type does not fail the run: the call succeeds and returns a token of type
// VT_None at depth 0. Compare UnknownIdFails, where no result comes back.
TEST_F(FunctionTokens, WrongTypesGiveNone) {
    const struct {
        int id;
        ArgumentForm arg;
    } cases[] = {
        {2, kText}, {2, kNumberArray}, {5, kText}, {7, kNumber}, {7, kText}, {15, kNumber}, {16, kText},
        {19, kText}, {21, kNumber}, {201, kText}, {201, kNumberArray}, {204, kNumber}, {205, kNumber},
        {206, kNumber}, {401, kNumber}, {402, kText}, {403, kNumberArray}, {404, kNumber}, {405, kNumber},
        {406, kNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CodeBuilder b;
        const CToken* r = Call(b, c.id, {MakeArgument(b, c.arg)});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_type, VT_None);
        EXPECT_EQ(r->m_arrayDepth, 0);
    }
}

// For a date that can't be converted, the parts answer -1 and the names an empty string, both with
// their usual type. The last three rows use a valid date; its minute of 0 shows why the refusal is
// -1, as 0 is a real answer.
TEST_F(FunctionTokens, RefusedDates) {
    const struct {
        int id;
        ArgumentForm arg;
        double number; // for the date parts
        const char* text; // for the names
    } cases[] = {
        {7, kBadDate, -1, nullptr},        {401, kBadDate, -1, nullptr}, {405, kBadDate, -1, nullptr},
        {406, kBadDate, -1, nullptr},      {15, kBadDate, 0, ""},         {16, kBadDate, 0, ""},
        {405, kDate, 0, nullptr},          {404, kDate, 12, nullptr},     {15, kDate, 0, "Tuesday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CodeBuilder b;
        const CToken* r = Call(b, c.id, {MakeArgument(b, c.arg)});
        ASSERT_NE(r, nullptr);
        // A null text marks a row about a date part; the other rows expect a string, even when it
        // is empty.
        if (c.text) {
            EXPECT_EQ(r->m_type, VT_String);
            EXPECT_EQ(r->m_text.ToUtf8(), c.text);
        } else {
            EXPECT_EQ(r->m_type, VT_Number);
            EXPECT_EQ(r->m_number, c.number);
        }
    }
}

// Unlike the functions in WrongTypesGiveNone, these answer a wrong type with a number: NR from Pow
// and CDate, 0 from FindIndexIn. In the last row the text fallback is not needed, so its type does
// no harm.
TEST_F(FunctionTokens, FixedResultsForOtherTypes) {
    const struct {
        int id;
        ArgumentForm a1, a2;
        double number;
    } cases[] = {
        {202, kText, kNumber, NR},        // Pow
        {202, kNumber, kNumberArray, NR},
        {57, kNumberArray, kText, 0},     // FindIndexIn
        {37, kNumber, kNumber, NR},       // CDate of a number reads no text
        {19, kNumber, kText, 0},          // CvNrNi(0, text): 0 is not missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CodeBuilder b;
        const int a1 = MakeArgument(b, c.a1);
        const CToken* r = Call(b, c.id, {a1, MakeArgument(b, c.a2)});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_type, VT_Number);
        EXPECT_EQ(r->m_arrayDepth, 0);
        EXPECT_EQ(r->m_number, c.number);
    }
}

// The counterpart of CvNrNi(0, text) above: here the value is missing, the fallback is needed, and
// its text type decides the result.
TEST_F(FunctionTokens, MissingValueWithATextFallbackGivesNone) {
    CodeBuilder b;
    const int missing = b.Number(NR);
    const CToken* r = Call(b, 19, {missing, b.String(u"x")});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_type, VT_None);
}

// The result is still a number array of depth 1, not VT_None, so code that expects an array from
// Range finds one with no elements.
TEST_F(FunctionTokens, RangeOfOtherTypesIsEmpty) {
    CodeBuilder b;
    const int text = b.String(u"1");
    const CToken* r = Call(b, 35, {text, b.Number(3)});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_type, VT_Number);
    EXPECT_EQ(r->m_arrayDepth, 1);
    EXPECT_TRUE(r->m_inVector);
    EXPECT_EQ(r->GetCount(), 0);
}

// The text "2" is not converted to a count, although it reads as a number.
TEST_F(FunctionTokens, SelectRandomNeedsANumberCount) {
    CodeBuilder b;
    const int array = b.NumberSet({1, 2, 3});
    const CToken* r = Call(b, 215, {array, b.String(u"2")});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_type, VT_None);
}

TEST_F(FunctionTokens, UnknownIdFails) {
    CodeBuilder b;
    EXPECT_EQ(Call(b, 999, {b.Number(1)}), nullptr);
}

// ---- Random orders -------------------------------------------------------------

// |a + b| on 32 bits, where INT_MIN keeps its sign.
int32_t SeedOf(int64_t clock) {
    // Just the low 32 bits of the clock count: 0x100000003 gives 3 and so the seed 6.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(clock));
    // The doubling is done unsigned, where overflow wraps; in signed arithmetic it would be
    // undefined. Clock -7 gives -14 and then the seed 14.
    const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(low) * 2u);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow. Clock
    // 0x40000000 leads here.
    return sum == INT32_MIN ? sum : (sum < 0 ? -sum : sum);
}

// k draws from a shrinking pool of 1..n, as the documented steps take them.
std::vector<int> Draw(Lcg& g, int n, int k) {
    std::vector<int> pool(static_cast<size_t>(n));
    std::iota(pool.begin(), pool.end(), 1);
    std::vector<int> drawn;
    for (int i = 0; i < k; ++i) {
        // Scales a draw below 32768 to an index in the current pool: 16384 with ten numbers left
        // gives 16384 / 32768 * 10 = 5. The division must be in floating point.
        const auto j = static_cast<size_t>(g.Next() / 32768.0 * static_cast<double>(pool.size()));
        drawn.push_back(pool[j]);
        // Erasing keeps the remaining numbers in order. Moving the last one into the gap would be
        // quicker but would give other results for the same draws.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(j));
    }
    return drawn;
}

// An ASCII script with a number in it.
std::u16string Script(const char* before, int n, const char* after) {
    const std::string text = before + std::to_string(n) + after;
    // Each char becomes one UTF-16 unit, which is right for ASCII only.
    return std::u16string(text.begin(), text.end());
}

// Uses the separator of the script results, so the string can be compared directly with
// Outcome::text. An empty list gives an empty string.
std::string Join(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : ";") + std::to_string(x);
    return s;
}

// Shuffle reseeds with |seed + offset| (both the clock here): srand(seed + 23),
// one draw, ((seed + 1) % 11) + 2 more, then the pool.
std::string ExpectedShuffle(int64_t clock, int n) {
    const int32_t seed = SeedOf(clock);
    // Unsigned addition, so the offset is also well defined for the seed INT32_MIN.
    Lcg g{static_cast<uint32_t>(seed) + 23u};
    g.Next();
    // Clock 5 gives seed 10 and (11 % 11) + 2 = 2 more draws. The remainder keeps the sign of the
    // seed: for INT32_MIN it is -1, which leaves one draw.
    const int64_t warmUp = (static_cast<int64_t>(seed) + 1) % 11 + 2;
    for (int64_t i = 0; i < warmUp; ++i) g.Next();
    return Join(Draw(g, n, n));
}

// SelectRandom draws from the generator as the constructor left it, one call
// after the other without reseeding.
std::vector<std::string> ExpectedSelections(int64_t clock, int n, std::initializer_list<int> counts) {
    const int32_t seed = SeedOf(clock);
    Lcg g{static_cast<uint32_t>(seed)};
    g.Next();
    // Differs from the shuffle in divisor and offset: seed 10 gives (11 % 10) + 1 = 2. For
    // INT32_MIN the remainder is -7 and the count -6, so the loop below does not run at all.
    const int64_t warmUp = (static_cast<int64_t>(seed) + 1) % 10 + 1;
    for (int64_t i = 0; i < warmUp; ++i) g.Next();
    std::vector<std::string> selections;
    for (int k : counts) {
        // Asking for more than there is selects everything; the minimum also keeps Draw within its
        // pool.
        std::vector<int> drawn = Draw(g, n, std::min(k, n));
        std::sort(drawn.begin(), drawn.end()); // kept in their former order
        selections.push_back(Join(drawn));
    }
    return selections;
}

std::string ExpectedSelection(int64_t clock, int n, int k) { return ExpectedSelections(clock, n, {k})[0]; }

// Clocks chosen for the steps of SeedOf: small values, one whose double passes the signed 32-bit
// range (1735689600 gives the seed 823588096), a negative one, one above 32 bits, and the one that
// yields INT32_MIN.
constexpr int64_t kClocks[] = {5, 1000, 1735689600, -7, 0x100000003LL, 0x40000000};

TEST(FunctionsRandomTest, ShuffleOrderIsExact) {
    for (int64_t clock : kClocks) {
        for (int n : {2, 7, 40}) {
            SCOPED_TRACE(testing::Message() << "clock " << clock << " n " << n);
            const std::u16string script = Script("Shuffle(Range(1, ", n, "))");
            const Outcome first = RunScript(script.c_str(), clock);
            EXPECT_EQ(first.text, ExpectedShuffle(clock, n));
            EXPECT_EQ(first.depth, 1);
            EXPECT_EQ(first.count, n);
            EXPECT_EQ(RunScript(script.c_str(), clock).text, first.text); // same seeds, same order
        }
    }
}

// RunTable passes no clock, so the rows hold only results that are the same for any order: single
// elements, empty arrays and sizes.
TEST(FunctionsRandomTest, ShuffleKeepsTypesAndSingleElements) {
    const ScriptCase cases[] = {
        {u"Shuffle({7})", "7", N, 1},
        {u"Size(Shuffle({\"a\";\"b\";\"c\"}))", "3", N, 0},
        {u"Shuffle(Range(1, 0))", "", N, 1},
        {u"Size(Shuffle({#25/12/2012#;#26/12/2012#}))", "2", N, 0},
    };
    RunTable(cases, std::size(cases));
    // Strings move as a whole: the order is the one numbers get.
    EXPECT_EQ(RunScript(u"Shuffle({\"1\";\"2\";\"3\";\"4\"})", 77).text, ExpectedShuffle(77, 4));
}

// The source is 1 to 10, so the drawn positions of ExpectedSelection are also the values in the
// result.
TEST(FunctionsRandomTest, SelectRandomDrawsExactly) {
    for (int64_t clock : kClocks) {
        for (int k : {1, 3, 9}) {
            SCOPED_TRACE(testing::Message() << "clock " << clock << " k " << k);
            const std::u16string script = Script("SelectRandom(Range(1, 10), ", k, ")");
            const Outcome r = RunScript(script.c_str(), clock);
            EXPECT_EQ(r.text, ExpectedSelection(clock, 10, k));
            EXPECT_EQ(r.count, k);
            EXPECT_TRUE(r.compact); // kept numbers read as element tokens would: no tokens made
        }
    }
}

// The first statement uses up four draws, and the outcome is that of the second. It must match the
// second expected selection, which continues the same generator.
TEST(FunctionsRandomTest, SelectRandomDoesNotReseed) {
    const Outcome r = RunScript(u"DIM first = SelectRandom(Range(1, 10), 4)\nSelectRandom(Range(1, 10), 4)", 99);
    const std::vector<std::string> expected = ExpectedSelections(99, 10, {4, 4});
    EXPECT_EQ(r.text, expected[1]);
    // Guards the test itself: were both selections equal for this clock, the check above could not
    // tell a reseeded generator from a continued one.
    EXPECT_NE(expected[1], expected[0]);
}

// None of these rows depends on the draws. A count of at least the array size returns all elements
// in their old order, zero or less returns an empty array, and the element type is kept. The last
// row draws from the largest array Range will build.
TEST(FunctionsRandomTest, SelectRandomBounds) {
    const ScriptCase cases[] = {
        {u"SelectRandom({4;5;6}, 5)", "4;5;6", N, 1},
        {u"SelectRandom({4;5;6}, 3)", "4;5;6", N, 1},
        {u"SelectRandom({4;5;6}, 0)", "", N, 1},
        {u"SelectRandom({4;5;6}, -2)", "", N, 1},
        {u"SelectRandom(Range(1, 0), 2)", "", N, 1},
        {u"SelectRandom({\"a\";\"b\"}, 9)", "a;b", S, 1},
        {u"SelectRandom({#25/12/2012#;#26/12/2012#}, 2)", "12/25/2012;12/26/2012", D, 1},
        {u"Size(SelectRandom(Range(1, 10000000), 3))", "3", N, 0},
    };
    RunTable(cases, std::size(cases));
}

TEST(FunctionsRandomTest, SelectRandomOfStringsKeepsTheDrawnOnes) {
    const Outcome r = RunScript(u"SelectRandom({\"1\";\"2\";\"3\";\"4\";\"5\";\"6\"}, 2)", 31);
    EXPECT_EQ(r.text, ExpectedSelection(31, 6, 2));
    EXPECT_EQ(r.type, VT_String);
}

} // namespace
