// Package model: name tables, lookups, the copy the survey keeps, resource URLs and texts.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <tuple>
#include <vector>

#include "kel/CKelControl.h"

namespace {

// Checks the in-memory package model: conversions between numbers and names, lookups by id or file
// name, copying, resource URLs and dynamic texts. The lookup, copy, URL and text tests start from
// SamplePackage, whose pairs of similar entries make first-match and deep-copy behaviour visible.
// The name and URL tests walk tables of cases in a loop. The text expander is installed through a
// static setter, so it is shared by the whole process, and the test that sets it puts null back
// before it ends.
TEST(KelNamesTest, EveryNumberHasItsNameAndOthersNone) {
    struct Case {
        CString (*nameOf)(int);
        std::vector<const char16_t*> names;
    };
    // A name's place in its list is the number it must have: "css" is 1 and "audio" is 8. A name
    // inserted in the middle shifts the numbers of those after it.
    const Case cases[] = {
        {KelContentTypeName,
         {u"flash", u"css", u"html", u"javascript", u"image", u"text", u"binary", u"video", u"audio"}},
        {KelContentPositionName, {u"none", u"head", u"placeholder", u"foot"}},
        {KelResourceModeName, {u"dynamic", u"share", u"static"}},
        {KelResourceModeFolder, {u"Dynamic", u"Share", u"Static"}},
        {KelPropertyTypeName, {u"string", u"number", u"color", u"boolean", u"file", u"question"}},
    };
    for (const Case& c : cases) {
        const int count = static_cast<int>(c.names.size());
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(c.nameOf(i), c.names[i]);
            // -7 is the fallback for a name that is not found. It is no valid number in these
            // tables, so it cannot be mistaken for a hit.
            EXPECT_EQ(KelNumberOfName(c.nameOf, c.names[i], -7), i);
        }
        // For the nine content types this tries 9 and 10, just past the end, and three negative
        // numbers; each must give an empty name rather than read outside the table.
        for (int outside : {count, count + 1, -1, -1000, INT32_MIN}) EXPECT_TRUE(c.nameOf(outside).IsEmpty());
        // Names match exactly, case included.
        CString upper(c.names[0]);
        upper.MakeUpper();
        EXPECT_EQ(KelNumberOfName(c.nameOf, upper, -7), -7);
        // Numbers out of range give an empty name, so a search that ran past the end would match
        // an empty text. The fallback shows that it does not.
        EXPECT_EQ(KelNumberOfName(c.nameOf, u"", -7), -7);
    }
}

// A package with two of everything, for the copy and lookup tests.
std::unique_ptr<CKelControl> SamplePackage() {
    // The flags, the kind and the default output differ from what the constructor sets, so a copy
    // that forgot one of them would be noticed.
    auto package = std::make_unique<CKelControl>();
    package->m_kind = 2;
    package->m_zipFileName = u"pkg.zip";
    package->m_name = u"Stars";
    package->m_author = u"Ann";
    package->m_company = u"Maker";
    package->m_legacyId = u"L1";
    package->m_version = 4;
    package->m_date = COleDateTime(2024, 3, 18, 10, 30, 0);
    package->m_category = u"Rating";
    package->m_showControl = true;
    package->m_applyToChapter = false;
    package->m_applyToDate = true;
    package->m_childOfLabel = false;
    package->m_childOfCheck = true;
    package->m_minResponses = 2;
    package->m_maxResponses = 9;
    package->m_defaultWidth = 320;
    package->m_defaultHeight = 48;
    package->m_defaultOutput = 1;
    // AddCategory returns the index of the new category, which the properties below refer to by
    // m_categoryIndex. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_EQ(package->AddCategory(u"look", u"Appearance"), 0);
    EXPECT_EQ(package->AddCategory(u"Default", u"default"), 1);
    // The two ids differ only in case, which makes them duplicates for a lookup that ignores case.
    for (const char16_t* id : {u"Color", u"color"}) {
        auto* property = new CKelControlProperty;
        property->m_id = id;
        property->m_name = CString(id) + u" name";
        property->m_type = kelPropertyColor;
        property->m_value = u"#FF0000";
        property->m_categoryIndex = 0;
        property->AddOption(u"Red", u"#FF0000");
        property->AddOption(u"Blue", u"#0000FF");
        package->m_properties.push_back(property);
    }
    for (const char16_t* id : {u"main", u"plain"}) {
        auto* output = new CKelControlOutput;
        output->m_id = id;
        output->m_condition = u"1 = 1";
        auto* content = new CKelControlContent;
        content->m_fileName = u"panel.html";
        content->m_type = kelContentHtml;
        // Attribute names ignore case, so the second line overwrites the first: one entry with the
        // value "b" remains.
        content->m_attributes[u"Type"] = u"a";
        content->m_attributes[u"type"] = u"b";
        content->m_yield = u"<p/>";
        output->m_contents.push_back(content);
        package->m_outputs.push_back(output);
    }
    package->m_dynamicTexts[u"Panel.html"] = u"<div/>";
    package->m_shareTexts[u"common.js"] = u"var a;";
    package->m_staticTexts[u"legend.html"] = u"<p>legend</p>";
    return package;
}

