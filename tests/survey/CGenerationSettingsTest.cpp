// Generation settings: construction, the ScreenGroup children, and the record
// with its List/PropCombo merge at both versions.
#include <gtest/gtest.h>

#include <memory>

#include "platform/CRuntimeClass.h"
#include "survey/CGenerationSettings.h"
#include "survey/CInternetOptions.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

using G = CGenerationSettings;

// Expected texts go through CPropertyList too, so a comparison turns on the entries and not on the
// list's quoting or key order, which would change alike on both sides.
CString Text(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries) {
    CPropertyList list;
    for (const auto& [name, value] : entries) list.SetValue(name, value);
    return list.GetText();
}

TEST(CGenerationSettings, Construction) {
    // Creation by way of the runtime class returns a plain CObject, so the cast also proves that
    // the factory builds this type. The pointer keeps ownership while g only looks at the object.
    std::unique_ptr<CObject> created(RuntimeClassOf<G>()->CreateObject());
    auto* g = dynamic_cast<G*>(created.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ID, 0);
    EXPECT_TRUE(g->Flag);
    EXPECT_FALSE(g->AuxFlag);
    EXPECT_EQ(g->Name, u"Default settings");
    EXPECT_EQ(g->Template.GetText(),
              Text({{u"InternetScreens", u"1"}, {u"WindowsScreens", u"1"}, {u"ScreenScript", u"true"}}));
    EXPECT_TRUE(g->Screen.Values().empty());
    EXPECT_TRUE(g->Options->IsHtmlTag && g->Options->Skin && g->Options->Javascript);
    // A set flag means that its group stays at the default and is left out of the text. With the
    // flags set here the options give the text of an empty list, while a bare CInternetOptions
    // starts with them clear and writes its groups.
    EXPECT_EQ(g->Options->GetPropertyText(), CPropertyList().GetText());
}

TEST(CGenerationSettings, ReadsTheScreenGroupChildren) {
    RootMarkup m(u"<ScreenGroup ID='3' Name='grp'><Screen>a = \"1\" </Screen><Question>q = \"2\" </Question>"
                 u"<Label>l = \"3\" </Label><List>PropComboZ = \"4\" </List><Button>b = \"5\" </Button>"
                 u"<Blocks>k = \"6\" </Blocks><IO>Errors = \"1\" ErrorDisplay = \"0\" </IO></ScreenGroup>");
    G g;
    // Chapter has no child in the markup, so this key shows that loading empties a list whose
    // element is absent instead of keeping what was there.
    g.Chapter.SetValue(u"old", u"x");
    g.LoadFromXml(m.xml);
    // No Template child: the constructor's keys are gone.
    EXPECT_TRUE(g.Template.Values().empty());
    EXPECT_TRUE(g.Chapter.Values().empty());
    EXPECT_EQ(g.Screen.GetString(u"a", u""), u"1");
    EXPECT_EQ(g.Question.GetString(u"q", u""), u"2");
    EXPECT_EQ(g.Label.GetString(u"l", u""), u"3");
    // The XML list is taken as it is; only the record splits PropCombo entries off.
    EXPECT_EQ(g.List.GetString(u"PropComboZ", u""), u"4");
    EXPECT_TRUE(g.PropCombo.Values().empty());
    EXPECT_EQ(g.Blocks.GetString(u"k", u""), u"6");
    // Button is searched after Blocks, which follows it: not seen.
    EXPECT_TRUE(g.Button.Values().empty());
    // The marker Errors = "1" clears the flag, which lets ErrorDisplay be read from the same text.
    // Skin has no marker in IO and stays at its default.
    EXPECT_FALSE(g.Options->Errors);
    EXPECT_TRUE(g.Options->Skin);
    EXPECT_EQ(g.Options->ErrorDisplay, 0);
    // ID and Name belong to the screen-group reader.
    EXPECT_EQ(g.ID, 0);
    EXPECT_EQ(g.Name, u"Default settings");

    RootMarkup bare(u"<ScreenGroup/>");
    G empty;
    // The flags are cleared first, so that a true afterwards can only come from loading a group
    // without an IO child.
    empty.Options->SetDefaultFlags(false);
    empty.LoadFromXml(bare.xml);
    EXPECT_TRUE(empty.Options->IsHtmlTag);
}

// One PropCombo name sits in List with its prefix and one in PropCombo without it, so that storing
// has to merge them and loading has to part them. The argument itself is changed and returned.
G& Configured(G& g) {
    g.ID = 9;
    g.Name = u"n";
    g.AuxFlag = true;
    g.Question.SetValue(u"q", u"1");
    g.List.SetValue(u"PropComboX", u"lx");
    g.List.SetValue(u"plain", u"p");
    g.PropCombo.SetValue(u"Y", u"cy");
    g.Item.SetValue(u"i", u"2");
    g.Blocks.SetValue(u"k", u"3");
    g.Button.SetValue(u"b", u"4");
    g.Options->Skin = false;
    g.Options->ResponseSkin = u"s";
    return g;
}

