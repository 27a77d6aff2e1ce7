// Tests of the text and number utilities.
#include "language/TextUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tests/support/U8.h"

namespace {

// Checks the conversions between text and numbers, the splitting and joining of lists, HTML
// encoding, replacement without regard to case, and hexadecimal reading. Most tests are tables of
// inputs and exact results, with outputs filled beforehand to reveal stale content. The two number
// parsers are also compared with the C runtime on random texts, using reference functions that add
// the same strictness rules. The double table sits in a function of its own because it runs again
// under another process locale.
struct IntCase {
    const char16_t* text;
    bool ok;
    int value;
};

// Zero is the delicate value: it is accepted only if the first character after blanks and tabs is
// '0', so "00" passes while "-0", "+0" and "\n0" fail. Other whitespace may lead a nonzero number,
// but only blanks and tabs may follow one. Values beyond 32 bits are clamped to the nearest limit,
// not refused.
TEST(ParseIntTest, Table) {
    const IntCase cases[] = {
        {u"0", true, 0},          {u" 0\t", true, 0},        {u"-0", false, 0},
        {u"+0", false, 0},        {u"", false, 0},           {u" ", false, 0},
        {u"x", false, 0},         {u"5 6", false, 0},        {u"+7", true, 7},
        {u"007", true, 7},        {u"12abc", false, 0},      {u"99999999999", true, 2147483647},
        {u"-99999999999", true, INT32_MIN},                  {u"2147483647", true, 2147483647},
        {u"-2147483648", true, INT32_MIN},                   {u"-2147483649", true, INT32_MIN},
        {u"\t-42  ", true, -42},  {u"\n\r\v\f5", true, 5},   {u"\n0", false, 0}, // lead is not '0'
        {u"0x10", false, 0},      {u"1.5", false, 0},        {u"- 5", false, 0},
        {u"5\n", false, 0},       {u"inf", false, 0},        {u"\u0661", false, 0}, // Arabic-Indic one
        {u"00", true, 0},         {u"12345678901234567890123", true, 2147483647},
    };
    for (const IntCase& c : cases) {
        int v = 12345;
        EXPECT_EQ(ParseInt(c.text, &v), c.ok) << U8(c.text);
        EXPECT_EQ(v, c.ok ? c.value : 12345) << U8(c.text); // untouched on failure
        EXPECT_EQ(ParseIntOrZero(c.text), c.ok ? c.value : 0) << U8(c.text);
    }
    int v = 3;
    EXPECT_FALSE(ParseInt(static_cast<const char16_t*>(nullptr), &v));
    EXPECT_EQ(ParseIntOrZero(nullptr), 0);
}

struct DoubleCase {
    const char16_t* text;
    bool ok;
    double value;
};

// A zero result needs a leading '0' or "-0" after the whitespace. That is why ".0" and "+0" fail,
// and why "1e-400", which underflows to zero, is refused while "0.0e-400" passes. Unlike the
// integer parser, this one skips every kind of leading whitespace before it looks at that
// character. A digit may be missing on one side of the point, but an exponent needs digits.
const DoubleCase kDoubleCases[] = {
    {u"1.5", true, 1.5},     {u" 1.5 ", true, 1.5},   {u"1,5", false, 0},     {u"-0.0", true, 0.0},
    {u"0e5", true, 0.0},     {u".0", false, 0},       {u".5", true, 0.5},     {u"5.", true, 5.0},
    {u"1e3", true, 1000},    {u"1e", false, 0},       {u"1e+", false, 0},     {u"1E-2", true, 0.01},
    {u"+0", false, 0},       {u"+2.5", true, 2.5},    {u"-.5", true, -0.5},   {u"", false, 0},
    {u" \n\r\v\f", false, 0}, {u"\n\t 7", true, 7},    {u"7\n", false, 0},     {u"abc", false, 0},
    {u"inf", false, 0},      {u"nan", false, 0},      {u"0x1A", false, 0},    {u"-", false, 0},
    {u".", false, 0},        {u"1.5.2", false, 0},    {u"0.1", true, 0.1},    {u"-7 \t", true, -7},
    {u"1e-400", false, 0},   {u"0.0e-400", true, 0},  {u"1 2", false, 0},      {u"1.e5", true, 1e5},
    {u"2.2250738585072014e-308", true, 2.2250738585072014e-308},
    {u"9007199254740993", true, 9007199254740992.0}, // correctly rounded (ties to even)
    {u"0.30000000000000004", true, 0.30000000000000004},
};

void CheckDoubleCases() {
    for (const DoubleCase& c : kDoubleCases) {
        double v = -1;
        EXPECT_EQ(ParseDouble(CString(c.text), &v), c.ok) << U8(c.text);
        // The output is compared only after a success; the table makes no promise about it after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << U8(c.text);
        }
        EXPECT_EQ(ParseDoubleOrZero(c.text), c.ok ? c.value : 0.0) << U8(c.text);
        // The same text goes in once as a CString and once as a plain pointer, and both forms must
        // agree on acceptance.
        EXPECT_EQ(ParseDouble(c.text, &v), c.ok) << U8(c.text);
    }
    double v = 0;
    EXPECT_FALSE(ParseDouble(static_cast<const char16_t*>(nullptr), &v));
    EXPECT_EQ(ParseDoubleOrZero(nullptr), 0.0);
}

