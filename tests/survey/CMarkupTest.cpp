// CMarkup: parsing verdicts, the three positions, texts cut from the source, the writer's form.
#include "survey/CMarkup.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/U8.h"

namespace {

TEST(CMarkupTest, SetDocVerdicts) {
    struct Case {
        // The text is held as a string with its length because one case contains a NUL. Taken from
        // a bare pointer, that text would end after the x and no longer test the NUL among its 10
        // units.
        std::u16string text;
        bool ok;
    } cases[] = {
        {u"<a/>", true},
        {u"<a></a>", true},
        {u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a x='1' />\r\n", true},
        {u"\uFEFF<a>x</a>", true},
        {u"<!--c--><?p q?><a/><!--after-->", true},
        {u"<a:b x:y=\"1\"/>", true},
        {u"", false},
        {u"  \r\n", false},
        {u"just text", false},
        {u"<!--only a comment-->", false},
        {u"<a>", false},
        {u"</a>", false},
        {u"<a></b>", false},
        {u"<a><b></a></b>", false},
        {u"<1a/>", false},
        {u"<a b=1/>", false},
        {u"<a b='1'c='2'/>", false},
        {u"<a/ >", false},
        {u"<a><!DOCTYPE x></a>", false},
        {u"<a>< b</a>", false},
        {u"<a/><", false},
        {u"<a><![CDATA[open</a>", false},
        {u"<a><!-- open</a>", false},
        // A broken declaration ends at the first "?>" and leaves no element.
        {u"<?xml /><g?>", false},
        {u"<?xml /><Le ID=\"\r\r><e;mlu />/>mLu>\r<g\r?>\r\r?\"/>B", false},
        {u"<?xml version='1.0' ?>\r\n<!--c--><a/>", true},
        {u"<a/><?xml late?>", false},
        {u"<r><c><?xml /><g?>tc</c></r>", false}, // no declaration inside an element
        {u"<r><c>tc<?XML v?></c></r>", false},
        {u"<r><?xml-stylesheet href='s'?><?xmlx?></r>", true},
        {std::u16string(u"<a>x\0y</a>", 10), false}, // NUL
        {u"<a>\xD800</a>", false},                     // lone surrogate
        {u"<a>\xDC00\xD800</a>", false},
        {u"<a>\U0001D11E</a>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CString(c.text)));
        CMarkup xml;
        EXPECT_EQ(xml.SetDoc(CString(c.text)), c.ok);
        // FindElem has to agree with the verdict: an accepted document has an element to stand on,
        // and a refused one offers none, even if its beginning was well formed.
        EXPECT_EQ(xml.FindElem(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(xml.FindChildElem());
            EXPECT_FALSE(xml.IntoElem());
        }
    }
}

TEST(CMarkupTest, FailedSetDocEmptiesTheTree) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r><a>x</a></r>"));
    ASSERT_TRUE(xml.FindChildElem(u"a"));
    // The positions from the first document must not survive, or the searches below would still
    // find r and a. The refused text itself is kept, and GetDoc returns it.
    EXPECT_FALSE(xml.SetDoc(u"<r><a>x</a>"));
    EXPECT_FALSE(xml.FindElem(u"r"));
    EXPECT_FALSE(xml.FindChildElem(u"a"));
    EXPECT_EQ(U8(xml.GetChildData()), "");
    EXPECT_EQ(U8(xml.GetData()), "");
    EXPECT_EQ(U8(xml.GetDoc()), "<r><a>x</a>");
}

TEST(CMarkupTest, GetDocGivesTheTextAsSet) {
    // The samples hold what a writer would tend to normalise: doubled spaces, single quotes, a
    // line break inside an attribute value, a numeric reference and a leading byte order mark.
    const char16_t* docs[] = {
        u"<a/>",
        u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE a>\r\n<a  b = 'v\r\n' >\r\n<!--c-->&#13;\r\n</a >\r\n",
        u"\uFEFF<a>\u00E9\u20AC\U0001D11E</a>",
    };
    for (const char16_t* d : docs) {
        CMarkup xml;
        ASSERT_TRUE(xml.SetDoc(d));
        EXPECT_EQ(xml.GetDoc(), CString(d));
    }
}

TEST(CMarkupTest, ChildSearchOnlyGoesForward) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r><a/><b/><c/><b/></r>"));
    // Without a main position the root becomes it.
    EXPECT_TRUE(xml.FindChildElem(u"b"));
    EXPECT_FALSE(xml.FindChildElem(u"a")); // stands before the b found
    EXPECT_FALSE(xml.FindChildElem(u"zz")); // a failure leaves the child at b
    EXPECT_TRUE(xml.FindChildElem(u"c"));
    EXPECT_TRUE(xml.FindChildElem(u"b"));
    EXPECT_FALSE(xml.FindChildElem(u"b"));
    EXPECT_FALSE(xml.FindChildElem());
    // FindElem resets the child position.
    ASSERT_TRUE(xml.SetDoc(u"<r><a/><b/></r>"));
    EXPECT_TRUE(xml.FindElem(u"r"));
    EXPECT_TRUE(xml.FindChildElem(u"b"));
    EXPECT_FALSE(xml.FindElem(u"r")); // no second r; nothing moves
    // The failed FindElem has not reset the child position. It is still on b, and a lies before
    // it.
    EXPECT_FALSE(xml.FindChildElem(u"a"));
}

TEST(CMarkupTest, NamesCompareExactly) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<Survey Ab=\"1\" \u00E9\u00FC=\"2\"><question/><Question/><\u00E9t\u00E9/></Survey>"));
    // Case, a shorter name and a longer one are refused. These failures leave the position alone,
    // so the exact name is still found afterwards.
    EXPECT_FALSE(xml.FindElem(u"survey"));
    EXPECT_FALSE(xml.FindElem(u"Surve"));
    EXPECT_FALSE(xml.FindElem(u"SurveyX"));
    EXPECT_TRUE(xml.FindElem(u"Survey"));
    EXPECT_EQ(U8(xml.GetAttrib(u"ab")), "");
    EXPECT_EQ(U8(xml.GetAttrib(u"Ab")), "1");
    EXPECT_EQ(U8(xml.GetAttrib(u"\u00E9\u00FC")), "2");
    EXPECT_TRUE(xml.FindChildElem(u"Question"));
    EXPECT_TRUE(xml.FindChildElem(u"\u00E9t\u00E9"));
}