TEST(CKelControlTest, ConstructorDefaults) {
    const CKelControl package;
    EXPECT_EQ(package.m_kind, 0);
    EXPECT_EQ(package.m_defaultOutput, 0);
    // An unset date is zero with the status valid, so the status alone does not tell it from a
    // real date.
    EXPECT_EQ(package.m_date.m_dt, 0.0);
    EXPECT_EQ(package.m_date.GetStatus(), COleDateTime::valid);
    EXPECT_TRUE(package.m_applyToChapter && package.m_childOfLabel);
    EXPECT_FALSE(package.m_applyToSingle || package.m_applyToMultiple || package.m_applyToNumeric ||
                 package.m_applyToOpen || package.m_applyToDate || package.m_childOfEdit || package.m_childOfBlock ||
                 package.m_childOfSemiOpen || package.m_childOfCheck || package.m_showControl);
    EXPECT_TRUE(CKelControlProperty().m_visible);
    EXPECT_FALSE(CKelControlOutput().m_defaultGeneration);
}

TEST(CKelControlTest, FindPropertyIgnoresCaseAndTakesTheFirst) {
    const auto package = SamplePackage();
    CKelControlProperty* found = nullptr;
    // "COLOR" matches both "Color" and "color"; the first in the order of the vector wins.
    ASSERT_TRUE(package->FindProperty(u"COLOR", found));
    EXPECT_EQ(found, package->m_properties[0]);
    // The pointer starts at a real property, so a failed lookup that set it to null or to another
    // entry would show.
    CKelControlProperty* untouched = package->m_properties[1];
    EXPECT_FALSE(package->FindProperty(u"colour", untouched));
    EXPECT_EQ(untouched, package->m_properties[1]);
}

TEST(CKelControlTest, ResourceTextsAndAttributesIgnoreCase) {
    const auto package = SamplePackage();
    EXPECT_EQ(package->GetResourceText(kelModeDynamic, u"PANEL.HTML"), u"<div/>");
    EXPECT_EQ(package->GetResourceText(kelModeShare, u"Common.JS"), u"var a;");
    EXPECT_EQ(package->GetResourceText(kelModeStatic, u"legend.html"), u"<p>legend</p>");
    // panel.html exists only among the dynamic texts. The mode selects one table and the others
    // are not searched.
    EXPECT_TRUE(package->GetResourceText(kelModeStatic, u"panel.html").IsEmpty());
    for (int mode : {-1, 3}) EXPECT_TRUE(package->GetResourceText(mode, u"panel.html").IsEmpty());

    const CKelControlContent& content = *package->m_outputs[0]->m_contents[0];
    EXPECT_EQ(content.m_attributes.size(), 1u);
    EXPECT_EQ(content.GetAttribute(u"TYPE"), u"b");
    EXPECT_TRUE(content.GetAttribute(u"alt").IsEmpty());
    EXPECT_EQ(content.GetYield(), u"<p/>");
}

