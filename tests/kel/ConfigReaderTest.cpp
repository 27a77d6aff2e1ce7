// Config.xml readers: both forms, the forward child order, defaults and the default output.
#include <gtest/gtest.h>

#include <functional>

#include "kel/CKelControl.h"

namespace {

// Checks the parse with EXPECT, since ASSERT cannot be used in a function that returns a value.
// After a failed read the caller goes on with whatever the package then holds, and the failure
// message carries the rejected text.
CKelControl Read(const char16_t* text) {
    CKelControl package;
    EXPECT_TRUE(package.ReadConfig(text)) << CString(text).ToUtf8();
    return package;
}

TEST(ConfigReaderTest, RejectsOnlyTextsThatDoNotParseOrLackControl) {
    // The third text is rejected for its missing end tag alone. The last one holds a good control
    // element, but inside another root, so it shows that the reader does not search below the top
    // level.
    for (const char16_t* text : {u"", u"control", u"<control version=\"1\">", u"<other version=\"1\"/>",
                                 u"<outer><control version=\"1\"/></outer>"}) {
        CKelControl package;
        EXPECT_FALSE(package.ReadConfig(text)) << CString(text).ToUtf8();
    }
    // Neither a version nor any child is required. The third text has two top-level elements, and
    // the one named control is found although x comes first. Read does the checking, so its result
    // is dropped.
    for (const char16_t* text : {u"<control/>", u"<control version=\"1\"/>", u"<?xml version=\"1.0\"?><x/><control/>"})
        Read(text);
}

// The non-empty version attribute selects the current form. Chapter and label are switched off
// explicitly because a new package starts with both on, and the first output is named as default
// because the last would be taken otherwise, so these checks cannot pass on untouched defaults.
TEST(ConfigReaderTest, CurrentFormReadsEveryField) {
    const CKelControl package = Read(uR"(<control version="2">
  <info>
    <name>Stars</name><guid>{1}</guid><version>3</version><date>2024-03-18 10:30:00</date>
    <author>Ann</author><company>Maker</company><category>Rating</category><showcontrol>1</showcontrol>
    <constraints>
      <constraint on="questions" chapter="0" single="true" numeric="1"/>
      <constraint on="controls" edit="1" label="0"/>
      <constraint on="responses" min="3" max="10"/>
    </constraints>
    <default width="320" height="48"/>
  </info>
  <outputs defaultOutput="a">
    <output id="a" defaultGeneration="true">
      <description>First</description><condition>Q1 = 2</condition>
      <content fileName="s.css" mode="share" position="head" type="css">
        <yield>&lt;b/&gt;</yield>
        <attribute name="media"><value>print</value></attribute>
        <attribute name="Media"><value>screen</value></attribute>
      </content>
      <content fileName="x.js"/>
    </output>
    <output id="b"/>
  </outputs>
  <properties>
    <category id="look" name="Look">
      <property id="c" name="Colour" type="color" visible="0" xsi:type="T" require="1">
        <description>Star colour</description><value>#F00</value>
        <options><option text="Red" value="#F00"/><option text="Blue" value="#00F"/></options>
      </property>
    </category>
  </properties>
</control>)");
    EXPECT_EQ(package.m_name, u"Stars");
    // The 3 comes from the version element in info. The version attribute of control, here 2, does
    // not reach this field.
    EXPECT_EQ(package.m_version, 3);
    EXPECT_EQ(package.m_date.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(package.m_date.GetYear(), 2024);
    EXPECT_EQ(package.m_date.GetMinute(), 30);
    EXPECT_EQ(package.m_author, u"Ann");
    EXPECT_EQ(package.m_company, u"Maker");
    EXPECT_EQ(package.m_category, u"Rating");
    EXPECT_TRUE(package.m_showControl);
    // Chapter is on in a new package, so false proves that the questions constraint replaced the
    // starting value.
    EXPECT_FALSE(package.m_applyToChapter);
    // The descriptor writes single as "true" and numeric as "1"; both spellings switch a kind on.
    EXPECT_TRUE(package.m_applyToSingle && package.m_applyToNumeric);
    // Kinds that the constraint does not mention end up off.
    EXPECT_FALSE(package.m_applyToMultiple || package.m_applyToOpen || package.m_applyToDate);
    EXPECT_TRUE(package.m_childOfEdit);
    EXPECT_FALSE(package.m_childOfLabel || package.m_childOfBlock || package.m_childOfSemiOpen || package.m_childOfCheck);
    EXPECT_EQ(package.m_minResponses, 3);
    EXPECT_EQ(package.m_maxResponses, 10);
    EXPECT_EQ(package.m_defaultWidth, 320);
    EXPECT_EQ(package.m_defaultHeight, 48);
    // The guid element does not fill this field; in the legacy form it comes from the id element.
    EXPECT_TRUE(package.m_legacyId.IsEmpty());

    // ASSERT rather than EXPECT, because the subscripts below would run past the end of a shorter
    // vector.
    ASSERT_EQ(package.m_outputs.size(), 2u);
    // An index into m_outputs, not an id. Output "a" is at 0; with no match the reader would have
    // taken the last output, which is 1 here.
    EXPECT_EQ(package.m_defaultOutput, 0);
    const CKelControlOutput& first = *package.m_outputs[0];
    EXPECT_EQ(first.m_id, u"a");
    EXPECT_TRUE(first.m_defaultGeneration);
    EXPECT_EQ(first.m_description, u"First");
    EXPECT_EQ(first.m_condition, u"Q1 = 2");
    ASSERT_EQ(first.m_contents.size(), 2u);
    const CKelControlContent& css = *first.m_contents[0];
    EXPECT_EQ(css.m_fileName, u"s.css");
    EXPECT_EQ(css.m_mode, kelModeShare);
    EXPECT_EQ(css.m_position, kelPositionHead);
    EXPECT_EQ(css.m_type, kelContentCss);
    // The entities are decoded: &lt;b/&gt; in the descriptor arrives as the markup itself.
    EXPECT_EQ(css.m_yield, u"<b/>");
    // The two attributes "media" and "Media" become one entry, so attribute names compare without
    // case here, and the later value, screen, replaces print.
    ASSERT_EQ(css.m_attributes.size(), 1u);
    EXPECT_EQ(css.GetAttribute(u"media"), u"screen");
    const CKelControlContent& bare = *first.m_contents[1];
    // The second content has only a file name, so its mode, position and type show the reader's
    // defaults. Comparing them as one tuple needs equal element types, hence the casts of the
    // enumerators to int32_t.
    EXPECT_EQ(std::make_tuple(bare.m_mode, bare.m_position, bare.m_type),
              std::make_tuple(int32_t(kelModeDynamic), int32_t(kelPositionPlaceholder), int32_t(kelContentText)));
    EXPECT_FALSE(package.m_outputs[1]->m_defaultGeneration);

    ASSERT_EQ(package.m_categories.size(), 1u);
    EXPECT_EQ(package.m_categories[0]->m_id, u"look");
    EXPECT_EQ(package.m_categories[0]->m_name, u"Look");
    ASSERT_EQ(package.m_properties.size(), 1u);
    const CKelControlProperty& property = *package.m_properties[0];
    EXPECT_EQ(property.m_id, u"c");
    EXPECT_EQ(property.m_name, u"Colour");
    EXPECT_EQ(property.m_type, kelPropertyColor);
    EXPECT_FALSE(property.m_visible);
    EXPECT_EQ(property.m_description, u"Star colour");
    EXPECT_EQ(property.m_value, u"#F00");
    // Options are split over two parallel vectors: the text and the value of one option share an
    // index, so Red belongs to #F00 and Blue to #00F.
    EXPECT_EQ(property.m_optionTexts, (std::vector<CString>{u"Red", u"Blue"}));
    EXPECT_EQ(property.m_optionValues, (std::vector<CString>{u"#F00", u"#00F"}));
    // Properties lie in one flat list for the whole package and point back to their category by
    // its index in m_categories.
    EXPECT_EQ(property.m_categoryIndex, 0);
}

// Each case: a descriptor and what its reading must show.
struct Case {
    // Shown with each failure through SCOPED_TRACE, so it should tell the case apart from its
    // neighbours.
    const char* what;
    const char16_t* text;
    // Gets the package by const reference. The package is a temporary that dies after the call, so
    // a check must not keep references to its parts.
    std::function<void(const CKelControl&)> check;
};

// Every case gets a package of its own, so nothing carries over between them. A failed ASSERT
// inside a check returns only from that lambda, and the remaining cases still run.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(Read(c.text));
    }
}