TEST(CMarkupTest, SectionReaderPattern) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<Survey>\r\n"
                           u" <Languages><Language ID=\"9\"/><!--x--><Language ID=\"12\"/></Languages>\r\n"
                           u" <Questions><Question ID=\"5\"><Questions><Question ID=\"6\"/></Questions></Question>"
                           u"<Question ID=\"7\"/></Questions>\r\n"
                           u"</Survey>"));
    ASSERT_TRUE(xml.FindElem(u"Survey"));
    std::string ids;
    // This is how a reader takes a section: find it as a child, step in, visit the items one by
    // one, step out. A missing section returns false before any step is made, so the caller's main
    // position stays where it was.
    auto section = [&](const char16_t* name, const char16_t* item) {
        if (!xml.FindChildElem(name)) return false;
        xml.IntoElem();
        while (xml.FindChildElem(item)) {
            xml.IntoElem();
            ids += U8(xml.GetAttrib(u"ID")) + ",";
            // Stepping out makes the item just read the child position, and the next search goes
            // on behind it. Without this step the loop would look for further items inside the
            // item.
            EXPECT_TRUE(xml.OutOfElem());
        }
        return xml.OutOfElem();
    };
    EXPECT_TRUE(section(u"Languages", u"Language"));
    EXPECT_TRUE(section(u"Questions", u"Question"));
    EXPECT_EQ(ids, "9,12,5,7,"); // nested questions are the nested section's
    // The section left is the child position: an earlier section is not seen again.
    EXPECT_FALSE(xml.FindChildElem(u"Languages"));
    // Survey is the main element again and stands at the top, so there is nothing left to step out
    // of. This shows that the section calls were balanced.
    EXPECT_FALSE(xml.OutOfElem());
}