TEST(CGenerationSettings, RecordBytesAndVersions) {
    G source;
    Configured(source);
    // Storing puts the prefix before Y, which gives PropComboY beside List's own PropComboX. The
    // capital P sorts both before plain.
    const CString merged = Text({{u"PropComboX", u"lx"}, {u"PropComboY", u"cy"}, {u"plain", u"p"}});
    const CString empty = CPropertyList().GetText();
    RecordBytes b;
    // The two leading ones are Flag and AuxFlag, both true here; the ID 9 follows them.
    b.i32(1).i32(1).i32(9).text(u"n").text(source.Template.GetText().view()).text(empty.view());
    b.text(Text({{u"q", u"1"}}).view());
    for (int i = 0; i < 5; ++i) b.text(empty.view());
    b.text(merged.view()).text(Text({{u"i", u"2"}}).view());
    // The copy is taken before Blocks, Button and the options are added, because a version 500
    // record stops at this point.
    const std::string upTo500 = b.str();
    b.text(Text({{u"k", u"3"}}).view()).text(Text({{u"b", u"4"}}).view());
    // Of the option flags only Skin is clear, so the options add just that group: its marker and
    // its one value.
    b.text(Text({{u"ResponseSkin", u"s"}, {u"Skin", u"1"}}).view());
    EXPECT_EQ(ToHexText(StoreRecord(source, 503)), ToHexText(b.str()));
    EXPECT_EQ(ToHexText(StoreRecord(source, 500)), ToHexText(upTo500));

    G back;
    ASSERT_TRUE(LoadRecord(back, b.str(), 503));
    EXPECT_TRUE(back.AuxFlag);
    EXPECT_EQ(back.ID, 9);
    // The round trip moves an entry: PropComboX was set in List and comes back as X in PropCombo.
    EXPECT_EQ(back.List.GetText(), Text({{u"plain", u"p"}}));
    EXPECT_EQ(back.PropCombo.GetText(), Text({{u"X", u"lx"}, {u"Y", u"cy"}}));
    EXPECT_EQ(back.Blocks.GetText(), Text({{u"k", u"3"}}));
    EXPECT_FALSE(back.Options->Skin);
    EXPECT_TRUE(back.Options->Errors);
    EXPECT_EQ(back.Options->ResponseSkin, u"s");

    // Version 500 ends after Item: the rest keeps the constructor's values.
    G old;
    ASSERT_TRUE(LoadRecord(old, upTo500, 500));
    EXPECT_EQ(old.Item.GetText(), Text({{u"i", u"2"}}));
    EXPECT_TRUE(old.Blocks.Values().empty());
    EXPECT_TRUE(old.Options->Skin);
    EXPECT_EQ(PrefixesNotEndOfFile<G>(b.str(), 503), 0);
}

TEST(CGenerationSettings, OnlyOneReadsAsTrue) {
    G source;
    std::string bytes = StoreRecord(source, 503);
    const int32_t stored[][2] = {{1, 1}, {2, 0}, {-1, 0}, {0, 0}};
    for (const auto& [value, expected] : stored) {
        std::string patched = bytes;
        // The value goes low byte first into both leading integers, bytes 0 to 3 and 4 to 7. For
        // -1 all eight bytes become FF.
        for (size_t i = 0; i < 4; ++i)
            patched[i] = patched[4 + i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
        G back;
        // Flag starts true by itself; AuxFlag is raised here so that a stored 0 or 2 has to bring
        // it down.
        back.AuxFlag = true;
        ASSERT_TRUE(LoadRecord(back, patched, 503));
        EXPECT_EQ(back.Flag, expected == 1) << value;
        EXPECT_EQ(back.AuxFlag, expected == 1) << value;
    }
}

TEST(CGenerationSettings, PropComboSplitNeedsTheExactPrefix) {
    G source;
    source.List.SetValue(u"propcomboA", u"1");
    // A name that is the prefix and nothing more is split off as well, and its entry in PropCombo
    // gets an empty name. The other two differ in case or in the last letter of the prefix and
    // stay in List.
    source.List.SetValue(u"PropCombo", u"2");
    source.List.SetValue(u"PropCombB", u"3");
    G back;
    ASSERT_TRUE(LoadRecord(back, StoreRecord(source, 503), 503));
    EXPECT_EQ(back.List.GetText(), Text({{u"propcomboA", u"1"}, {u"PropCombB", u"3"}}));
    EXPECT_EQ(back.PropCombo.GetText(), Text({{u"", u"2"}}));
}

} // namespace