// The reader asks for the children in a fixed order, and each search starts behind the last child
// found. A child that stands too early is therefore lost, while an absent one does not move the
// position. Each case puts one pair of elements in the wrong order or leaves some out.
TEST(ConfigReaderTest, ChildrenAreFoundOnlyForwardInTheirOrder) {
    RunCases({
        {"info children out of order: author before name is passed over",
         uR"(<control version="1"><info><author>A</author><name>N</name><author>B</author></info></control>)",
         [](const CKelControl& p) {
             // Name is sought first and found as the second child. The search for author goes on
             // from there, so it meets B and never A.
             EXPECT_EQ(p.m_name, u"N");
             EXPECT_EQ(p.m_author, u"B");
         }},
        {"company before author is not seen",
         uR"(<control version="1"><info><company>C</company><author>A</author></info></control>)",
         [](const CKelControl& p) {
             // Author is sought before company. It is found as the last child, and nothing follows
             // it in which company could be found.
             EXPECT_TRUE(p.m_company.IsEmpty());
             EXPECT_EQ(p.m_author, u"A");
         }},
        {"a missing child leaves the search where it was",
         uR"(<control version="1"><info><name>N</name><category>K</category></info></control>)",
         [](const CKelControl& p) {
             // The children sought between name and category are absent. Had a failed search used
             // up the rest of the list, category would be empty.
             EXPECT_EQ(p.m_name, u"N");
             EXPECT_EQ(p.m_category, u"K");
         }},
        {"outputs before info: info read, outputs not seen",
         uR"(<control version="1"><outputs><output id="x"/></outputs><info><name>N</name></info></control>)",
         [](const CKelControl& p) {
             // Info is found behind outputs, and outputs is then sought only behind info. The
             // package ends as if it had no outputs, with -1 as the default index.
             EXPECT_EQ(p.m_name, u"N");
             EXPECT_TRUE(p.m_outputs.empty());
             EXPECT_EQ(p.m_defaultOutput, -1);
         }},
        {"properties before outputs are not seen",
         uR"(<control version="1"><properties><property id="p"/></properties><outputs/></control>)",
         [](const CKelControl& p) { EXPECT_TRUE(p.m_properties.empty()); }},
        {"default before constraints is not seen",
         uR"(<control version="1"><info><default width="5"/><constraints><constraint on="responses" min="4"/></constraints></info></control>)",
         [](const CKelControl& p) {
             // Constraints is sought before default, so min is read as 4 while the width keeps 0,
             // its value without a default element.
             EXPECT_EQ(p.m_defaultWidth, 0);
             EXPECT_EQ(p.m_minResponses, 4);
         }},
        {"condition before description: the condition is not seen",
         uR"(<control version="1"><outputs><output><condition>C</condition><description>D</description></output></outputs></control>)",
         [](const CKelControl& p) {
             EXPECT_EQ(p.m_outputs[0]->m_description, u"D");
             EXPECT_TRUE(p.m_outputs[0]->m_condition.IsEmpty());
         }},
        {"contents after other children, unknown children skipped",
         uR"(<control version="1"><outputs><output><content fileName="a"/><note/><content fileName="b"/></output></outputs></control>)",
         [](const CKelControl& p) { EXPECT_EQ(p.m_outputs[0]->m_contents.size(), 2u); }},
        {"an attribute before the yield is not seen",
         uR"(<control version="1"><outputs><output><content><attribute name="n"><value>v</value></attribute><yield>Y</yield></content></output></outputs></control>)",
         [](const CKelControl& p) {
             // The yield is sought before the attributes. Once it is found as the second child,
             // the attribute in front of it is out of reach.
             const CKelControlContent& c = *p.m_outputs[0]->m_contents[0];
             EXPECT_TRUE(c.m_attributes.empty());
             EXPECT_EQ(c.m_yield, u"Y");
         }},
        {"value before description in a property: description read, value not",
         uR"(<control version="1"><properties><property id="p"><value>V</value><description>D</description></property></properties></control>)",
         [](const CKelControl& p) {
             // Here the order wanted is description, then value, the opposite of what the
             // descriptor has.
             EXPECT_EQ(p.m_properties[0]->m_description, u"D");
             EXPECT_TRUE(p.m_properties[0]->m_value.IsEmpty());
         }},
        {"element and attribute names compare with case",
         uR"(<control version="1"><Info><name>N</name></Info><info><Name>M</Name></info></control>)",
         [](const CKelControl& p) { EXPECT_TRUE(p.m_name.IsEmpty()); }},
    });
}