TEST(CMarkupTest, IntoAndOutOfElemEdges) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r><a><x/></a><b/></r>"));
    EXPECT_FALSE(xml.IntoElem()); // no main element yet
    EXPECT_FALSE(xml.OutOfElem());
    ASSERT_TRUE(xml.FindElem());
    // Into without a child position: no main, the next FindElem starts at the first child.
    EXPECT_TRUE(xml.IntoElem());
    EXPECT_EQ(U8(xml.GetAttrib(u"any")), "");
    EXPECT_TRUE(xml.FindElem(u"b"));
    // a stands before b, so the search fails and b stays the main element, which is what the next
    // step out turns into the child position.
    EXPECT_FALSE(xml.FindElem(u"a"));
    EXPECT_TRUE(xml.OutOfElem());
    // Leaving puts the child position on b: the search goes on after it.
    EXPECT_FALSE(xml.FindChildElem(u"a"));
    EXPECT_FALSE(xml.OutOfElem());
    // From a fresh start inside a parent with no main, FindChildElem takes its first child.
    ASSERT_TRUE(xml.SetDoc(u"<r><a><x/></a><b/></r>"));
    ASSERT_TRUE(xml.FindElem());
    ASSERT_TRUE(xml.IntoElem());
    EXPECT_TRUE(xml.FindChildElem(u"x"));
}

TEST(CMarkupTest, ElementTexts) {
    // The root r holds the child c; data and text are the child's.
    struct Case {
        const char16_t* doc;
        // Data is given only for an element without child elements. CDATA is unwrapped only if the
        // content begins with it: a blank before it leaves the whole as written, and text after
        // its end is dropped, so that x followed by tail gives x.
        const char* data;
        // Five names are decoded, lt, gt, amp, apos and quot, and only once: &amp;lt; gives &lt;
        // and not a bracket. Numeric references, other names and forms without the semicolon stay
        // as they are.
        const char* text;
    } cases[] = {
        {u"<r><c>x</c></r>", "x", "x"},
        {u"<r><c/></r>", "", ""},
        {u"<r><c></c></r>", "", ""},
        {u"<r><c>  a \t</c></r>", "  a \t", "  a \t"},
        {u"<r><c> \r\n\t</c></r>", " \r\n\t", " \r\n\t"},
        {u"<r><c>a\r\nb\r</c></r>", "a\r\nb\r", "a\r\nb\r"},
        {u"<r><c>&lt;&gt;&amp;&apos;&quot;</c></r>", "<>&'\"", "<>&'\""},
        {u"<r><c>&amp;lt;</c></r>", "&lt;", "&lt;"}, // one decoding only
        {u"<r><c>&#65;&#x42;&#13;&nbsp;&eacute;</c></r>", "&#65;&#x42;&#13;&nbsp;&eacute;",
         "&#65;&#x42;&#13;&nbsp;&eacute;"},
        {u"<r><c>a & b &lt &amp</c></r>", "a & b &lt &amp", "a & b &lt &amp"},
        {u"<r><c><![CDATA[<b>&amp;</b>]]></c></r>", "<b>&amp;</b>", "<b>&amp;</b>"},
        {u"<r><c><![CDATA[x]]>tail</c></r>", "x", "x"},
        {u"<r><c><![CDATA[]]></c></r>", "", ""},
        {u"<r><c> <![CDATA[x]]></c></r>", " <![CDATA[x]]>", " <![CDATA[x]]>"},
        {u"<r><c>a<!--n-->b<?p v?></c></r>", "a<!--n-->b<?p v?>", "a<!--n-->b<?p v?>"},
        {u"<r><c>\u00E9\u20AC\U0001D11E</c></r>", "\u00E9\u20AC\U0001D11E", "\u00E9\u20AC\U0001D11E"},
        // Mixed content: no data, the text before the first child element.
        {u"<r><c>x<e/></c></r>", "", "x"},
        {u"<r><c> \r\n <e/> </c></r>", "", " \r\n "},
        {u"<r><c><e/>x</c></r>", "", ""},
        {u"<r><c>Hello &amp; bye\r\n<text Lid=\"12\">Salut</text></c></r>", "", "Hello & bye\r\n"},
        {u"<r><c><![CDATA[q]]><e/></c></r>", "", "<![CDATA[q]]>"},
        {u"<r><c>a<!--n--><e>z</e>b</c></r>", "", "a<!--n-->"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CString(c.doc)));
        CMarkup xml;
        ASSERT_TRUE(xml.SetDoc(c.doc));
        ASSERT_TRUE(xml.FindChildElem(u"c"));
        // The same content is read in two ways, as the child's data from outside and as the main
        // element's data after stepping in. The two must agree.
        EXPECT_EQ(U8(xml.GetChildData()), c.data);
        EXPECT_EQ(U8(xml.GetChildText()), c.text);
        EXPECT_EQ(U8(xml.GetData()), ""); // the root has a child element
        ASSERT_TRUE(xml.IntoElem());
        EXPECT_EQ(U8(xml.GetData()), c.data);
    }
}

