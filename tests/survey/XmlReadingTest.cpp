// XML reading helpers: typed attribute readers, the boolean rule, the child readers and walkers.
#include "survey/XmlReading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A markup whose main element is <e v="text"/>, ready for the attribute readers.
struct OneAttrib {
    CMarkup xml;
    // The value is pasted into the document as it stands, so it must already be escaped for a
    // double-quoted attribute, as in "a &amp; b".
    explicit OneAttrib(const char16_t* value) {
        CString doc = CString(u"<e v=\"") + value + u"\"/>";
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a
        // void value and gtest cannot use one in a constructor.
        EXPECT_TRUE(xml.SetDoc(doc));
        EXPECT_TRUE(xml.FindElem());
    }
};

// The whole text has to be a number, with blanks allowed around it: "12a" and "1.5" give the
// default -99 and are not cut to 12 or 1.
TEST(XmlReadingTest, GetAttribInt) {
    struct Case {
        const char16_t* text;
        // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // before the minus is applied.
        int value;
    } cases[] = {
        {u"12", 12}, {u" 12", 12}, {u"\t12 \t", 12}, {u"-7", -7}, {u"+3", 3}, {u"0", 0},
        {u"2147483647", 2147483647}, {u"-2147483648", -2147483647 - 1},
        {u"12a", -99}, {u"1.5", -99}, {u"0x10", -99}, {u"", -99}, {u" ", -99}, {u"a", -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        OneAttrib a(c.text);
        // 5 is neither the default nor an expected value, so a reader that leaves out unwritten is
        // caught.
        int out = 5;
        GetAttribInt(a.xml, u"v", -99, &out);
        EXPECT_EQ(out, c.value);
    }
    OneAttrib a(u"1");
    int out = 5;
    GetAttribInt(a.xml, u"missing", -99, &out);
    EXPECT_EQ(out, -99);
}

// Numbers beyond 16 bits wrap instead of giving the default: 70000 - 65536 = 4464, and -32769 +
// 65536 = 32767. The default 77 is kept for text that is no number.
TEST(XmlReadingTest, GetAttribShortKeepsTheLowBits) {
    struct Case {
        const char16_t* text;
        int16_t value;
    } cases[] = {
        {u"70000", 4464}, {u"65535", -1}, {u"32768", -32768}, {u"-32769", 32767}, {u"12", 12},
        {u"-1", -1}, {u"x", 77}, {u"", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        OneAttrib a(c.text);
        int16_t out = 0;
        GetAttribShort(a.xml, u"v", 77, &out);
        EXPECT_EQ(out, c.value);
    }
}

// A decimal comma makes the whole text invalid: "2,5" gives the default -1.0, not 2.0. The
// expected values are exact in binary, so EXPECT_EQ can compare them without a tolerance.
TEST(XmlReadingTest, GetAttribDoubleUsesThePoint) {
    struct Case {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"2.5", 2.5}, {u" -0.125", -0.125}, {u"1e3", 1000.0}, {u"7", 7.0}, {u".5", 0.5},
        {u"2,5", -1.0}, {u"", -1.0}, {u"abc", -1.0}, {u"2.5x", -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        OneAttrib a(c.text);
        double out = 0;
        GetAttribDouble(a.xml, u"v", -1.0, &out);
        EXPECT_EQ(out, c.value);
    }
}

TEST(XmlReadingTest, GetAttribBoolRule) {
    struct Case {
        const char16_t* text;
        // Two columns tell a parsed false from a fallback. "0" is false under both defaults, while
        // "false" follows the default and so differs between them.
        bool whenDefaultFalse, whenDefaultTrue;
    } cases[] = {
        {u"true", true, true}, {u"1", true, true}, {u"-1", true, true}, {u"7", true, true},
        {u" 1 ", true, true}, {u"0", false, false},
        // Kept as written: every other text gives the default, "false" too.
        {u"false", false, true}, {u"TRUE", false, true}, {u"True", false, true}, {u"yes", false, true},
        {u"", false, true}, {u" true", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        OneAttrib a(c.text);
        bool out = false;
        GetAttribBool(a.xml, u"v", false, &out);
        EXPECT_EQ(out, c.whenDefaultFalse);
        GetAttribBool(a.xml, u"v", true, &out);
        EXPECT_EQ(out, c.whenDefaultTrue);
        // ParseXmlBool gets the raw text and has to agree with the attribute reader. That holds
        // for these rows because none contains an entity that the attribute reader would decode
        // first.
        EXPECT_EQ(ParseXmlBool(c.text, true), c.whenDefaultTrue);
    }
    OneAttrib a(u"1");
    bool out = false;
    GetAttribBool(a.xml, u"missing", true, &out);
    EXPECT_TRUE(out);
}

// Only the named entity is decoded: "&amp;" becomes "&", while "&#38;" and the outer blanks stay.
// A missing attribute empties the output instead of leaving "old" in it.
TEST(XmlReadingTest, GetAttribStringIsDecodedOnly) {
    OneAttrib a(u" a &amp; b &#38; ");
    CString out = u"old";
    GetAttribString(a.xml, u"v", &out);
    EXPECT_EQ(out.ToUtf8(), " a & b &#38; ");
    GetAttribString(a.xml, u"missing", &out);
    EXPECT_EQ(out.ToUtf8(), "");
}

TEST(XmlReadingTest, ReadChildTextSearchesForward) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<Resource><InControl>1</InControl><Params>p</Params><Mime>text/html</Mime>"
                           u"<Path/><Extra> p &lt; q </Extra></Resource>"));
    ASSERT_TRUE(xml.FindElem());
    struct Step {
        const char16_t* name;
        const char* text;
    } steps[] = {
        {u"InControl", "1"},
        {u"Mime", "text/html"},
        {u"Params", "dflt"}, // stands before Mime: not seen
        {u"Path", ""},
        {u"Extra", " p < q "},
        {u"InControl", "dflt"},
    };
    // All steps share one markup, so the order of the rows is part of the test. Finding Mime moves
    // past Params; the failed search for Params leaves the position alone, since Path is still
    // found after it. Path is present but empty and gives "", not the default.
    for (const Step& s : steps) {
        SCOPED_TRACE(CString(s.name).ToUtf8());
        CString out = u"stale";
        ReadChildText(xml, s.name, u"dflt", &out);
        EXPECT_EQ(out.ToUtf8(), s.text);
    }
}

