// Tests of IsMatch's regular expressions: ECMAScript features, refused PCRE-only
// syntax, bounded work on catastrophic patterns and long inputs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "language/RegexMatch.h"

namespace {

// Checks regular expression matching by tables of patterns, then by random patterns, and last by
// inputs chosen to be slow or very long. A pattern goes through a translator that either accepts
// or refuses it, and matching then searches the text for it at any position. Matching answers
// false for a refused pattern and for a search that exceeds its limits as well as for a plain
// mismatch. The tables therefore check the translator separately, and the slow cases also measure
// time.
struct Case {
    const char16_t* pattern;
    std::u16string_view text;
    bool matches;
};

TEST(RegexMatch, EcmaScriptFeatures) {
    // Characters are counted in UTF-16 units, so an emoji is two of them and needs '^..$'. '\B'
    // needs the same kind of character on both sides: in 'oo' one 'o' touches the start and the
    // other the end, so neither fits, while the middle 'o' of 'foo' does. '[]' matches nothing,
    // yet '[]*a' still finds 'a' because the star allows zero repeats.
    const Case cases[] = {
        {u"[0-9]", u"a1b2", true},
        {u"", u"anything", true},
        {u"ABC", u"abc", false}, // case matters
        {u"^abc$", u"abc", true},
        {u"^abc$", u"abcd", false},
        {u"^b", u"ab", false},
        {u"b$", u"ab\n", false}, // '$' is the end of the text only
        {u"^b", u"a\nb", false},
        {u"a.c", u"abc", true},
        {u"a.c", u"a\nc", false},
        {u"a.c", u"a\rc", false},
        {u"a.c", u"a\u2028c", false},
        {u"a.c", u"a\u0085c", true},
        {u"^.$", u"\U0001F600", false}, // one unit per '.', as without the u flag
        {u"^..$", u"\U0001F600", true},
        {u"\\d+", u"x42", true},
        {u"\\D", u"123", false},
        {u"\\w", u"\u00E9", false},
        {u"^\\w+$", u"a_Z9", true},
        {u"\\W", u"a_Z9", false},
        {u"\\s", u"a\u00A0b", true},
        {u"\\s", u"a\u3000b", true},
        {u"\\s", u"a\u200Bb", false},
        {u"\\S", u"\u3000\uFEFF \t", false},
        {u"[\\s]", u"x\uFEFF", true},
        {u"[^\\S]", u"x x", true},
        {u"[\\S]", u"  ", false},
        {u"[^\\s\\d]", u" 1 ", false},
        {u"\\bfoo\\b", u"a foo b", true},
        {u"\\bfoo\\b", u"afoob", false},
        {u"\\Bo\\B", u"oo", false},
        {u"\\Bo\\B", u"foo", true},
        {u"(a)\\1", u"aa", true},
        {u"(a)\\1", u"ab", false},
        {u"\\1(a)", u"a", true},   // a reference to a group not yet set matches empty
        {u"(a)|\\1b", u"b", true}, // so does one to a group of another branch
        {u"(?:ab)+$", u"xabab", true},
        {u"colou?r", u"color", true},
        {u"^a{2,3}$", u"aaa", true},
        {u"^a{3}$", u"aa", false},
        {u"^a{2,}$", u"aaaaa", true},
        {u"^a{0}$", u"", true},
        {u"^x*?y", u"xxy", true},
        {u"a+?b", u"aab", true},
        {u"(?=abc)a", u"abc", true},
        {u"(?!abc)a", u"abc", false},
        {u"(?!abc)a", u"abd", true},
        {u"[a-c]+", u"xcab", true},
        {u"[^a-c]", u"abc", false},
        {u"[]", u"abc", false},
        {u"[^]", u"\n", true},
        {u"[^]", u"", false},
        {u"[]*a", u"a", true},
        {u"^[]?$", u"", true},
        {u"^(?:(a)|b)*$", u"abab", true},
        {u"[-a]", u"-", true},
        {u"[a-]", u"-", true},
        {u"[a-z-0]", u"-", true},
        {u"[--0]", u"/", true},
        {u"[\\]\\\\^]", u"^", true},
        {u"[.*+?]", u"?", true},
        {u"[\\b]", u"\b", true},
        {u"[\\-]", u"-", true},
        {u"[[:digit:]]+", u"a5", true},
        {u"[[:alpha:]]", u"123", false},
        {u"[[:d:]]", u"7", true},
        {u"[[x]", u"[", true},
        {u"\\x41\\u0042", u"AB", true},
        {u"\\cJ", u"\n", true},
        {u"\\ca", u"\x01", true},
        {u"a\\0b", std::u16string_view(u"a\0b", 3), true},
        {u"\\t\\n\\v\\f\\r", u"\t\n\v\f\r", true},
        {u"\\/\\.\\$\\*\\(\\)\\[\\{\\}\\|\\?\\+\\^\\-\\\\", u"/.$*()[{}|?+^-\\", true},
        {u"\\.", u"a", false},
        {u"a|b", u"b", true},
        {u"a|", u"zzz", true},
        {u"()", u"", true},
        {u"#a b", u"#a b", true}, // no extended mode: '#' and blanks are literals
        {u"\u00E9+", u"caf\u00E9\u00E9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pattern).ToUtf8() + " on " + CString(c.text).ToUtf8());
        std::u16string translated;
        // Without this check a refused pattern would pass unnoticed in the rows that expect no
        // match.
        EXPECT_TRUE(TranslateEcmaPattern(c.pattern, &translated));
        // The text comes first here, although the table lists the pattern first.
        EXPECT_EQ(IsRegexMatch(CString(c.text), CString(c.pattern)), c.matches);
    }
}

TEST(RegexMatch, TextWithZeroUnitsIsSearchedWhole) {
    // The explicit length of 3 keeps the zero unit inside the text; built from the bare literal,
    // the string would end after 'a'.
    const CString text(std::u16string(u"a\0b", 3));
    // 'b' stands behind the zero unit, so a search that stopped there would not find it.
    EXPECT_TRUE(IsRegexMatch(text, CString(u"b$")));
    EXPECT_TRUE(IsRegexMatch(text, CString(u"^a\\0b$")));
}

TEST(RegexMatch, RefusesWhatTheGrammarRefuses) {
    // Some entries differ little from accepted patterns. '\1' is refused alone, but '\1(a)' is
    // accepted above, so a reference is checked against the groups of the whole pattern, including
    // later ones. '\0' stands for the zero unit only when no digit follows, which rules out '\01'.
    const char16_t* refused[] = {
        // PCRE-only syntax.
        u"a++", u"a*+", u"a?+", u"a{2}+", u"(?>a)", u"(?<=a)b", u"(?<!a)b", u"(?i)a", u"(?i:a)", u"(?|a)",
        u"\\Aa", u"a\\z", u"a\\Z", u"\\Qa\\E", u"(?R)", u"(a)(?1)", u"(?<n>a)", u"(?P<n>a)", u"(?'n'a)",
        u"(a)\\k<n>", u"(?#note)", u"(?(1)a|b)", u"\\p{L}", u"\\P{L}", u"\\h", u"\\H", u"\\R", u"\\X", u"\\K",
        u"\\G", u"\\C", u"\\e", u"\\a", u"\\N", u"\\o{1}", u"\\g1", u"(a)\\g{1}", u"(*UTF)a", u"(*FAIL)",
        u"(?C1)a", u"[[.a.]]", u"[[=a=]]", u"[[:foo:]]", u"[[:ascii:]]", u"[\\p{L}]", u"[\\h]",
        // Broken ECMAScript.
        u"(", u")", u"a)", u"(a", u"[a", u"[", u"\\", u"a{2,1}", u"a{", u"a{1", u"a{x}", u"{1}", u"x{1,2}{3}",
        u"*a", u"a**", u"+", u"?", u"^*", u"$+", u"\\b+", u"(?=a)*", u"(?!a){2}", u"\\1", u"(a)\\2", u"\\01",
        u"\\x4", u"\\x4g", u"\\u12", u"\\u12x4", u"\\c1", u"\\c", u"[z-a]", u"[\\d-z]", u"[a-\\w]", u"[\\1]",
        u"[\\B]", u"\\q", u"\\8", u"a{70000}", u"]", u"}", u"a]", u"|*",
    };
    for (const char16_t* pattern : refused) {
        SCOPED_TRACE(CString(pattern).ToUtf8());
        std::u16string translated;
        EXPECT_FALSE(TranslateEcmaPattern(pattern, &translated));
        // The text contains brackets, braces and a backslash, so a pattern such as ']' or 'a)'
        // would match if it were wrongly read as plain characters.
        EXPECT_FALSE(IsRegexMatch(CString(u"aaa(a)1b{}[]\\"), CString(pattern)));
    }
}

// Patterns built at random from the grammar's pieces: whatever the reader
// accepts compiles, and nothing crashes.
TEST(RegexMatch, RandomPatternsCompileWhenAccepted) {
    // The list mixes whole constructs with loose halves such as '(', '{', a lone backslash and
    // half of a surrogate pair, so that both valid and broken patterns come up.
    const char16_t* pieces[] = {u"a", u"b", u".", u"\\d", u"\\w", u"\\s", u"\\S", u"\\b", u"^", u"$", u"[ab]",
                                u"[^a]", u"[a-c]", u"[\\d-]", u"[]", u"[^]", u"\\1", u"\\2", u"(?:", u"(?=",
                                u"(?!", u"(", u")", u"|", u"*", u"+", u"?", u"{2}", u"{1,2}", u"{0,}", u"*?", u"{",
                                u"}", u"]", u"\\x41", u"\\u0062", u"\\0", u"\\cA", u"[\\S]", u"[[:alpha:]]",
                                u"[\\b]", u"\\", u"(?<", u"\\k", u"-", u"\u00E9", u"\xD83D"};
    const size_t count = sizeof(pieces) / sizeof(pieces[0]);
    // A fixed start value gives the same 5000 patterns on each run, so a failure can be repeated.
    uint32_t state = 7;
    auto next = [&state](uint32_t n) {
        // Unsigned arithmetic wraps at 32 bits, which serves as the modulus of this generator.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after a few steps, so eight of them are
        // dropped before the value is reduced to the range 0 to n - 1.
        return (state >> 8) % n;
    };
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::u16string pattern;
        // A pattern has one to eight pieces, never none.
        for (uint32_t k = next(8) + 1; k > 0; --k) pattern += pieces[next(static_cast<uint32_t>(count))];
        std::u16string translated;
        const bool ok = TranslateEcmaPattern(pattern, &translated);
        SCOPED_TRACE(CString(pattern).ToUtf8());
        // Both directions count: an accepted pattern that does not compile fails here, and so does
        // a refused one reported as usable.
        EXPECT_EQ(IsRegexPatternUsable(CString(pattern)), ok);
        if (ok) ++accepted;
        // The answer is ignored; the call only has to return.
        IsRegexMatch(CString(u"ab a\u00E9 1-c\U0001F600"), CString(pattern));
    }
    // Guards the test itself: if nearly all patterns were refused, the loop would exercise little
    // of the engine.
    EXPECT_GT(accepted, 500);
}

TEST(RegexMatch, NestingIsBounded) {
    const auto nested = [](int depth) {
        // Depth 2 gives '((a))', a pattern that would match 'a' at any depth, so a false answer
        // can only come from the nesting limit.
        return CString(std::u16string(static_cast<size_t>(depth), u'(') + u"a" +
                       std::u16string(static_cast<size_t>(depth), u')'));
    };
    // The limit lies exactly here: 200 open groups are accepted and 201 are refused.
    EXPECT_TRUE(IsRegexMatch(CString(u"a"), nested(200)));
    EXPECT_FALSE(IsRegexMatch(CString(u"a"), nested(201)));
    // A deep pattern is refused without deep recursion.
    EXPECT_FALSE(IsRegexMatch(CString(u"a"), nested(200000)));
}

double SecondsFor(const CString& text, const CString& pattern, bool* result) {
    // The steady clock never runs backwards, so a change of the system time cannot distort the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    *result = IsRegexMatch(text, pattern);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(RegexMatch, CatastrophicPatternsStopQuickly) {
    std::u16string adversarial;
    // Makes 2000 runs of 24 'a', each closed by a 'b'. A full run can be split into 'a' and 'aa'
    // in 75025 ways, which are tried in vain because no 'c' follows it. The single 'c' at the end
    // comes after a 'b', so it does not match either.
    for (int i = 0; i < 2000; ++i) adversarial += std::u16string(24, u'a') + u"b";
    adversarial += u"c";
    // No text here contains a match: in the first the 'b' follows a 'c', and in the second the 'y'
    // comes before the 'x' run. Giving up early therefore returns the same answer as a complete
    // search would.
    const struct {
        std::u16string text;
        const char16_t* pattern;
    } cases[] = {
        {std::u16string(40, u'a') + u"cb", u"(a+)+b"},
        {u"y" + std::u16string(40, u'x'), u"(x+x+)+y"},
        {std::u16string(30, u'a') + u"!", u"^(a|a)*$"},
        {std::u16string(5000, u'a'), u"(a*)*b|(a*)*$x"},
        // Each start position stays below the engine's own limit; the whole search does not.
        {adversarial, u"(a|aa)+c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.pattern).ToUtf8());
        // Starts as true, so the false expected below must have been written by the call.
        bool result = true;
        EXPECT_LT(SecondsFor(CString(c.text), CString(c.pattern), &result), 3.0);
        EXPECT_FALSE(result);
    }
}

TEST(RegexMatch, LongInputsDoNotCrash) {
    const CString digits(std::u16string(1000000, u'7'));
    bool result = false;
    EXPECT_LT(SecondsFor(digits, CString(u"^[0-9]+$"), &result), 3.0);
    EXPECT_TRUE(result);
    // The only match is at the very end, so the search has to pass about a million failing start
    // positions.
    EXPECT_LT(SecondsFor(digits + u"x", CString(u"7x$"), &result), 3.0);
    EXPECT_TRUE(result);
    // The result still holds true from the call before, which makes the false below meaningful.
    EXPECT_LT(SecondsFor(digits, CString(u"\\d\\s"), &result), 3.0);
    EXPECT_FALSE(result);
    // Many near misses before the match: the work allowed grows with the text.
    std::u16string nearMisses;
    // Each of the 200000 pieces matches up to its last digit and then fails on the blank where 'x'
    // is required. The text grows to 1.8 million units before the one real match.
    for (int i = 0; i < 200000; ++i) nearMisses += u"12-34-56 ";
    EXPECT_LT(SecondsFor(CString(nearMisses + u"1-2-3x"), CString(u"\\b(\\d+-)+\\d+x"), &result), 3.0);
    EXPECT_TRUE(result);
    // A group repeated a million times needs more backtracking room than the
    // limits allow: false, never a crash.
    std::u16string pairs;
    for (int i = 0; i < 500000; ++i) pairs += u"ab";
    EXPECT_LT(SecondsFor(CString(pairs), CString(u"^(a|b)*$"), &result), 3.0);
    // The text does fit the pattern, so this false means that the search gave up. Callers cannot
    // tell that from a mismatch.
    EXPECT_FALSE(result);
}

std::u16string Alternating(size_t count) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) text += i % 2 ? u'b' : u'a';
    return text;
}