TEST(ParseDoubleTest, Table) { CheckDoubleCases(); }

TEST(ParseDoubleTest, IgnoresProcessLocale) {
    // A process locale with ',' as decimal point must change nothing.
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string that the returned
    // pointer refers to.
    std::string saved = old ? old : "C";
    bool set = false;
    for (const char* n : names)
        if (std::setlocale(LC_NUMERIC, n)) {
            set = true;
            break;
        }
    // Runs even if no comma locale could be set; in that case the test is marked as skipped only
    // after these checks.
    CheckDoubleCases();
    EXPECT_EQ(U8(FormatNumber(-999999.99)), "-999999.99");
    // The locale belongs to the whole process, and the later comparison with strtod depends on a
    // decimal point.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!set) GTEST_SKIP() << "no comma locale installed; checked under the C locale only";
}

// Overflow and underflow are treated differently: too large a number is accepted as infinity with
// its sign, while one that shrinks to zero falls under the leading '0' rule.
TEST(ParseDoubleTest, OverflowIsInfinite) {
    double v = 0;
    ASSERT_TRUE(ParseDouble(CString(u"1e400"), &v));
    EXPECT_TRUE(std::isinf(v) && v > 0);
    ASSERT_TRUE(ParseDouble(CString(u"-123456e999"), &v));
    EXPECT_TRUE(std::isinf(v) && v < 0);
    ASSERT_TRUE(ParseDouble(CString(u"0.000001e-320"), &v)); // underflow to 0, led by '0'
    EXPECT_EQ(v, 0.0);
}

TEST(ParseDoubleTest, LongTextAndEmbeddedNul) {
    // One hundred zeros and "1.25" make 104 characters, which checks that a long text is read to
    // its end and not cut at some buffer size.
    CString longText(u'0', 100);
    longText += u"1.25";
    double v = 0;
    ASSERT_TRUE(ParseDouble(longText, &v));
    EXPECT_EQ(v, 1.25);
    CString withNul(u"2.5");
    // The NUL is added as a single character, since a literal appended as C text would end there.
    // If the parser read on, the x behind it would make the text invalid.
    withNul += u'\0';
    withNul += u"x";
    ASSERT_TRUE(ParseDouble(withNul, &v)); // a C text ends at the NUL
    EXPECT_EQ(v, 2.5);
}