// The walkers: each search starts after the last child found, reads inside the
// child and leaves it as the child position; nested children are never met.
TEST(XmlReadingTest, WalkersSearchForwardFromTheChildLeft) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r n='r'><a n='1'/><i n='2'><i n='x'/></i><b n='3'/><i n='4'/>"
                           u"<c n='c'><i n='6'/><a n='7'/><i n='8'/></c><a n='5'/><i n='9'/><i n='10'/></r>"));
    ASSERT_TRUE(xml.FindElem());
    std::string seen;
    auto note = [&] { seen += xml.GetAttrib(u"n").ToUtf8() + ";"; };

    ASSERT_TRUE(xml.FindChildElem(u"a"));
    IntoCurrentChild(xml, note);
    EXPECT_TRUE(IntoChild(xml, u"b", note)); // the i before b is passed over
    EXPECT_TRUE(IntoChild(xml, u"c", [&] {
        note();
        ForEachChild(xml, u"i", note); // c's own children only
        EXPECT_FALSE(IntoChild(xml, u"a", note)); // stands before the last i
    }));
    EXPECT_TRUE(IntoChild(xml, u"a", note)); // the search goes on after c
    ForEachChild(xml, u"i", note);
    EXPECT_FALSE(IntoChild(xml, u"b", note)); // stands before: not seen, read not called
    EXPECT_FALSE(IntoChild(xml, u"i", note));
    EXPECT_EQ(seen, "1;3;c;6;8;5;9;10;");
    // Every walk came back out: the main element is still the root.
    EXPECT_EQ(xml.GetAttrib(u"n").ToUtf8(), "r");
    EXPECT_FALSE(xml.OutOfElem());
}

// The per-language text pattern of the survey readers: the element's own text through
// GetChildText, then each text child's Lid and content.
TEST(XmlReadingTest, PerLanguageTextPattern) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<Question><LongCaption>Colour &amp; size?\r\n"
                           u"<text Lid=\"1036\">Couleur &amp; taille ?</text><text Lid=\"x\">&#233;</text>"
                           u"</LongCaption><ShortCaption/></Question>"));
    ASSERT_TRUE(xml.FindElem(u"Question"));
    ASSERT_TRUE(xml.FindChildElem(u"LongCaption"));
    // This reads the text in front of the nested elements while the position is still on Question,
    // before LongCaption is entered.
    EXPECT_EQ(xml.GetChildText().ToUtf8(), "Colour & size?\r\n");
    ASSERT_TRUE(xml.IntoElem());
    std::string seen;
    while (xml.FindChildElem(u"text")) {
        // The text element must be entered before its Lid and data can be read, as both readers
        // work on the element the markup is in.
        ASSERT_TRUE(xml.IntoElem());
        int lid = 0;
        GetAttribInt(xml, u"Lid", 0, &lid);
        seen += std::to_string(lid) + "=" + xml.GetData().ToUtf8() + ";";
        // Stepping out makes LongCaption the parent again, so the next search goes on behind this
        // text element. Without it the loop would look for children inside the text.
        ASSERT_TRUE(xml.OutOfElem());
    }
    // Back to Question, so that ShortCaption, a sibling of LongCaption, can be found below.
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(seen, "1036=Couleur & taille ?;0=&#233;;");
    CString shortCaption = u"x";
    ReadChildText(xml, u"ShortCaption", u"none", &shortCaption);
    EXPECT_EQ(shortCaption.ToUtf8(), "");
}

} // namespace
