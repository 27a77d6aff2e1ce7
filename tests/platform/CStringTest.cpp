// CString: clamping, searching, editing, ordering and the code-page conversions.
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CString, MidLeftRightClamp) {
    CString s(u"abcdef");
    // A start before the text counts as 0, a start past its end gives an empty text, and a count
    // that is too large stops at the end.
    EXPECT_EQ(s.Mid(-3), CString(u"abcdef"));
    EXPECT_EQ(s.Mid(2, -1), CString());
    EXPECT_EQ(s.Mid(9), CString());
    EXPECT_EQ(s.Mid(4, 10), CString(u"ef"));
    EXPECT_EQ(s.Left(-1), CString());
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(2), CString(u"ef"));
    EXPECT_EQ(s.Right(99), s);
}

TEST(CString, FindRules) {
    CString s(u"abcabc");
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u'c', 3), 5);
    EXPECT_EQ(s.Find(u'z'), -1);
    // The empty text is found right where the search starts.
    EXPECT_EQ(s.Find(u"", 2), 2);
    // The match at 1 lies before the start, so the one at 4 is the answer.
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"bc", 99), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 3);
    // The argument is a set of characters, not a text: x does not occur, and c is first met at 2.
    EXPECT_EQ(s.FindOneOf(u"xc"), 2);
}

TEST(CString, ReplaceNoRescan) {
    CString s(u"aaa");
    // The search goes on behind the inserted text. If it looked at that text again, each new "aa"
    // would offer more to replace and the loop would not end.
    EXPECT_EQ(s.Replace(u"a", u"aa"), 3);
    EXPECT_EQ(s, CString(u"aaaaaa"));
    CString t(u"abab");
    // An empty search text would match everywhere, so it replaces nothing.
    EXPECT_EQ(t.Replace(u"", u"x"), 0);
    // The match at 0 uses up three characters, and the remaining "b" is too short for another.
    EXPECT_EQ(t.Replace(u"aba", u"-"), 1);
    EXPECT_EQ(t, CString(u"-b"));
}

TEST(CString, CompareNoCaseFoldsAsciiOnly) {
    EXPECT_EQ(CString(u"ABC").CompareNoCase(u"abc"), 0);
    // The two letters differ in case alone, but they are outside ASCII and are not folded.
    EXPECT_NE(CString(u"\u00C9").CompareNoCase(u"\u00E9"), 0);
    EXPECT_LT(CString(u"a").CompareNoCase(u"B"), 0);
    // The first two letters fold to the same, so the shorter text comes first.
    EXPECT_LT(CString(u"ab").CompareNoCase(u"ABC"), 0);
}

TEST(CString, TrimEditInsertDelete) {
    CString s(u"\t x \r\n");
    EXPECT_EQ(s.Trim(), CString(u"x"));
    CString t(u"--a--");
    EXPECT_EQ(t.Trim(u'-'), CString(u"a"));
    CString u(u"ac");
    u.Insert(1, u'b');
    // A position past the end appends.
    u.Insert(99, CString(u"d"));
    EXPECT_EQ(u, CString(u"abcd"));
    u.Delete(1, 2);
    EXPECT_EQ(u, CString(u"ad"));
    EXPECT_EQ(u.Remove(u'a'), 1);
}