// The default output is the last one whose id equals defaultOutput, and the last output of all
// when none matches. For ids a, a, b and the name "a" that gives 1; for "z" among three outputs it
// gives 2.
TEST(ConfigReaderTest, DefaultOutputRules) {
    struct OutputCase {
        const char* what;
        // A whole outputs element, or an empty text to leave it out, pasted between the control
        // tags.
        const char16_t* outputs;
        int count;
        // An index into m_outputs, or -1 when there is no output at all.
        int defaultOutput;
    } const cases[] = {
        {"named", uR"(<outputs defaultOutput="b"><output id="a"/><output id="b"/><output id="c"/></outputs>)", 3, 1},
        {"no attribute: the last", uR"(<outputs><output id="a"/><output id="b"/></outputs>)", 2, 1},
        {"two of that id: the later", uR"(<outputs defaultOutput="a"><output id="a"/><output id="a"/><output id="b"/></outputs>)", 3, 1},
        {"compared with case: the last", uR"(<outputs defaultOutput="A"><output id="a"/><output id="b"/></outputs>)", 2, 1},
        {"unknown id: the last", uR"(<outputs defaultOutput="z"><output id="a"/><output id="b"/><output id="c"/></outputs>)", 3, 2},
        {"outputs without output", uR"(<outputs defaultOutput="a"/>)", 0, -1},
        {"no outputs element", u"", 0, -1},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The joined string is a temporary, and the pointer from GetString stays good because the
        // temporary lives until the end of this statement, after Read has returned.
        const CKelControl package = Read((CString(u"<control version=\"1\">") + c.outputs + u"</control>").GetString());
        EXPECT_EQ(static_cast<int>(package.m_outputs.size()), c.count);
        EXPECT_EQ(package.m_defaultOutput, c.defaultOutput);
    }
}