TEST(CMarkupTest, TextsWithoutAPosition) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r a=\"1\">t</r>"));
    // The document was accepted, but no element has been chosen yet, so the reads give empty
    // texts. FindElem then makes the root's text readable, while the child reads stay empty for
    // want of a child.
    EXPECT_EQ(U8(xml.GetData()), "");
    EXPECT_EQ(U8(xml.GetAttrib(u"a")), "");
    EXPECT_EQ(U8(xml.GetChildData()), "");
    EXPECT_EQ(U8(xml.GetChildText()), "");
    ASSERT_TRUE(xml.FindElem());
    EXPECT_EQ(U8(xml.GetData()), "t");
    EXPECT_EQ(U8(xml.GetChildData()), "");
    EXPECT_EQ(U8(xml.GetChildText()), "");
}

TEST(CMarkupTest, Attributes) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r a=\"1 &amp; 2\" b='x&#10;y' c=\"\" d=\"a\r\nb\tc\" e=\"  sp  \" f='&quot;q&apos;'"
                           u" g=\"&lt;&gt;&nbsp;\" h=\"&e;\" a=\"second\"/>"));
    ASSERT_TRUE(xml.FindElem());
    struct Case {
        // An absent attribute and one with an empty value both read as empty text, so a caller
        // can't tell c from missing. Names are matched with their case, which is why A finds
        // nothing.
        const char16_t* name;
        const char* value;
    } cases[] = {
        {u"a", "1 & 2"},      // the first of two
        {u"b", "x&#10;y"},    // numeric references stay
        {u"c", ""},
        {u"d", "a\r\nb\tc"},  // no white-space normalisation
        {u"e", "  sp  "},
        {u"f", "\"q'"},
        {u"g", "<>&nbsp;"},
        {u"h", "&e;"},
        {u"missing", ""},
        {u"A", ""},
        {u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CString(c.name)));
        EXPECT_EQ(U8(xml.GetAttrib(c.name)), c.value);
    }
}

