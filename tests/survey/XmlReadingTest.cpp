// XML reading helpers: typed attribute readers, the boolean rule and the child readers.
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

// Text that is no whole number gives 0 or false, so "1.2" is version 0. Unlike GetAttribBool, the
// showcontrol reader takes "true" as false; only a number other than zero, such as -2, turns it
// on.
TEST(XmlReadingTest, VersionAndShowControlChildren) {
    struct Case {
        const char16_t* doc;
        int version;
        bool show;
    } cases[] = {
        {u"<info><version>3</version><showcontrol>1</showcontrol></info>", 3, true},
        {u"<info><version> 12 </version><showcontrol>-2</showcontrol></info>", 12, true},
        {u"<info><version>1.2</version><showcontrol>0</showcontrol></info>", 0, false},
        {u"<info><version>x</version><showcontrol>true</showcontrol></info>", 0, false},
        {u"<info/>", 0, false},
        // Forward only: showcontrol before version is not seen.
        {u"<info><showcontrol>1</showcontrol><version>4</version></info>", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.doc).ToUtf8());
        CMarkup xml;
        ASSERT_TRUE(xml.SetDoc(c.doc));
        ASSERT_TRUE(xml.FindElem());
        // Both start values differ from the fallbacks 0 and false, so the <info/> case proves that
        // the readers write their outputs.
        int version = -1;
        bool show = true;
        // The version is read first because the search only moves forward. In the last case this
        // passes showcontrol, which then reads as false.
        ReadVersionChild(xml, &version);
        ReadShowControlChild(xml, &show);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(show, c.show);
    }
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