// The C runtime's own conversions in the C locale, with the strictness rules around
// them, over texts that cannot spell the extensions ("inf", hex) our parsers refuse.
bool ReferenceInt(const std::string& t, int* out) {
    const char* p = t.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // Only blanks and tabs were skipped, while strtoll passes over newlines by itself. "\n0"
    // therefore has a newline as its lead and is refused below, but "\n5" is accepted.
    const char lead = *p;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    // strtoll saturates at 64 bits, so this clamp gives the right 32-bit limit for digit strings
    // of any length.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    // Also catches text without a number, for which strtoll returns 0.
    if (v == 0 && lead != '0') return false;
    for (; *end; ++end)
        if (*end != ' ' && *end != '\t') return false;
    *out = static_cast<int>(v);
    return true;
}

bool ReferenceDouble(const std::string& t, double* out) {
    const char* p = t.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (!*p) return false;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // Covers three cases at once: no number found, underflow to zero, and a zero spelled with '+'
    // or a bare point. Reading p[1] is within bounds because after a '-' there is at least the
    // terminating NUL.
    if (v == 0.0 && !(p[0] == '0' || (p[0] == '-' && p[1] == '0'))) return false;
    for (; *end; ++end)
        if (*end != ' ' && *end != '\t') return false;
    *out = v;
    return true;
}

TEST(ParseTest, AgreesWithTheCRuntimeOnRandomTexts) {
    // Digits fill 16 of the 25 places, so that a fair share of the random texts are valid numbers.
    const char alphabet[] = "0123456789012345.+-eE \t\n\v";
    uint32_t state = 12345;
    // The low bits of such a generator repeat after short periods, so they are shifted away before
    // the remainder is taken. The fixed start value gives the same texts in each run.
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int n = 0; n < 30000; ++n) {
        std::string t;
        const uint32_t len = next() % 12;
        for (uint32_t i = 0; i < len; ++i) t += alphabet[next() % (sizeof alphabet - 1)];
        const CString text = CString::FromUtf8(t);
        // Both start at 7, so comparing them after a refusal also proves that the parser left its
        // output alone.
        int a = 7, b = 7;
        ASSERT_EQ(ParseInt(text.GetString(), &a), ReferenceInt(t, &b)) << '"' << t << '"';
        EXPECT_EQ(a, b) << '"' << t << '"';
        double x = 7, y = 7;
        const bool ok = ReferenceDouble(t, &y);
        ASSERT_EQ(ParseDouble(text, &x), ok) << '"' << t << '"';
        if (ok) {
            EXPECT_EQ(x, y) << '"' << t << '"';
        }
    }
}

// Pieces that are empty or not numbers are dropped without an error, and earlier content of the
// output is replaced. The number rules are those of the parsers: "-0" disappears from the integer
// list and "1,5" from the double list.
TEST(SplitTest, TokenSplitters) {
    CDWordArray dw;
    dw.Add(99);
    SplitToDWordArray(u"", &dw);
    EXPECT_EQ(dw.GetSize(), 0);
    SplitToDWordArray(u";;", &dw);
    EXPECT_EQ(dw.GetSize(), 0);
    SplitToDWordArray(u"3; 4 ;x;5;-1", &dw);
    ASSERT_EQ(dw.GetSize(), 4);
    EXPECT_EQ(dw[0], 3u);
    EXPECT_EQ(dw[1], 4u);
    EXPECT_EQ(dw[2], 5u);
    // A negative number is stored as its 32-bit pattern, so -1 comes back only through the cast to
    // int.
    EXPECT_EQ(static_cast<int>(dw[3]), -1);

    std::vector<int> iv{7};
    SplitToIntVector(u"1;;2; x ;3", u';', &iv);
    EXPECT_EQ(iv, (std::vector<int>{1, 2, 3}));
    SplitToIntVector(u",10,,-0,20,", u',', &iv);
    EXPECT_EQ(iv, (std::vector<int>{10, 20}));

    std::vector<double> dv{7};
    SplitToDoubleVector(u"1.5|x||.25|1,5", u'|', &dv);
    EXPECT_EQ(dv, (std::vector<double>{1.5, 0.25}));

    CArray<double> da;
    da.Add(1);
    SplitToDoubleArray(u"@2.5@@-1@abc@", &da);
    ASSERT_EQ(da.GetSize(), 2);
    EXPECT_EQ(da[0], 2.5);
    EXPECT_EQ(da[1], -1.0);

    std::vector<int> out{5};
    DWordArrayToIntVector(dw, &out);
    EXPECT_EQ(out, (std::vector<int>{3, 4, 5, -1}));
}