TEST(CString, Conversions) {
    // The four-byte character lies above U+FFFF and becomes a surrogate pair, so the result has
    // four code units.
    EXPECT_EQ(CString::FromUtf8("h\xC3\xA9\xF0\x9F\x98\x80").str(), std::u16string(u"h\u00E9\U0001F600"));
    // The literal is split because a hexadecimal escape takes all hex digits that follow: without
    // the break, b would belong to the escape.
    EXPECT_EQ(CString::FromUtf8("a\xFF" "b").str(), std::u16string(u"a\uFFFDb"));
    EXPECT_EQ(CString::FromUtf8("\xE2\x82").str(), std::u16string(u"\uFFFD"));
    EXPECT_EQ(CString(u"h\u00E9\U0001F600").ToUtf8(), "h\xC3\xA9\xF0\x9F\x98\x80");
    // Byte 0x80 is the euro sign in Windows-1252. 0x81 has no character there and maps to the code
    // point of the same number.
    EXPECT_EQ(CString::FromAnsi("\x80\x81\xE9").str(), std::u16string(u"\u20AC\u0081\u00E9"));
    // U+4E00 does not exist in the code page and becomes a question mark.
    EXPECT_EQ(CString(u"\u20AC\u4E00").ToAnsi(), "\x80?");
    // The low byte comes first, so U+20AC is AC 20, and no byte order mark is written. The length
    // 4 is given because the zero byte would otherwise end the literal.
    EXPECT_EQ(CString(u"A\u20AC").ToUtf16LE(), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(CString::FromUtf16LE(std::string("A\0\xAC\x20", 4)).str(), std::u16string(u"A\u20AC"));
}

TEST(CString, IndexedAccessIsChecked) {
    CString s(u"ab");
    EXPECT_EQ(s.GetAt(1), u'b');
    EXPECT_EQ(s[2], u'\0'); // the terminator, as the framework allows
    // 3 is the first index past the terminator of a two-character text; the extremes guard against
    // arithmetic that wraps.
    for (int bad : {-1, 3, INT_MIN, INT_MAX}) {
        EXPECT_THROW(s.GetAt(bad), CInvalidArgException) << bad;
        EXPECT_THROW(s[bad], CInvalidArgException) << bad;
    }
    // Index 2 may be read but not written, since the terminator has to stay zero.
    for (int bad : {-1, 2, INT_MAX}) EXPECT_THROW(s.SetAt(bad, u'x'), CInvalidArgException) << bad;
    s.SetAt(0, u'z');
    EXPECT_EQ(s, u"zb");
    EXPECT_THROW(CString().GetAt(1), CInvalidArgException);
    // An empty text still has its terminator at index 0.
    EXPECT_EQ(CString().GetAt(0), u'\0');
}

TEST(CString, FindTable) {
    // A negative start counts as 0. A start equal to the length, 6, still finds the empty text,
    // but 7 finds nothing, not even that.
    const struct {
        const char16_t* text;
        const char16_t* what; // a one-character text searches by character too
        int start, expected;
    } cases[] = {
        {u"abcabc", u"c", 0, 2},   {u"abcabc", u"c", 3, 5},   {u"abcabc", u"c", -4, 2},
        {u"abcabc", u"c", 6, -1},  {u"abcabc", u"c", 99, -1}, {u"abcabc", u"abc", 1, 3},
        {u"abcabc", u"abcd", 0, -1}, {u"abcabc", u"", 0, 0}, {u"abcabc", u"", 6, 6},
        {u"abcabc", u"", 7, -1},   {u"", u"", 0, 0},          {u"", u"a", 0, -1},
        {u"aaa", u"aa", 1, 1},     {u"x\u00E9y", u"\u00C9", 0, -1},
    };
    for (const auto& c : cases) {
        CString s(c.text), w(c.what);
        SCOPED_TRACE(s.ToUtf8() + " / " + w.ToUtf8() + " from " + std::to_string(c.start));
        // The overloads for CString, pointer and single character must agree on each row.
        EXPECT_EQ(s.Find(w, c.start), c.expected);
        EXPECT_EQ(s.Find(c.what, c.start), c.expected);
        if (w.GetLength() == 1) {
            EXPECT_EQ(s.Find(w[0], c.start), c.expected);
        }
    }
    EXPECT_EQ(CString(u"abca").ReverseFind(u'a'), 3);
    EXPECT_EQ(CString(u"abc").ReverseFind(u'z'), -1);
    EXPECT_EQ(CString().ReverseFind(u'a'), -1);
    EXPECT_EQ(CString(u"abc").FindOneOf(u"zyc"), 2);
    EXPECT_EQ(CString(u"abc").FindOneOf(u""), -1);
    // A null set counts as an empty one.
    EXPECT_EQ(CString(u"abc").FindOneOf(nullptr), -1);
}

TEST(CString, SubstringClampTable) {
    const CString s(u"abcdef");
    // A negative start moves to 0 without shortening the count: -5 with 2 gives "ab", not an empty
    // text. In the row with 4 and INT_MAX, first + count would overflow an int, so the count has
    // to be held against the 2 characters that remain.
    const struct {
        int first, count;
        const char16_t* mid;
    } cases[] = {
        {0, 3, u"abc"}, {2, 3, u"cde"}, {-5, 2, u"ab"}, {4, 99, u"ef"}, {4, INT_MAX, u"ef"},
        {6, 1, u""},    {7, 1, u""},    {2, -1, u""},   {2, 0, u""},    {INT_MIN, INT_MAX, u"abcdef"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.Mid(c.first, c.count), c.mid) << c.first << "," << c.count;
    EXPECT_EQ(s.Mid(INT_MAX), u"");
    EXPECT_EQ(s.Left(INT_MAX), s);
    // Negative counts give an empty text, down to INT_MIN, which has no positive counterpart in an
    // int.
    EXPECT_EQ(s.Left(INT_MIN), u"");
    EXPECT_EQ(s.Right(INT_MIN), u"");
    EXPECT_EQ(s.Right(INT_MAX), s);
    EXPECT_EQ(s.Right(1), u"f");
}

TEST(CString, EditTable) {
    // A lambda without captures converts to a plain function pointer, so each row can carry its
    // own call. Replace and Remove return the number of changes, Insert and Delete the new length.
    // Replacing a character by itself counts as 0 changes, and "aaaa" holds two matches of "aa",
    // at 0 and 2, since matches do not overlap.
    const struct {
        const char* what;
        const char16_t* before;
        int (*edit)(CString&);
        int result;
        const char16_t* after;
    } cases[] = {
        {"replace char", u"a.b.c", [](CString& s) { return s.Replace(u'.', u'-'); }, 2, u"a-b-c"},
        {"replace char by itself", u"a.b", [](CString& s) { return s.Replace(u'.', u'.'); }, 0, u"a.b"},
        {"replace text longer", u"abab", [](CString& s) { return s.Replace(u"ab", u"xyz"); }, 2, u"xyzxyz"},
        {"replace text by empty", u"a--b--", [](CString& s) { return s.Replace(u"--", u""); }, 2, u"ab"},
        {"replace null by text", u"ab", [](CString& s) { return s.Replace(nullptr, u"x"); }, 0, u"ab"},
        {"replace text by null", u"ab", [](CString& s) { return s.Replace(u"a", nullptr); }, 1, u"b"},
        {"replace overlapping", u"aaaa", [](CString& s) { return s.Replace(u"aa", u"b"); }, 2, u"bb"},
        {"remove", u"banana", [](CString& s) { return s.Remove(u'a'); }, 3, u"bnn"},
        {"insert before", u"bc", [](CString& s) { return s.Insert(-3, u'a'); }, 3, u"abc"},
        {"insert past end", u"ab", [](CString& s) { return s.Insert(9, CString(u"cd")); }, 4, u"abcd"},
        {"insert literal", u"ad", [](CString& s) { return s.Insert(1, u"bc"); }, 4, u"abcd"},
        {"delete clamps count", u"abcd", [](CString& s) { return s.Delete(2, 99); }, 2, u"ab"},
        {"delete negative index", u"abcd", [](CString& s) { return s.Delete(-1, 1); }, 3, u"bcd"},
        {"delete past end", u"abcd", [](CString& s) { return s.Delete(4, 1); }, 4, u"abcd"},
        {"delete negative count", u"abcd", [](CString& s) { return s.Delete(1, -2); }, 4, u"abcd"},
        {"delete huge count", u"abcd", [](CString& s) { return s.Delete(1, INT_MAX); }, 1, u"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString s(c.before);
        EXPECT_EQ(c.edit(s), c.result);
        EXPECT_EQ(s, c.after);
    }
}

TEST(CString, TrimTable) {
    // Without an argument, trimming takes off space, tab, newline, vertical tab, form feed and
    // carriage return. White space inside the text stays.
    const struct {
        const char16_t* text;
        const char16_t *both, *left, *right;
    } cases[] = {
        {u" \t\n\v\f\rx y\r\n ", u"x y", u"x y\r\n ", u" \t\n\v\f\rx y"},
        {u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0"}, // no-break space stays
        {u"   ", u"", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        // Each trim starts from its own copy, so none sees the result of another.
        CString a(c.text), b(c.text), d(c.text);
        EXPECT_EQ(a.Trim(), c.both);
        EXPECT_EQ(b.TrimLeft(), c.left);
        EXPECT_EQ(d.TrimRight(), c.right);
    }
    CString s(u"xx a xx");
    // Trimming stops at the first other character, so the space behind the x's is kept.
    EXPECT_EQ(CString(s).TrimLeft(u'x'), u" a xx");
    EXPECT_EQ(CString(s).TrimRight(u'x'), u"xx a ");
    EXPECT_EQ(CString(u"xxx").Trim(u'x'), u"");
}

TEST(CString, OrdinalAndNoCaseOrder) {
    // The results are exactly -1, 0 or 1. Z (0x5A) sorts before the underscore (0x5F), but folded
    // to z (0x7A) it sorts after it. U+10000 is stored as D800 DC00, and D800 is less than FFFF,
    // so the higher code point comes first.
    const struct {
        const char16_t *a, *b;
        int compare, noCase;
    } cases[] = {
        {u"abc", u"abc", 0, 0},        {u"ABC", u"abc", -1, 0},     {u"abc", u"abd", -1, -1},
        {u"ab", u"abc", -1, -1},       {u"b", u"A", 1, 1},          {u"Z", u"_", -1, 1}, // folds to lower case
        {u"\u00C9", u"\u00E9", -1, -1}, {u"\uFFFF", u"\U00010000", 1, 1}, // code units, not code points
        {u"", u"", 0, 0},              {u"", u"a", -1, -1},
    };
    for (const auto& c : cases) {
        CString a(c.a);
        SCOPED_TRACE(a.ToUtf8() + " vs " + CString(c.b).ToUtf8());
        EXPECT_EQ(a.Compare(c.b), c.compare);
        EXPECT_EQ(a.Compare(CString(c.b)), c.compare);
        EXPECT_EQ(a.CompareNoCase(c.b), c.noCase);
        EXPECT_EQ(a.CompareNoCase(CString(c.b)), c.noCase);
        // Swapping the two sides must turn the sign round, or sorting by this order would not be
        // consistent.
        EXPECT_EQ(CString(c.b).CompareNoCase(a), -c.noCase);
        EXPECT_EQ(a == c.b, c.compare == 0);
    }
    EXPECT_EQ(CString(u"aZ\u00E9").MakeUpper(), u"AZ\u00E9");
    EXPECT_EQ(CString(u"Az\u00C9").MakeLower(), u"az\u00C9");
    CStringNoCaseLess less;
    // Neither text is less than the other, which is how an ordered container sees two keys as the
    // same.
    EXPECT_FALSE(less(CString(u"KEY"), CString(u"key")));
    EXPECT_FALSE(less(CString(u"key"), CString(u"KEY")));
}

TEST(CString, InvalidUtf8Table) {
    // A sequence that breaks off after a good beginning gives one U+FFFD for all its bytes. Where
    // the second byte is already impossible, the lead byte is replaced alone and the rest are read
    // afresh: after E0 the byte 80 is not allowed, so E0 80 80 gives three.
    const struct {
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong lead bytes are never valid
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},              // a cut four-byte form is one character
        {"\xE2\x82x", u"\uFFFDx"},                // the breaking byte is read afresh
        {"\x80\xBF", u"\uFFFD\uFFFD"},            // stray continuation bytes
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xE0\xA0\x80", u"\u0800"},
    };
    for (const auto& c : cases) EXPECT_EQ(CString::FromUtf8(c.bytes).str(), c.expected) << c.bytes;
    // A surrogate without its partner has no UTF-8 form and is written as U+FFFD, the bytes EF BF
    // BD.
    EXPECT_EQ(CString(u"a\xD800" u"b").ToUtf8(), "a\xEF\xBF\xBD" "b");
}

TEST(CString, AnsiUndefinedBytesRoundTrip) {
    // Windows-1252 assigns no character to these five bytes. They keep their number as code
    // points, so that nothing is lost on the way back.
    const std::string undefined("\x81\x8D\x8F\x90\x9D");
    CString s = CString::FromAnsi(undefined);
    EXPECT_EQ(s.str(), std::u16string(u"\u0081\u008D\u008F\u0090\u009D"));
    EXPECT_EQ(s.ToAnsi(), undefined);
    std::string all;
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end. Byte 0 is left out.
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(CString::FromAnsi(all).ToAnsi(), all);
    // A byte of the 0x80-0x9F row at the end of a long run, and ASCII runs around it.
    EXPECT_EQ(CString::FromAnsi(std::string(31, 'a') + "\x80" + std::string(70, 'b') + "\x9F").str(),
              std::u16string(31, u'a') + u"\u20AC" + std::u16string(70, u'b') + u"\u0178");
    // The third byte is half a code unit and is dropped.
    EXPECT_EQ(CString::FromUtf16LE(std::string("A\0B", 3)).str(), std::u16string(u"A"));
}

TEST(CString, AsciiClassesKeepToAscii) {
    // The rows sit on the edges of the ranges: the slash and the colon surround the digits, and
    // the at sign, brackets, backquote and brace surround the letters. G is a letter but no hex
    // digit. Cut to its low byte, U+0130 would be 0x30, the digit 0, so the whole code unit has to
    // be compared.
    const struct {
        char16_t c;
        bool digit, letter;
        int hex;
    } cases[] = {
        {u'0', true, false, 0},     {u'9', true, false, 9},     {u'/', false, false, -1},
        {u':', false, false, -1},   {u'a', false, true, 10},    {u'F', false, true, 15},
        {u'f', false, true, 15},    {u'G', false, true, -1},    {u'@', false, false, -1},
        {u'`', false, false, -1},   {u'[', false, false, -1},   {u'{', false, false, -1},
        {u'\uFF11', false, false, -1}, // a full-width digit
        {u'\u00E9', false, false, -1}, {u'\u0130', false, false, -1},
    };
    for (const auto& c : cases) {
        // The cast prints the code as a number in the failure message.
        EXPECT_EQ(IsAsciiDigit(c.c), c.digit) << int(c.c);
        EXPECT_EQ(IsAsciiLetter(c.c), c.letter) << int(c.c);
        EXPECT_EQ(HexDigitValue(c.c), c.hex) << int(c.c);
    }
}