TEST(CKelControlTest, CopyLeavesTheCompanyEmptyAndOwnsItsParts) {
    auto source = SamplePackage();
    const CKelControl copy(*source);
    // The copy drops the company, so the field list below leaves it out.
    EXPECT_TRUE(copy.m_company.IsEmpty());
    source->m_company.Empty();
    const auto fields = [](const CKelControl& p) {
        // A new package field is covered only when it is added to this list and SamplePackage
        // gives it a value other than its default.
        return std::make_tuple(p.m_kind, p.m_zipFileName, p.m_name, p.m_author, p.m_legacyId, p.m_version,
                               p.m_date.m_dt, p.m_date.GetStatus(), p.m_category, p.m_showControl,
                               p.m_applyToChapter, p.m_applyToDate, p.m_childOfLabel, p.m_childOfCheck,
                               p.m_minResponses, p.m_maxResponses, p.m_defaultWidth, p.m_defaultHeight,
                               p.m_defaultOutput);
    };
    EXPECT_EQ(fields(copy), fields(*source));
    EXPECT_EQ(copy.m_dynamicTexts, source->m_dynamicTexts);
    EXPECT_EQ(copy.m_shareTexts, source->m_shareTexts);
    EXPECT_EQ(copy.m_staticTexts, source->m_staticTexts);
    ASSERT_EQ(copy.m_properties.size(), 2u);
    ASSERT_EQ(copy.m_outputs.size(), 2u);
    ASSERT_EQ(copy.m_categories.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Different addresses, down to the contents of the outputs, show that the parts are
        // duplicated and not shared.
        EXPECT_NE(copy.m_properties[i], source->m_properties[i]);
        EXPECT_NE(copy.m_outputs[i], source->m_outputs[i]);
        EXPECT_NE(copy.m_outputs[i]->m_contents[0], source->m_outputs[i]->m_contents[0]);
    }
    source.reset(); // the copy stands alone
    // The source and its parts are gone by now, so these reads succeed only if the copy holds its
    // own objects.
    EXPECT_EQ(copy.m_categories[0]->m_id, u"look");
    EXPECT_EQ(copy.m_categories[1]->m_name, u"default");
    const CKelControlProperty& property = *copy.m_properties[1];
    EXPECT_EQ(property.m_id, u"color");
    EXPECT_EQ(property.m_name, u"color name");
    EXPECT_EQ(property.m_type, kelPropertyColor);
    EXPECT_EQ(property.m_optionTexts, (std::vector<CString>{u"Red", u"Blue"}));
    EXPECT_EQ(property.m_optionValues, (std::vector<CString>{u"#FF0000", u"#0000FF"}));
    const CKelControlOutput& output = *copy.m_outputs[1];
    EXPECT_EQ(output.m_id, u"plain");
    EXPECT_EQ(output.m_condition, u"1 = 1");
    EXPECT_EQ(output.m_contents[0]->m_fileName, u"panel.html");
    EXPECT_EQ(output.m_contents[0]->GetAttribute(u"type"), u"b");
}

// Share files lie directly under the base address, static ones in a folder with the package's
// name, here Stars. Dynamic resources and unknown modes get an empty URL.
TEST(CKelControlTest, ResourceUrlByMode) {
    const auto package = SamplePackage();
    struct Case {
        int mode;
        const char16_t* url;
    } const cases[] = {
        {kelModeShare, u"../Resources/Survey/common.js"},
        {kelModeStatic, u"../Resources/Survey/Stars/common.js"},
        {kelModeDynamic, u""},
        {3, u""},
        {-1, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKelControl::GetResourceURL(c.mode, u"../Resources/Survey/", *package, u"common.js"), c.url)
            << c.mode;
}

// A simple expander that edits the text in place and records its arguments: "<div/>" at position 3
// and depth 1 becomes "[<div/>]3/1".
void Bracket(CString& text, CMasqueSaisie*, int position, CElement*, int depth) {
    CString tail;
    tail.Format(u"%d/%d", position, depth);
    text = u"[" + text + u"]" + tail;
}

TEST(CKelControlTest, DynamicTextGoesThroughTheInstalledPasses) {
    const auto package = SamplePackage();
    // Without an expander the stored text comes back unchanged.
    EXPECT_EQ(CKelControl::GetDynamicText(*package, u"panel.html", nullptr, 3, nullptr, 1), u"<div/>");
    CKelControl::SetTextExpander(Bracket);
    EXPECT_EQ(CKelControl::GetDynamicText(*package, u"panel.html", nullptr, 3, nullptr, 1), u"[<div/>]3/1");
    // Bracket would turn an empty text into "[]3/1", so the empty result shows that the expander
    // is not run for a missing resource.
    EXPECT_TRUE(CKelControl::GetDynamicText(*package, u"missing.html", nullptr, 3, nullptr, 1).IsEmpty());
    CKelControl::SetTextExpander(nullptr);
}

} // namespace