TEST(CMarkupTest, WalksSkipCommentsAndInstructions) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<?xml version=\"1.0\"?><!--top--><?pi top?>\r\n<r><!--c--><?pi d?>t<a>1</a>x<![CDATA[<z>2</z>]]>"
                           u"<!-- <b>3</b> --><b>4</b></r><!--after-->"));
    EXPECT_TRUE(xml.FindElem());
    EXPECT_FALSE(xml.FindElem()); // the comment after the root is no element
    std::string names;
    // A search without a name takes the next element of whatever name. Stepping in is needed
    // because GetData reads the main element, and stepping out lets the walk go on behind it.
    while (xml.FindChildElem()) {
        xml.IntoElem();
        names += U8(xml.GetData()) + "|";
        xml.OutOfElem();
    }
    EXPECT_EQ(names, "1|4|"); // a and b, nothing from the comments or the CDATA
    // Here the comment and the instruction stand directly around the elements, with no text
    // between them to help the walk along.
    ASSERT_TRUE(xml.SetDoc(u"<r><!--c--><a>1</a><?p?><b>2</b></r>"));
    ASSERT_TRUE(xml.FindChildElem(u"a"));
    EXPECT_EQ(U8(xml.GetChildData()), "1");
    ASSERT_TRUE(xml.FindChildElem());
    EXPECT_EQ(U8(xml.GetChildData()), "2");
}

TEST(CMarkupTest, DoctypeIsNeverProcessed) {
    // The internal subset has brackets, quotes and the mark that ends a section nested in one
    // another, so the parser has to match them to find where the DOCTYPE ends and r begins. The
    // declared entities must have no effect: expanded, l1 alone would come to sixteen letters.
    const char16_t* doc =
        u"<!DOCTYPE r [\r\n"
        u"  <!ENTITY e \"boom\">\r\n"
        u"  <!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;\r\n"
        u"  <!ENTITY x SYSTEM \"file:///etc/hostname\">\r\n"
        u"  <!ENTITY l0 \"ha\"><!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">\r\n"
        u"  <!ATTLIST r d CDATA \"defaulted\">\r\n"
        u"  <![INCLUDE[ <![IGNORE[ <!ENTITY y \"z\"> ]]> ]]>\r\n"
        u"]>\r\n"
        u"<r a=\"&e;\"><c>&e;&x;&l1;</c></r>";
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(doc));
    ASSERT_TRUE(xml.FindElem(u"r"));
    // The reference stays as typed although e is declared above, because only the predefined names
    // are decoded.
    EXPECT_EQ(U8(xml.GetAttrib(u"a")), "&e;");
    EXPECT_EQ(U8(xml.GetAttrib(u"d")), ""); // no defaults from the DTD
    ASSERT_TRUE(xml.FindChildElem(u"c"));
    EXPECT_EQ(U8(xml.GetChildData()), "&e;&x;&l1;");
    EXPECT_EQ(xml.GetDoc(), CString(doc));
}

TEST(CMarkupTest, DeepNesting) {
    // At this depth a parser or a destructor that called itself once per level would be likely to
    // exhaust the stack, so the tree has to be built, walked and freed without such recursion.
    const int depth = 100000;
    std::u16string doc;
    for (int i = 0; i < depth; ++i) doc += u"<a>";
    doc += u"x&amp;";
    for (int i = 0; i < depth; ++i) doc += u"</a>";
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(CString(doc)));
    ASSERT_TRUE(xml.FindElem(u"a"));
    // The count begins at 1 for the outermost element, which FindElem has already reached. Each
    // further level is one child search and one step in.
    int levels = 1;
    while (xml.FindChildElem(u"a")) {
        xml.IntoElem();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(U8(xml.GetData()), "x&");
    while (xml.OutOfElem()) --levels;
    // Stepping out fails at the outermost element, so the count ends at 1 and not at 0.
    EXPECT_EQ(levels, 1);

    // Unclosed deep nesting and a deep DTD are refused or skipped without a crash.
    std::u16string open;
    for (int i = 0; i < depth; ++i) open += u"<a>";
    EXPECT_FALSE(xml.SetDoc(CString(open)));
    std::u16string dtd = u"<!DOCTYPE r [";
    for (int i = 0; i < depth; ++i) dtd += u"<![INCLUDE[";
    for (int i = 0; i < depth; ++i) dtd += u"]]>";
    dtd += u"]><r/>";
    CMarkup other;
    // The verdict is left open on purpose: the call only has to return. The check after it holds
    // either way, as r has no child and a refused document has no elements.
    other.SetDoc(CString(dtd));
    EXPECT_FALSE(other.FindChildElem());
}