// A boolean attribute is true for "true" or a non-zero integer and false for 0. Any other text
// listed here counts as absent and gives the default. The same text is therefore tried on one
// attribute that defaults to false and one that defaults to true.
TEST(ConfigReaderTest, BooleanNumberAndNameAttributes) {
    struct BoolCase {
        // Includes the quotes, since it is pasted right behind the equals sign.
        const char16_t* attribute;
        bool chapter; // default false once a questions constraint is read
        // This column tells a real false from a fallback: "0" gives false, whereas "false", "TRUE"
        // and "yes" all leave the property visible.
        bool visible; // default true
    } const bools[] = {
        {u"\"true\"", true, true}, {u"\"1\"", true, true},     {u"\"-4\"", true, true},  {u"\"0\"", false, false},
        {u"\"false\"", false, true}, {u"\"TRUE\"", false, true}, {u"\"yes\"", false, true}, {u"\"\"", false, true},
    };
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(CString(c.attribute).ToUtf8());
        // The text is kept in a named variable because the pointer handed to Read on the next
        // statement must still point at live characters.
        const CString text = CString(u"<control version=\"1\"><info><constraints><constraint on=\"questions\" chapter=") +
                             c.attribute + u"/></constraints></info><properties><property visible=" + c.attribute +
                             u"/></properties></control>";
        const CKelControl package = Read(text.GetString());
        EXPECT_EQ(package.m_applyToChapter, c.chapter);
        EXPECT_EQ(package.m_properties[0]->m_visible, c.visible);
    }

    // Names match only in their exact letter case, and an unknown or empty one gives the default:
    // mode 0, position 2, type 5. "Share" thus becomes 0, while "foot" and "image" in the same row
    // are recognised as 3 and 4.
    struct NameCase {
        const char16_t* mode;
        const char16_t* position;
        const char16_t* type;
        // Written as plain numbers, not enumerators, so a renumbering of the constants makes the
        // test fail.
        int32_t modeValue, positionValue, typeValue;
    } const names[] = {
        {u"dynamic", u"head", u"css", 0, 1, 1},
        {u"Dynamic", u"Head", u"CSS", 0, 2, 5},    // only because these are the defaults
        {u"Share", u"foot", u"image", 0, 3, 4},
        {u"static", u"none", u"audio", 2, 0, 8},
        {u"", u"", u"", 0, 2, 5},
    };
    for (const NameCase& c : names) {
        const CString text = CString(u"<control version=\"1\"><outputs><output><content mode=\"") + c.mode +
                             u"\" position=\"" + c.position + u"\" type=\"" + c.type +
                             u"\"/></output></outputs></control>";
        const CKelControl package = Read(text.GetString());
        // Uses at(), which throws when the output or content was not read, so the test fails
        // instead of reading past the end.
        const CKelControlContent& content = *package.m_outputs.at(0)->m_contents.at(0);
        EXPECT_EQ(std::make_tuple(content.m_mode, content.m_position, content.m_type),
                  std::make_tuple(c.modeValue, c.positionValue, c.typeValue))
            << CString(c.mode).ToUtf8();
    }

    RunCases({
        {"numbers that are not integers give 0; showcontrol wants an integer",
         uR"(<control version="1"><info><version>3.5</version><showcontrol>true</showcontrol><default width="wide" height=" 7"/></info></control>)",
         [](const CKelControl& p) {
             // "3.5" is not cut down to 3: a text that is not an integer as a whole counts as 0.
             EXPECT_EQ(p.m_version, 0);
             // Unlike the boolean attributes, this element does not accept the word "true".
             EXPECT_FALSE(p.m_showControl);
             EXPECT_EQ(p.m_defaultWidth, 0);
         }},
        {"a date that does not parse leaves the date invalid at 0",
         uR"(<control version="1"><info><date>someday</date></info></control>)",
         [](const CKelControl& p) {
             // The element is present but unreadable. Both the status and the raw value are
             // checked, as code that looks only at m_dt sees 0.
             EXPECT_EQ(p.m_date.GetStatus(), COleDateTime::invalid);
             EXPECT_EQ(p.m_date.m_dt, 0.0);
         }},
        {"property types by exact name",
         uR"(<control version="1"><properties><property type="question"/><property type="Number"/><property type="file"/></properties></control>)",
         [](const CKelControl& p) {
             EXPECT_EQ(p.m_properties[0]->m_type, kelPropertyQuestion);
             // "Number" with a capital is unknown in this form and falls back to string. The
             // legacy form ignores case in its type names.
             EXPECT_EQ(p.m_properties[1]->m_type, kelPropertyString);
             EXPECT_EQ(p.m_properties[2]->m_type, kelPropertyFile);
         }},
    });
}