// Here empty pieces count and blanks are kept. A separator closes a piece, so one at the end adds
// nothing: "a;" gives one piece, ";" one empty piece and ";;" two, while an empty text gives none.
TEST(SplitTest, StringArray) {
    struct Case {
        const char16_t* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {u"a;;b;", {"a", "", "b"}}, {u";", {""}},       {u"a;;b", {"a", "", "b"}}, {u"a;", {"a"}},
        {u";a", {"", "a"}},         {u"", {}},          {u" a ; b ", {" a ", " b "}}, {u";;", {"", ""}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        out.Add(u"old");
        SplitToStringArray(c.text, u';', &out);
        std::vector<std::string> got;
        for (const CString& s : out) got.push_back(U8(s));
        EXPECT_EQ(got, c.pieces) << U8(c.text);
    }
}

// The results follow 16 significant digits with trailing zeros removed: 0.1 + 0.2 is
// 0.30000000000000004 with 17 digits but prints as 0.3. Exponents start at 1e16 and below 0.0001,
// and have at least three digits, as in "1e+016". Negative zero keeps its sign.
TEST(FormatNumberTest, Table) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {2, "2"},
        {0.5, "0.5"},
        {-999999.99, "-999999.99"},
        {1.0 / 3, "0.3333333333333333"},
        {1e16, "1e+016"},
        {1e-5, "1e-005"},
        {123456789012, "123456789012"},
        {0.1 + 0.2, "0.3"},
        {0, "0"},
        {-0.0, "-0"},
        {-42, "-42"},
        {999999999999999, "999999999999999"},
        {1e15, "1000000000000000"},
        {9007199254740993.0, "9007199254740992"},
        {0.0001, "0.0001"},
        {-1e300, "-1e+300"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(FormatNumber(c.value)), c.text) << c.value;
        CString out(u"stale");
        FormatNumber(c.value, &out);
        EXPECT_EQ(U8(out), c.text) << c.value;
    }
}