TEST(CMarkupTest, WriterForm) {
    // The writer ends each element with CR LF. A value stays on the line of its tags, while an
    // element with children also gets a line break after its start tag. Brackets and ampersands
    // are escaped, quotes are not, and text that already looks like &amp; is escaped once more.
    struct Case {
        const char* what;
        void (*build)(CMarkup&);
        const char* doc;
    } cases[] = {
        {"empty element", [](CMarkup& x) { x.AddElem(u"r"); }, "<r/>\r\n"},
        {"value", [](CMarkup& x) { x.AddElem(u"r", u"v 1"); }, "<r>v 1</r>\r\n"},
        {"escapes", [](CMarkup& x) { x.AddElem(u"r", u"a<b&c>d\"'&amp;"); },
         "<r>a&lt;b&amp;c&gt;d\"'&amp;amp;</r>\r\n"},
        {"line breaks kept", [](CMarkup& x) { x.AddElem(u"r", u"a\r\nb\n"); }, "<r>a\r\nb\n</r>\r\n"},
        {"siblings", [](CMarkup& x) { x.AddElem(u"a"); x.AddElem(u"b", u"2"); }, "<a/>\r\n<b>2</b>\r\n"},
        {"list",
         [](CMarkup& x) {
             x.AddElem(u"responses");
             // Stepping in makes the new element the parent of what is added next. Without it the
             // responses would become its siblings.
             x.IntoElem();
             x.AddElem(u"response", u"Yes");
             x.AddElem(u"response", u"No & none");
         },
         "<responses>\r\n<response>Yes</response>\r\n<response>No &amp; none</response>\r\n</responses>\r\n"},
        {"nested empty",
         [](CMarkup& x) {
             x.AddElem(u"a");
             x.IntoElem();
             x.AddElem(u"b");
             x.IntoElem();
             x.AddElem(u"c");
             // This leaves the content of b, so b is the main element again and d is added behind
             // it, still inside a.
             x.OutOfElem();
             x.AddElem(u"d", u"4");
         },
         "<a>\r\n<b>\r\n<c/>\r\n</b>\r\n<d>4</d>\r\n</a>\r\n"},
        {"after the element left",
         [](CMarkup& x) {
             x.AddElem(u"a");
             x.IntoElem();
             x.AddElem(u"b");
             // Having left a, the writer is back at the top level, and z becomes a second element
             // beside it.
             x.OutOfElem();
             x.AddElem(u"z");
         },
         "<a>\r\n<b/>\r\n</a>\r\n<z/>\r\n"},
        {"refused names",
         [](CMarkup& x) {
             // A refused name must leave nothing behind: the expected document holds only the last
             // element. Digits, hyphens, full stops and colons are allowed within a name, but
             // neither a digit nor a hyphen may begin it.
             for (const char16_t* bad : {u"", u"1a", u"-a", u"a b", u"a<", u"a>", u"a/", u"a=", u"a&", u"a\"", u"\xD800"})
                 EXPECT_FALSE(x.AddElem(bad, u"v"));
             EXPECT_FALSE(x.AddElem(nullptr));
             EXPECT_TRUE(x.AddElem(u"_a-1.b:\u00E9", u"v"));
         },
         "<_a-1.b:\u00E9>v</_a-1.b:\u00E9>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMarkup xml;
        c.build(xml);
        EXPECT_EQ(U8(xml.GetDoc()), c.doc);
        CMarkup again;
        // What the writer produces has to be readable again. Two of the cases have two elements at
        // the top level, so the parser accepts more than one.
        EXPECT_TRUE(again.SetDoc(xml.GetDoc()));
    }
}

TEST(CMarkupTest, WrittenTreeCanBeWalked) {
    CMarkup xml;
    ASSERT_TRUE(xml.AddElem(u"list"));
    // AddElem makes the new element the main one, so GetData reads it at once, without a search.
    // Below it gives the value as it was passed in, not its escaped form.
    EXPECT_EQ(U8(xml.GetData()), "");
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.AddElem(u"item", u"a&b"));
    EXPECT_EQ(U8(xml.GetData()), "a&b");
    ASSERT_TRUE(xml.AddElem(u"item", u"c\r\nd"));
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_FALSE(xml.FindChildElem(u"item")); // the child position is on the last item
    // A second object parses the written text, so the values are checked against the document
    // itself and not against the writer's tree.
    CMarkup read;
    ASSERT_TRUE(read.SetDoc(xml.GetDoc()));
    ASSERT_TRUE(read.FindChildElem(u"item"));
    EXPECT_EQ(U8(read.GetChildData()), "a&b");
    ASSERT_TRUE(read.FindChildElem(u"item"));
    EXPECT_EQ(U8(read.GetChildData()), "c\r\nd"); // CR LF survives the round trip
}