// Constraints fall into groups by their "on" text. One that is recognised first clears the kinds
// of its own group and then sets what it names, so flags never add up over several constraints.
TEST(ConfigReaderTest, ConstraintsSetOnlyTheirGroupAndTheLastWins) {
    RunCases({
        {"no constraints: the constructor's kinds",
         uR"(<control version="1"><info><constraints/></info></control>)",
         [](const CKelControl& p) {
             // An empty constraints element changes nothing: chapter and label stay on as a new
             // package has them.
             EXPECT_TRUE(p.m_applyToChapter && p.m_childOfLabel);
             EXPECT_FALSE(p.m_applyToSingle || p.m_childOfEdit);
         }},
        {"a controls constraint leaves the question kinds",
         uR"(<control version="1"><info><constraints><constraint on="controls" block="1"/></constraints></info></control>)",
         [](const CKelControl& p) {
             // Only the controls group was cleared, so chapter is still on from the start, while
             // label went off although the constraint does not mention it.
             EXPECT_TRUE(p.m_applyToChapter);
             EXPECT_TRUE(p.m_childOfBlock);
             EXPECT_FALSE(p.m_childOfLabel);
         }},
        {"the later constraint of a group replaces the earlier one whole",
         uR"(<control version="1"><info><constraints><constraint on="questions" single="1" open="1"/><constraint on="questions" date="1"/><constraint on="Responses" min="9"/><constraint on="responses" max="2"/></constraints></info></control>)",
         [](const CKelControl& p) {
             // The second questions constraint names only date. Single and open, set by the first,
             // are off again.
             EXPECT_FALSE(p.m_applyToSingle || p.m_applyToOpen || p.m_applyToChapter);
             EXPECT_TRUE(p.m_applyToDate);
             // The 9 stands under "Responses" with a capital; the constraint on "responses" gives
             // a max of 2 and no min, which leaves 0.
             EXPECT_EQ(p.m_minResponses, 0);
             EXPECT_EQ(p.m_maxResponses, 2);
         }},
    });
}

