#include "platform/CString.h"

#include <gtest/gtest.h>

TEST(CString, MidLeftRightClamp) {
    CString s(u"abcdef");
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
    EXPECT_EQ(s.Find(u"", 2), 2);
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"bc", 99), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 3);
    EXPECT_EQ(s.FindOneOf(u"xc"), 2);
}

TEST(CString, ReplaceNoRescan) {
    CString s(u"aaa");
    EXPECT_EQ(s.Replace(u"a", u"aa"), 3);
    EXPECT_EQ(s, CString(u"aaaaaa"));
    CString t(u"abab");
    EXPECT_EQ(t.Replace(u"", u"x"), 0);
    EXPECT_EQ(t.Replace(u"aba", u"-"), 1);
    EXPECT_EQ(t, CString(u"-b"));
}

TEST(CString, CompareNoCaseFoldsAsciiOnly) {
    EXPECT_EQ(CString(u"ABC").CompareNoCase(u"abc"), 0);
    EXPECT_NE(CString(u"\u00C9").CompareNoCase(u"\u00E9"), 0);
    EXPECT_LT(CString(u"a").CompareNoCase(u"B"), 0);
    EXPECT_LT(CString(u"ab").CompareNoCase(u"ABC"), 0);
}

TEST(CString, TrimEditInsertDelete) {
    CString s(u"\t x \r\n");
    EXPECT_EQ(s.Trim(), CString(u"x"));
    CString t(u"--a--");
    EXPECT_EQ(t.Trim(u'-'), CString(u"a"));
    CString u(u"ac");
    u.Insert(1, u'b');
    u.Insert(99, CString(u"d"));
    EXPECT_EQ(u, CString(u"abcd"));
    u.Delete(1, 2);
    EXPECT_EQ(u, CString(u"ad"));
    EXPECT_EQ(u.Remove(u'a'), 1);
}

TEST(CString, Conversions) {
    EXPECT_EQ(CString::FromUtf8("h\xC3\xA9\xF0\x9F\x98\x80").str(), std::u16string(u"h\u00E9\U0001F600"));
    EXPECT_EQ(CString::FromUtf8("a\xFF" "b").str(), std::u16string(u"a\uFFFDb"));
    EXPECT_EQ(CString::FromUtf8("\xE2\x82").str(), std::u16string(u"\uFFFD"));
    EXPECT_EQ(CString(u"h\u00E9\U0001F600").ToUtf8(), "h\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(CString::FromAnsi("\x80\x81\xE9").str(), std::u16string(u"\u20AC\u0081\u00E9"));
    EXPECT_EQ(CString(u"\u20AC\u4E00").ToAnsi(), "\x80?");
    EXPECT_EQ(CString(u"A\u20AC").ToUtf16LE(), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(CString::FromUtf16LE(std::string("A\0\xAC\x20", 4)).str(), std::u16string(u"A\u20AC"));
}