TEST(RegexMatch, BoundsThatGiveZero) {
    std::u16string twentyGroups = u"^";
    for (int i = 0; i < 20; ++i) twentyGroups += u"()";
    twentyGroups += u"(a|b)*$";
    const struct {
        const char* label;
        std::u16string pattern;
        std::u16string text;
        bool matches;
    } cases[] = {
        // Two levels of backtracking depth per pass of a capturing group.
        {"depth just below", u"^(a|b)*$", Alternating(99998), true},
        {"depth just above", u"^(a|b)*$", Alternating(99999), false},
        // The compiled form, with a step mark before every item, fills PCRE2's 65,535 units.
        {"compiled size just below", std::u16string(10921, u'a'), std::u16string(10921, u'a'), true},
        {"compiled size just above", std::u16string(10922, u'a'), std::u16string(10922, u'a'), false},
        {"repeat count at the bound", u"^a{65535}$", std::u16string(65535, u'a'), true},
        {"repeat count above", u"^a{65536}$", std::u16string(65536, u'a'), false},
        // Many groups make each level larger: backtracking memory runs out first.
        {"memory well within", twentyGroups, Alternating(50000), true},
        {"memory past", twentyGroups, Alternating(90000), false},
        {"the same passes without the groups", u"^(a|b)*$", Alternating(90000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(IsRegexMatch(CString(c.text), CString(c.pattern)), c.matches);
    }
}

TEST(RegexMatch, CachedPatternsKeepTheirMeaning) {
    // More patterns than the cache holds, each used twice in a row and again later.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) {
            // The patterns differ only in their number of 'y', and the second round asks for them
            // again after many others have been used.
            const CString pattern(u"^x" + std::u16string(static_cast<size_t>(i), u'y') + u"$");
            const CString text(u"x" + std::u16string(static_cast<size_t>(i), u'y'));
            EXPECT_TRUE(IsRegexMatch(text, pattern));
            // The longer text is just what the next pattern in the series accepts, so an answer
            // taken from a neighbouring cache entry would show up as a match.
            EXPECT_FALSE(IsRegexMatch(text + u"y", pattern));
        }
}

} // namespace