// Properties inside a category take its index. Loose ones are read only behind the last category
// and share one added category with the id "Default" and the name "default".
TEST(ConfigReaderTest, PropertiesAndTheirCategories) {
    RunCases({
        {"after the last category: the category Default",
         uR"(<control version="1"><properties><category id="k" name="K"><property id="a"/></category><property id="b"/><property id="c"/></properties></control>)",
         [](const CKelControl& p) {
             // One category from the descriptor plus the added one. Properties b and c both point
             // to index 1, so Default is made once and not per property.
             ASSERT_EQ(p.m_categories.size(), 2u);
             EXPECT_EQ(p.m_categories[1]->m_id, u"Default");
             EXPECT_EQ(p.m_categories[1]->m_name, u"default");
             ASSERT_EQ(p.m_properties.size(), 3u);
             EXPECT_EQ(p.m_properties[0]->m_categoryIndex, 0);
             EXPECT_EQ(p.m_properties[1]->m_categoryIndex, 1);
             EXPECT_EQ(p.m_properties[2]->m_categoryIndex, 1);
         }},
        {"before the first category or between two: not read",
         uR"(<control version="1"><properties><property id="a"/><category id="k"/><property id="b"/><category><property id="c"/></category></properties></control>)",
         [](const CKelControl& p) {
             // Properties a and b stand in front of the last category and are skipped. The second
             // category has no id, yet it still takes a place, so c gets index 1.
             ASSERT_EQ(p.m_categories.size(), 2u);
             EXPECT_TRUE(p.m_categories[1]->m_id.IsEmpty());
             ASSERT_EQ(p.m_properties.size(), 1u);
             EXPECT_EQ(p.m_properties[0]->m_id, u"c");
             EXPECT_EQ(p.m_properties[0]->m_categoryIndex, 1);
         }},
        {"no loose properties: no Default category",
         uR"(<control version="1"><properties><category id="k"/></properties></control>)",
         [](const CKelControl& p) { EXPECT_EQ(p.m_categories.size(), 1u); }},
        {"without categories every property goes to Default",
         uR"(<control version="1"><properties><property id="a"/><property id="b"/></properties></control>)",
         [](const CKelControl& p) {
             // With no category in the descriptor, the added Default is the first one and has
             // index 0.
             ASSERT_EQ(p.m_categories.size(), 1u);
             EXPECT_EQ(p.m_properties[1]->m_categoryIndex, 0);
         }},
    });
}

// Both reads go into the same object. If the second only appended, the list would hold a, b and c
// instead of c alone.
TEST(ConfigReaderTest, ReadingAgainReplacesTheProperties) {
    CKelControl package;
    ASSERT_TRUE(package.ReadConfig(uR"(<control version="1"><properties><property id="a"/><property id="b"/></properties></control>)"));
    ASSERT_TRUE(package.ReadConfig(uR"(<control version="1"><properties><property id="c"/></properties></control>)"));
    ASSERT_EQ(package.m_properties.size(), 1u);
    EXPECT_EQ(package.m_properties[0]->m_id, u"c");
}

