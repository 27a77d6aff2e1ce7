// Property lists: the three text forms, the getters, the case flag and the
// comparator binding across copies and moves.
#include "survey/CPropertyList.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/CInvalidArgException.h"

namespace {

using Entries = std::vector<std::pair<CString, CString>>;

// Flattens the map into a vector in its own iteration order. Comparing two results therefore
// checks the sort order and the exact spelling of the names, not just which entries exist.
Entries ValuesOf(const CPropertyList& list) {
    Entries out;
    for (const auto& [name, value] : list.Values()) out.emplace_back(name, value);
    return out;
}

std::vector<std::pair<CString, int32_t>> CompanionsOf(const CPropertyList& list) {
    std::vector<std::pair<CString, int32_t>> out;
    for (const auto& [name, value] : list.Companions()) out.emplace_back(name, value);
    return out;
}

TEST(CPropertyListTest, SetTextTable) {
    struct Case {
        const char16_t* text;
        Entries values;
    } cases[] = {
        {u"a = \"1\" b = \"say \\\"hi\\\"\" ", {{u"a", u"1"}, {u"b", u"say \"hi\""}}},
        {u"x=\"line\\none\\rtwo\"", {{u"x", u"line\none\rtwo"}}},
        {u"x = \"a\\tb\\\\c\"", {{u"x", u"ab\\c"}}},
        {u"x = \"trail\\", {}},
        // Spaces only are skipped after '='; a tab is not a space there.
        {u"x =\t\"1\"", {}},
        // What lies between entries starts the next name and is trimmed of white space only.
        {u"a = \"1\" , b = \"2\"", {{u", b", u"2"}, {u"a", u"1"}}},
        {u"  spaced name\t = \"v\"", {{u"spaced name", u"v"}}},
        // An unquoted value stops the parse; the entries before it stay.
        {u"a = \"1\" b = 2 c = \"3\"", {{u"a", u"1"}}},
        {u"a = \"1\" b = \"open", {{u"a", u"1"}}},
        {u"a = \"1\" a = \"2\"", {{u"a", u"2"}}},
        {u"no equals here", {}},
        {u"e = \"\"", {{u"e", u""}}},
        // Compact form: name U+0001 value U+0002, U+0003 for a carriage return.
        {u"x\x0001y\x0002", {{u"x", u"y"}}},
        {u" x \x0001" u"a\x0003" u"b\x0002z\x0001\x0002", {{u"x", u"a\rb"}, {u"z", u""}}},
        {u"\x0002", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        CPropertyList list;
        // An entry set beforehand shows that SetText replaces the values, even when the new text
        // yields none.
        list.SetValue(u"old", u"gone");
        list.SetText(c.text);
        EXPECT_EQ(ValuesOf(list), c.values);
    }
}

// Names from the compact form must survive being written as name = "value" and parsed again. That
// is why they are trimmed on reading and why one containing '=' is skipped: the text form would
// split it at that sign.
TEST(CPropertyListTest, ListsReadFromATextStoreAndReloadTheSame) {
    struct Case {
        const char* label;
        const char16_t* text;
        // A compact name runs to the next U+0001 even across a U+0002, and its value then runs to
        // the next U+0002 and may itself contain U+0001. Names that become equal after trimming
        // overwrite each other, so "a" followed by " a " leaves one entry, "two".
        Entries values;
    } cases[] = {
        // Compact names: trimmed as the text form trims them; one holding '=' is skipped.
        {"equals inside", u"a=b\x0001lost\x0002keep\x0001k\x0002=\x0001x\x0002", {{u"keep", u"k"}}},
        {"blanks and tabs around", u" \tpad \t\x0001v\x0002", {{u"pad", u"v"}}},
        {"every trimmed unit", u"\t\n\v\f\x0003 n\x0003 \f\v\n\t\x0001v\x0002", {{u"n", u"v"}}},
        {"trimmed onto another", u"a\x0001one\x0002 a \x0001two\x0002", {{u"a", u"two"}}},
        {"trimmed to nothing", u"  \x0001v\x0002", {{u"", u"v"}}},
        {"empty name", u"\x0001v\x0002", {{u"", u"v"}}},
        {"quote", u"q\"n\x0001\"v\"\x0002", {{u"q\"n", u"\"v\""}}},
        {"backslashes", u"a\\b\\\x0001" u"c\\\x0002", {{u"a\\b\\", u"c\\"}}},
        {"inner white space", u"a b\tc\nd\x0001v\x0002", {{u"a b\tc\nd", u"v"}}},
        {"control characters", u"\x0004" u"a\x001F\x0002" u"b\x0001\x0001v\x0002",
         {{u"\x0004" u"a\x001F\x0002" u"b", u"\x0001v"}}},
        {"companion", u"n\x0001v\x0002n[T] \x0001 7\x0002", {{u"n", u"v"}}},
        // The text form already reads back as it is written.
        {"text form between entries", u"a = \"1\" , b = \"2\"", {{u", b", u"2"}, {u"a", u"1"}}},
        {"text form padded name", u"  spaced name\t = \"v\"", {{u"spaced name", u"v"}}},
        {"text form escapes", u"x = \"a\\tb\\\\c\\n\"", {{u"x", u"ab\\c\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CPropertyList list(c.text);
        EXPECT_EQ(ValuesOf(list), c.values);
        const CString stored = list.GetText();
        CPropertyList reloaded(stored);
        EXPECT_EQ(ValuesOf(reloaded), ValuesOf(list));
        // Compared with the first list and not with the table, since the table holds no
        // companions.
        EXPECT_EQ(CompanionsOf(reloaded), CompanionsOf(list));
        // Writing a second time must give the same text, so repeated saving does not alter a list.
        EXPECT_EQ(reloaded.GetText(), stored);
    }
}

TEST(CPropertyListTest, GetTextWritesEscapesAndReadsBack) {
    CPropertyList list(u"a = \"1\" b = \"q\\\"x\" ");
    EXPECT_EQ(list.GetText(), CString(u"a = \"1\" b = \"q\\\"x\" "));

    CPropertyList odd;
    odd.SetValue(u"v", u"l1\nl2\r\"\\\t");
    const CString text = odd.GetText();
    // The tab is written raw while the other special characters are escaped. The parser would
    // discard a \t escape, so escaping the tab would lose it on reading.
    EXPECT_EQ(text, CString(u"v = \"l1\\nl2\\r\\\"\\\\\t\" "));
    CPropertyList back(text);
    EXPECT_EQ(ValuesOf(back), ValuesOf(odd));

    EXPECT_EQ(CPropertyList().GetText(), CString());
}

TEST(CPropertyListTest, GetTextGrowsPastItsFirstBuffer) {
    CPropertyList list;
    // Five values of 3000 characters make a text of over 15,000, enough to show truncation or a
    // damaged join if growing went wrong.
    const CString big(u'x', 3000);
    for (char16_t c = u'a'; c <= u'e'; ++c) list.SetValue(CString(c), big);
    CPropertyList back(list.GetText());
    EXPECT_EQ(ValuesOf(back), ValuesOf(list));
}

TEST(CPropertyListTest, CompanionsFromTheTextForm) {
    CPropertyList list(u"a = \"1\" a[T] = \"7\" b[T] = \"3\" ");
    // A name ending in [T] is a companion only when the name before it is among the values. There
    // is no b here, so b[T] stays an ordinary value with the text "3".
    EXPECT_EQ(ValuesOf(list), (Entries{{u"a", u"1"}, {u"b[T]", u"3"}}));
    EXPECT_EQ(CompanionsOf(list), (std::vector<std::pair<CString, int32_t>>{{u"a", 7}}));
    // Values are written first and companions after them. Reading depends on the owner being
    // known, and this order provides it.
    EXPECT_EQ(list.GetText(), CString(u"a = \"1\" b[T] = \"3\" a[T] = \"7\" "));

    // Companions are not cleared by SetText; read ones are added or replaced.
    list.SetText(u"c = \"x\" c[T] = \" -12z\" a = \"2\" a[T] = \"junk\" ");
    EXPECT_EQ(ValuesOf(list), (Entries{{u"a", u"2"}, {u"c", u"x"}}));
    // Companion numbers are read leniently: " -12z" gives -12 and "junk" gives 0, which replaces
    // the earlier 7 for a.
    EXPECT_EQ(CompanionsOf(list), (std::vector<std::pair<CString, int32_t>>{{u"a", 0}, {u"c", -12}}));
    list.SetText(CString());
    EXPECT_TRUE(list.Values().empty());
    EXPECT_EQ(list.Companions().size(), 2u);

    // The empty name has its companion too.
    CPropertyList unnamed(u" = \"x\" [T] = \"4\" ");
    EXPECT_EQ(ValuesOf(unnamed), (Entries{{u"", u"x"}}));
    EXPECT_EQ(CompanionsOf(unnamed), (std::vector<std::pair<CString, int32_t>>{{u"", 4}}));
    EXPECT_EQ(unnamed.GetText(), CString(u" = \"x\" [T] = \"4\" "));
}

TEST(CPropertyListTest, SetListTable) {
    struct Case {
        const char16_t* text;
        // Quotes protect commas, and anything between a closing quote and the next comma is
        // ignored. An entry without a colon does not end at its comma; the name runs on to the
        // next colon, giving "broken, c". An open quote ends the parse but keeps the earlier
        // entries.
        Entries values;
    } cases[] = {
        {u"width: 12 , title: \"a, b\", x:y", {{u"title", u"a, b"}, {u"width", u"12"}, {u"x", u"y"}}},
        {u" n :  \"q\\\"\\n\" junk, m: 2", {{u"m", u"2"}, {u"n", u"q\"\n"}}},
        {u"a: 1, b: \"open", {{u"a", u"1"}}},
        {u"a: 1, broken, c: 3", {{u"a", u"1"}, {u"broken, c", u"3"}}},
        {u"a: 1, a: 2", {{u"a", u"2"}}},
        {u"a:", {{u"a", u""}}},
        {u"nothing", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        CPropertyList list;
        list.SetCompanion(u"kept", 5);
        list.SetValue(u"old", u"gone");
        list.SetList(c.text);
        EXPECT_EQ(ValuesOf(list), c.values);
        // SetList replaces the values but leaves the companions alone, so the one set above
        // remains.
        EXPECT_EQ(list.Companions().size(), 1u);
    }
}

TEST(CPropertyListTest, TypedGetters) {
    CPropertyList list(u"i = \" 42 \" big = \"70000\" d = \"2.5\" z = \"0\" t = \"abc\" f = \"1.5\" ");
    struct Case {
        const char16_t* name;
        // The integer getters share one test of the text: surrounding spaces are accepted, but
        // "2.5" is refused and not truncated. GetDouble accepts both kinds.
        bool isLong, isDouble;
        int32_t longValue;
        // GetShort succeeds on a number that does not fit and keeps the low 16 bits: 70000 - 65536
        // = 4464.
        int16_t shortValue;
        double doubleValue;
    } cases[] = {
        {u"i", true, true, 42, 42, 42.0},
        {u"big", true, true, 70000, 4464, 70000.0},
        {u"d", false, true, 0, 0, 2.5},
        {u"z", true, true, 0, 0, 0.0},
        {u"t", false, false, 0, 0, 0.0},
        {u"f", false, true, 0, 0, 1.5},
        {u"missing", false, false, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // These starting values reveal whether a getter wrote to its output. After a failure they
        // must still be there, so callers can preload a default.
        int32_t l = -5;
        int16_t s = -5;
        bool b = true;
        double d = -5;
        EXPECT_EQ(list.GetLong(c.name, &l), c.isLong);
        EXPECT_EQ(list.GetShort(c.name, &s), c.isLong);
        EXPECT_EQ(list.GetBool(c.name, &b), c.isLong);
        EXPECT_EQ(list.GetDouble(c.name, &d), c.isDouble);
        EXPECT_EQ(l, c.isLong ? c.longValue : -5);
        EXPECT_EQ(s, c.isLong ? c.shortValue : -5);
        EXPECT_EQ(b, c.isLong ? c.longValue != 0 : true);
        EXPECT_EQ(d, c.isDouble ? c.doubleValue : -5);
    }
    CString out = u"stale";
    EXPECT_FALSE(list.GetValue(u"missing", &out));
    // GetValue differs from the typed getters here: when the name is missing it empties the
    // output.
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(list.GetValue(u"d", &out));
    EXPECT_EQ(out, CString(u"2.5"));
    EXPECT_EQ(list.GetString(u"missing", u"def"), CString(u"def"));
    EXPECT_EQ(list.GetString(u"t", u"def"), CString(u"abc"));
}

TEST(CPropertyListTest, CaseFlag) {
    CPropertyList exact;
    exact.SetList(u"Name: 1, name: 2");
    EXPECT_EQ(exact.Values().size(), 2u);
    CString v;
    EXPECT_FALSE(exact.GetValue(u"NAME", &v));

    CPropertyList browser;
    browser.SetCaseInsensitive(true);
    browser.SetList(u"Name: 1, name: 2");
    // The second entry matches the first regardless of case, so it replaces the value while the
    // first spelling, "Name", stays as the key.
    EXPECT_EQ(ValuesOf(browser), (Entries{{u"Name", u"2"}}));
    EXPECT_TRUE(browser.GetValue(u"NAME", &v));
    EXPECT_EQ(v, CString(u"2"));
}

TEST(CPropertyListTest, ChangingTheCaseFlagResorts) {
    CPropertyList list(u"b = \"1\" B = \"2\" a = \"3\" C = \"4\" ");
    list.SetCompanion(u"x", 1);
    list.SetCompanion(u"X", 2);
    // By code unit, capitals first.
    EXPECT_EQ(ValuesOf(list), (Entries{{u"B", u"2"}, {u"C", u"4"}, {u"a", u"3"}, {u"b", u"1"}}));
    list.SetCaseInsensitive(true);
    // Names that now compare equal collapse to one. The survivor is the one that came first in the
    // old order, so B = 2 stays and b = 1 is lost; the companions X and x follow the same rule.
    EXPECT_EQ(ValuesOf(list), (Entries{{u"a", u"3"}, {u"B", u"2"}, {u"C", u"4"}}));
    EXPECT_EQ(CompanionsOf(list), (std::vector<std::pair<CString, int32_t>>{{u"X", 2}}));
    CString v;
    EXPECT_TRUE(list.GetValue(u"c", &v));
    list.SetCaseInsensitive(false);
    // Switching back only sorts again. The entry dropped by the merge does not return.
    EXPECT_EQ(ValuesOf(list), (Entries{{u"B", u"2"}, {u"C", u"4"}, {u"a", u"3"}}));
    EXPECT_FALSE(list.GetValue(u"c", &v));
}

TEST(CPropertyListTest, CopiesAndMovesFollowTheirOwnFlag) {
    // Held by pointer so that the source can be destroyed before its copies are used. A comparator
    // still bound to the source's flag would then read freed memory.
    auto source = std::make_unique<CPropertyList>();
    source->SetCaseInsensitive(true);
    source->SetList(u"Alpha: 1, beta: 2");
    source->SetCompanion(u"Gamma", 3);

    CPropertyList copy(*source);
    CPropertyList assigned;
    assigned = *source;
    CPropertyList moved(std::move(*source));
    CPropertyList moveAssigned;
    moveAssigned = CPropertyList(moved);
    source.reset(); // the lists must no longer look at it

    for (CPropertyList* list : {&copy, &assigned, &moved, &moveAssigned}) {
        CString v;
        EXPECT_TRUE(list->GetValue(u"ALPHA", &v));
        EXPECT_EQ(v, CString(u"1"));
        EXPECT_TRUE(list->GetValue(u"Beta", &v));
        int32_t n = 0;
        list->SetCompanion(u"gamma", 9);
        // "gamma" has to find the existing "Gamma". A size of 2 would mean that the companions had
        // lost the case setting in the copy or move.
        EXPECT_EQ(list->Companions().size(), 1u);
        EXPECT_EQ(list->Companions().begin()->second, 9);
        // Each list's flag is its own.
        list->SetCaseInsensitive(false);
        // The flag is changed on each list in turn, and the lists still to come must go on
        // matching without regard to case.
        EXPECT_FALSE(list->GetValue(u"ALPHA", &v));
        EXPECT_FALSE(list->GetLong(u"BETA", &n));
    }
}

TEST(CPropertyListTest, Arrays) {
    CPropertyList list(u"b = \"2\" a = \"1\" ");
    list.SetCompanion(u"c", 3);
    CStringArray names, values;
    names.Add(u"stale");
    list.GetArrays(&names, &values);
    // The stale name is gone and the companion c is not included, which leaves just the two
    // values, in sorted order.
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], CString(u"a"));
    EXPECT_EQ(values[1], CString(u"2"));

    CStringArray newNames, newValues;
    newNames.Add(u"x");
    newNames.Add(u"y");
    newValues.Add(u"1");
    EXPECT_THROW(list.SetArrays(newNames, newValues), CInvalidArgException);
    // The mismatch is reported only after the old values have been cleared and the complete pairs
    // stored. A caller that catches the exception finds x = 1 and not the previous content.
    EXPECT_EQ(ValuesOf(list), (Entries{{u"x", u"1"}}));
    newValues.Add(u"2");
    list.SetArrays(newNames, newValues);
    EXPECT_EQ(ValuesOf(list), (Entries{{u"x", u"1"}, {u"y", u"2"}}));
}

} // namespace