TEST(CMarkupTest, AddingIntoAParsedDocument) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(u"<r k=\"v\"><a/><c x=\"1\">t</c></r>"));
    ASSERT_TRUE(xml.FindChildElem(u"a"));
    ASSERT_TRUE(xml.IntoElem());
    // The new element goes behind the main element a, not to the end of the parent. Only the new
    // element brings a line break; the text around it stays as it was set.
    ASSERT_TRUE(xml.AddElem(u"b", u"2"));
    EXPECT_EQ(U8(xml.GetDoc()), "<r k=\"v\"><a/><b>2</b>\r\n<c x=\"1\">t</c></r>");
    ASSERT_TRUE(xml.FindElem(u"c"));
    // c stands behind the ten characters just inserted, the element b and its line break. Its
    // attribute and data come out right only if the places they are read from take account of that
    // shift.
    EXPECT_EQ(U8(xml.GetAttrib(u"x")), "1");
    EXPECT_EQ(U8(xml.GetData()), "t");
    ASSERT_TRUE(xml.AddElem(u"d")); // the parent's last child, before its end tag
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(U8(xml.GetAttrib(u"k")), "v");
    EXPECT_EQ(U8(xml.GetDoc()), "<r k=\"v\"><a/><b>2</b>\r\n<c x=\"1\">t</c><d/>\r\n</r>");

    // An empty-element parent opens to take the child; its attributes stay readable.
    ASSERT_TRUE(xml.SetDoc(u"<top><r k='v' /><s z='9'/></top>"));
    ASSERT_TRUE(xml.FindChildElem(u"r"));
    ASSERT_TRUE(xml.IntoElem());
    // The first step makes r the main element, and the second goes into r, which has no children
    // yet. What is added now becomes its first child and not a sibling.
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.AddElem(u"e", u"1"));
    ASSERT_TRUE(xml.OutOfElem());
    // Opening r takes away its slash and adds an end tag, but leaves the attribute text and the
    // space behind it as written, so k can still be read.
    EXPECT_EQ(U8(xml.GetAttrib(u"k")), "v");
    EXPECT_EQ(U8(xml.GetChildData()), "1");
    // The sibling behind r must stay reachable, with its attribute intact, after r has grown in
    // front of it.
    ASSERT_TRUE(xml.FindElem(u"s"));
    EXPECT_EQ(U8(xml.GetAttrib(u"z")), "9");
    EXPECT_EQ(U8(xml.GetDoc()), "<top><r k='v' >\r\n<e>1</e>\r\n</r><s z='9'/></top>");
    CMarkup again;
    EXPECT_TRUE(again.SetDoc(xml.GetDoc()));
}

} // namespace