// The legacy form is chosen when the version attribute is empty or absent, as in the later cases.
// It has applyto and childof in place of constraints, and variables, whose categories are named by
// text, in place of properties.
TEST(ConfigReaderTest, LegacyForm) {
    RunCases({
        {"every field; an empty version attribute selects the legacy form",
         uR"(<control version=""><info><name>G</name><id>G-1</id><author>A</author><version>7</version><date>2009-11-02</date>
  <category>Numeric</category><showcontrol>1</showcontrol><applyto chapter="0" numeric="1"/><childof edit="1" label="0"/>
  <default width="200" height="120"/></info>
  <variables>
    <variable name="needle"><type>colour</type><value>#C00</value><category>Look</category></variable>
    <variable name="max"><type>NUMBER</type><value>100</value><category>Scale</category></variable>
    <variable name="min"><type>color</type><category>Scale</category></variable>
    <variable name="ticks" visible="0"><type>Boolean</type></variable>
    <variable name="other"><category>look</category><type>String</type></variable>
  </variables>
  <outputs><output id="x"/></outputs></control>)",
         [](const CKelControl& p) {
             EXPECT_EQ(p.m_name, u"G");
             EXPECT_EQ(p.m_legacyId, u"G-1");
             EXPECT_EQ(p.m_author, u"A");
             EXPECT_EQ(p.m_version, 7);
             EXPECT_EQ(p.m_date.GetYear(), 2009);
             EXPECT_EQ(p.m_category, u"Numeric");
             EXPECT_TRUE(p.m_showControl);
             EXPECT_FALSE(p.m_applyToChapter);
             EXPECT_TRUE(p.m_applyToNumeric);
             EXPECT_TRUE(p.m_childOfEdit);
             EXPECT_FALSE(p.m_childOfLabel);
             EXPECT_EQ(p.m_defaultWidth, 200);
             EXPECT_EQ(p.m_defaultHeight, 120);
             // The descriptor does hold an outputs element, but this form does not read it.
             EXPECT_TRUE(p.m_outputs.empty());
             // Stays 0 here, while a current-form descriptor without outputs gives -1. Test
             // m_outputs for emptiness before using this index.
             EXPECT_EQ(p.m_defaultOutput, 0);
             ASSERT_EQ(p.m_properties.size(), 5u);
             // Legacy type names ignore case, so "NUMBER" and "Boolean" are known. The colour type
             // is spelled "colour" here; "color", the current form's name, is unknown and becomes
             // a string.
             const int32_t types[] = {kelPropertyColor, kelPropertyNumber, kelPropertyString, kelPropertyBoolean,
                                      kelPropertyString};
             // Categories are numbered in order of first use: Look is 0, Scale is 1 for both max
             // and min, and the empty name is 2. Ticks has no category and other has one out of
             // order, so both get 2.
             const int32_t categories[] = {0, 1, 1, 2, 2};
             for (size_t i = 0; i < 5; ++i) {
                 EXPECT_EQ(p.m_properties[i]->m_type, types[i]) << i;
                 EXPECT_EQ(p.m_properties[i]->m_categoryIndex, categories[i]) << i;
                 // A variable has one name attribute, which serves as both id and name.
                 EXPECT_EQ(p.m_properties[i]->m_id, p.m_properties[i]->m_name);
             }
             EXPECT_EQ(p.m_properties[0]->m_value, u"#C00");
             EXPECT_FALSE(p.m_properties[3]->m_visible);
             // The last variable's category came before its type, so it was not seen.
             ASSERT_EQ(p.m_categories.size(), 3u);
             EXPECT_EQ(p.m_categories[0]->m_id, u"Look");
             EXPECT_EQ(p.m_categories[0]->m_name, u"Look");
             // The shared category of the variables without one has an empty id and name. The
             // legacy form adds no "Default".
             EXPECT_TRUE(p.m_categories[2]->m_id.IsEmpty() && p.m_categories[2]->m_name.IsEmpty());
         }},
        {"a second applyto replaces the first",
         uR"(<control><info><applyto single="1" open="1"/><applyto date="true"/></info></control>)",
         [](const CKelControl& p) {
             // The second applyto clears what the first set, just as a repeated constraint does in
             // the current form.
             EXPECT_FALSE(p.m_applyToSingle || p.m_applyToOpen || p.m_applyToChapter);
             EXPECT_TRUE(p.m_applyToDate);
         }},
        {"categories compare with case; a company is not read",
         uR"(<control><info><company>C</company></info><variables><variable name="a"><category>K</category></variable><variable name="b"><category>k</category></variable></variables></control>)",
         [](const CKelControl& p) {
             EXPECT_TRUE(p.m_company.IsEmpty());
             // "K" and "k" are two categories, although type names in the same form ignore case.
             EXPECT_EQ(p.m_categories.size(), 2u);
         }},
    });
}

} // namespace