// Locale 0 normalises a number, turning "2.50" into "2.5" and "1e3" into "1000". With a real
// locale the digits stay as written and just the decimal point is exchanged, so "3.50" becomes
// "3,50" for 0x40C. Text that is not a number passes through unchanged.
TEST(FormatNumberTest, ForLocale) {
    struct Case {
        const char16_t* text;
        LCID lcid;
        const char* result;
    } cases[] = {
        {u"abc", 0, "abc"},        {u"abc", 0x407, "abc"},     {u"2.50", 0, "2.5"},   {u"3.50", 0, "3.5"},
        {u"3.50", 0x40C, "3,50"},  {u"3.50", 0x409, "3.50"},   {u"", 0x407, ""},      {u" 1.5 ", 0x407, " 1,5 "},
        {u"1e3", 0, "1000"},       {u"1,5", 0x407, "1,5"},     {u"7", 0x407, "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(U8(FormatNumberForLocale(c.text, c.lcid)), c.result) << U8(c.text);
}

TEST(HtmlEncodeTest, Table) {
    struct Case {
        const char16_t* text;
        const char16_t* encoded;
    } cases[] = {
        {u"a<b & c", u"a&lt;b &amp; c"},
        {u"&amp;", u"&amp;amp;"},
        {u"it's", u"it's"},
        {u"\"x\" > y", u"&quot;x&quot; &gt; y"},
        {u"\u00E9t\u00E9 \u00C0 \u00DF\u20AC\u00A9\u00AE", u"&eacute;t&eacute; &Agrave; &szlig;&euro;&copy;&reg;"},
        {u"\u00EC\u00ED\u00EE\u00F1\u00F2\u00F3\u00FA\u00FD\u00FF\u0153\t\n", u"\u00EC\u00ED\u00EE\u00F1\u00F2\u00F3\u00FA\u00FD\u00FF\u0153\t\n"},
        {u"\u00C6\u00E6\u00D8\u00F8\u00C5\u00E5", u"&AElig;&aelig;&Oslash;&oslash;&Aring;&aring;"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlEncode(c.text), CString(c.encoded)) << U8(c.text);

    // All 42 characters are encoded, each to an entity of its own.
    const char16_t all[] = u"&<>\"\u00E0\u00C0\u00E2\u00C2\u00E4\u00C4\u00E5\u00C5\u00E6\u00C6\u00E7\u00C7\u00E9\u00C9"
                           u"\u00E8\u00C8\u00EA\u00CA\u00EB\u00CB\u00EF\u00CF\u00F4\u00D4\u00F6\u00D6\u00F8\u00D8"
                           u"\u00DF\u00F9\u00D9\u00FB\u00DB\u00FC\u00DC\u00AE\u00A9\u20AC";
    CString encoded = HtmlEncode(all);
    int entities = 0;
    for (int i = 0; i < encoded.GetLength(); ++i) {
        EXPECT_LT(encoded[i], 0x80);
        // An ampersand in the source becomes an entity too, so each '&' in the output starts
        // exactly one entity.
        if (encoded[i] == u'&') ++entities;
    }
    EXPECT_EQ(entities, 42);
}

// Commas inside an item are removed so that they cannot be taken for separators. The four items
// "a,b", "c", "" and "," become ab, c and two empty fields, joined by three commas.
TEST(JoinWithCommaTest, Table) {
    CString out(u"stale");
    CStringArray items;
    JoinWithComma(&out, items);
    EXPECT_EQ(U8(out), "");
    items.Add(u"a,b");
    JoinWithComma(&out, items);
    EXPECT_EQ(U8(out), "ab");
    items.Add(u"c");
    items.Add(u"");
    items.Add(u",");
    JoinWithComma(&out, items);
    EXPECT_EQ(U8(out), "ab,c,,");
}

// The search goes from left to right and does not look again at inserted text: "aA" with a
// replaced by aa ends as four letters and does not grow forever. Matches do not overlap, so "aaa"
// gives "ba". An empty search text changes nothing.
TEST(ReplaceNoCaseTest, Table) {
    struct Case {
        const char16_t* target;
        const char16_t* search;
        const char16_t* replacement;
        const char16_t* result;
    } cases[] = {
        {u"AbcABC", u"abc", u"x", u"xx"},
        {u"aA", u"a", u"aa", u"aaaa"},
        {u"Hello World", u"WORLD", u"There", u"Hello There"},
        {u"abc", u"", u"x", u"abc"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"xYz", u"q", u"w", u"xYz"},
        {u"\u00C9t\u00E9", u"\u00E9", u"e", u"\u00C9te"}, // only ASCII letters fold
        {u"KeepCASE here", u"here", u"", u"KeepCASE "},
    };
    for (const Case& c : cases) {
        CString t(c.target);
        ReplaceNoCase(&t, c.search, c.replacement);
        EXPECT_EQ(t, CString(c.result)) << U8(c.target);
    }
}

// Eight digits fill the int as a bit pattern, so FFFFFFFF is -1. With nine digits the top one is
// lost: 123456789 gives 0x23456789. There is no error result; "1G" gives 16 and an empty text 0.
TEST(HexToIntTest, Table) {
    struct Case {
        const char16_t* text;
        int value;
    } cases[] = {
        {u" ff ", 255}, {u"0x10", 16}, {u"#FF", 255},     {u"1G", 16},        {u"", 0},
        {u"FFFFFFFF", -1}, {u"7fffffff", INT32_MAX}, {u"123456789", 0x23456789}, {u"aBc", 0xABC},
        {u"\t\n10\r", 16},
    };
    for (const Case& c : cases) EXPECT_EQ(HexToInt(c.text), c.value) << U8(c.text);
}

} // namespace
