// SurveyXmlFields: per-language texts (own text, text children, Lid rules) and
// version lists.
#include "survey/SurveyXmlFields.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/survey/ModelTestSupport.h"

namespace {

// Each test opens a small fragment with the markup on Q, runs one reader and compares its whole
// output with the expected one. The outputs are filled beforehand, so a reader that added to old
// content would fail. Child searches run forward from the current position, which makes the order
// of reads on one markup matter.
TEST(SurveyXmlFields, ReadTranslatedText) {
    const struct {
        const char16_t* xml;
        // Keyed by Lid. A missing or non-numeric Lid counts as 0, so in the second case "Null" is
        // stored under 0 and then replaced by "Again".
        TranslationMap expected;
    } cases[] = {
        {u"<Q><LongCaption>Hello<text Lid='1036'>Bonjour</text></LongCaption></Q>",
         {{1033, u"Hello"}, {1036, u"Bonjour"}}},
        {u"<Q><LongCaption>Hello<text>Null</text><text Lid='x'>Again</text></LongCaption></Q>",
         {{1033, u"Hello"}, {0, u"Again"}}},
        // A text of the default language replaces the own text.
        {u"<Q><LongCaption>Hello<text Lid='1033'>Hi</text></LongCaption></Q>", {{1033, u"Hi"}}},
        {u"<Q><LongCaption/></Q>", {{1033, u""}}},
        {u"<Q><LongCaption> a &amp; b &#233; <![CDATA[x]]></LongCaption></Q>", {{1033, u" a & b &#233; <![CDATA[x]]>"}}},
        {u"<Q><LongCaption>Line\r\nTwo<text Lid='7'><![CDATA[<b>]]></text></LongCaption></Q>",
         {{1033, u"Line\r\nTwo"}, {7, u"<b>"}}},
        {u"<Q><ShortCaption>x</ShortCaption></Q>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.xml).ToUtf8());
        CMarkup xml;
        ASSERT_TRUE(OpenFragment(xml, c.xml, u"Q"));
        // The entry under 5 has to vanish in every case, even the last one, where Q has no
        // LongCaption.
        TranslationMap map{{5, u"old"}};
        ReadTranslatedText(xml, u"LongCaption", &map, 1033);
        EXPECT_EQ(map, c.expected);
    }
}

TEST(SurveyXmlFields, LaterSiblingsStillFoundAfterATranslatedText) {
    CMarkup xml;
    ASSERT_TRUE(OpenFragment(xml, u"<Q><A>1<text Lid='2'>x</text></A><B>2</B></Q>", u"Q"));
    TranslationMap a, b;
    ReadTranslatedText(xml, u"A", &a, 1);
    ReadTranslatedText(xml, u"B", &b, 1);
    EXPECT_EQ(b, (TranslationMap{{1, u"2"}}));
    ReadTranslatedText(xml, u"A", &a, 1); // behind the child position now
    // The first read had filled a, so a failed search clears the map too.
    EXPECT_TRUE(a.empty());
}

TEST(SurveyXmlFields, ReadVersionsAttribute) {
    const struct {
        const char16_t* xml;
        // Blanks are trimmed, "x" and the empty piece are skipped, and -1 wraps to 0xFFFFFFFF.
        std::vector<DWORD> ids;
    } cases[] = {
        {u"<Q Versions='1;2;3'/>", {1, 2, 3}},
        {u"<Q Versions=' 4 ;x;;-1'/>", {4, 0xFFFFFFFFu}},
        {u"<Q/>", {}},
    };
    for (const auto& c : cases) {
        CMarkup xml;
        ASSERT_TRUE(OpenFragment(xml, c.xml, u"Q"));
        CDWordArray ids;
        ids.Add(99);
        ReadVersionsAttribute(xml, &ids);
        EXPECT_EQ(std::vector<DWORD>(ids.begin(), ids.end()), c.ids);
    }
}

} // namespace
