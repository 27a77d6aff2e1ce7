// CEcran: the Screen reader and its forward-only children, the control lookup,
// the record at every version gate and the references written through the
// questionnaire's table.
#include "survey/CEcran.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/CArchiveException.h"
#include "platform/CRuntimeClass.h"
#include "survey/CElement.h"
#include "survey/CInternetOptions.h"
#include "survey/CQuestionnaire.h"
#include "tests/survey/RecordTestSupport.h"
#include "tests/survey/ScreenTestSupport.h"

namespace {

// The body is a complete Screen element, not just its attributes or children, because the wrapper
// supplies only the Screens parent. The caller owns the screen that comes back.
std::unique_ptr<CEcran> ReadScreen(const CString& body) { return ReadFirstChild<CEcran>(u"Screens", u"Screen", body); }

// The cast gives null for an empty entry or an object of another class, and the callers
// dereference the result at once. It is therefore used only at indexes where the test has put or
// read a CElement.
CElement* ControlAt(const CEcran& screen, int index) { return dynamic_cast<CElement*>(screen.Controls[index]); }

TEST(CEcran, ConstructorValues) {
    CEcran s;
    EXPECT_EQ(s.ID, -1);
    EXPECT_EQ(s.BackCol, 0xFFFFFF);
    EXPECT_EQ(s.Reference1, -1);
    EXPECT_EQ(s.Reference2, -1);
    EXPECT_TRUE(s.AuxFlag2);
    EXPECT_EQ(s.AuxShort2, 200);
    EXPECT_EQ(s.AuxInt1, 0xC0C0C0);
    EXPECT_EQ(s.GroupIndex, -1);
    EXPECT_EQ(s.Owner, nullptr);
    EXPECT_EQ(s.Controls.GetSize(), 0);
    // Every use-default flag set: the options carry nothing of their own.
    EXPECT_EQ(s.Options->GetPropertyText(), u"");
    EXPECT_TRUE(s.Options->IsBodyTag && s.Options->Errors);
    // Creating the screen from its class name alone goes through the runtime class registration.
    // The result is a plain CObject that the caller must free, and the cast confirms which class
    // was really built.
    std::unique_ptr<CObject> created(CRuntimeClass::FromName(u"CEcran")->CreateObject());
    EXPECT_NE(dynamic_cast<CEcran*>(created.get()), nullptr);
}

TEST(CEcran, ReadsAttributesWithTheReadersDefaults) {
    // The rows pair accepted values with malformed ones. An empty BackCol gives the same 0xFFFFFF
    // as a missing one, while an ID of x and a ForeCol of 1.5 give 0. For the flags, 1, true and 2
    // count as set and false as clear. MaxForms is kept as text, so abc and the leading space of '
    // 12' survive.
    const struct {
        const char16_t* screen;
        int32_t id, backCol, foreCol;
        int16_t formType;
        const char16_t *name, *maxForms;
        bool deleted, autoFlag;
    } cases[] = {
        // Without an ID the screen gets 0, not the constructor's -1.
        {u"<Screen/>", 0, 0xFFFFFF, 0, 0, u"", u"", false, false},
        {u"<Screen ID='4' Name='Start' BackCol='255' ForeCol='65280' Deleted='1' FormType='65537' MaxForms='abc'"
         u" Auto='true'/>",
         4, 255, 65280, 1, u"Start", u"abc", true, true},
        {u"<Screen ID='x' BackCol='' ForeCol='1.5' Deleted='false' MaxForms=' 12' Auto='2'/>", 0, 0xFFFFFF, 0, 0, u"",
         u" 12", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.screen).ToUtf8());
        auto s = ReadScreen(c.screen);
        EXPECT_EQ(s->ID, c.id);
        EXPECT_EQ(s->BackCol, c.backCol);
        EXPECT_EQ(s->ForeCol, c.foreCol);
        // FormType is 16 bits wide: 65537 is 0x10001, and only the low half, 1, is kept.
        EXPECT_EQ(s->FormType, c.formType);
        EXPECT_EQ(s->Name, c.name);
        EXPECT_EQ(s->MaxForms, c.maxForms);
        EXPECT_EQ(s->Deleted, c.deleted);
        EXPECT_EQ(s->Auto, c.autoFlag);
    }
}

TEST(CEcran, ReadsIOThenControlsInOneForwardPass) {
    // The options are one text of name and value pairs inside IO, so the angle brackets of the tag
    // have to be escaped there; they come back as <body>.
    const CString io = u"<IO>IsBodyTag = \"1\" BodyTag = \"&lt;body&gt;\" </IO>";
    // The Other element between the two controls must be skipped without ending the search or
    // adding an entry.
    const CString controls = u"<Controls><Control ID='1'/><Other/><Control ID='2'/></Controls>";
    const struct {
        CString children;
        bool ioRead;
        int controls;
    } cases[] = {
        {io + controls, true, 2},
        // Controls placed before IO are passed over by the search for IO.
        {controls + io, true, 0},
        {controls, false, 2},
        {u"<Controls/>" + io, true, 0},
        {u"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children.ToUtf8());
        auto s = ReadScreen(u"<Screen ID='3'>" + c.children + u"</Screen>");
        // The constructor leaves IsBodyTag true and reading this IO text leaves it false, so the
        // flag tells whether IO was reached.
        EXPECT_EQ(s->Options->IsBodyTag, !c.ioRead);
        EXPECT_EQ(s->Options->BodyTag, c.ioRead ? u"<body>" : u"");
        // A wrong size has to stop the test here, since the loop below indexes Controls up to the
        // expected count.
        ASSERT_EQ(s->Controls.GetSize(), c.controls);
        for (int i = 0; i < c.controls; ++i) {
            EXPECT_EQ(ControlAt(*s, i)->ID, i + 1);
            EXPECT_EQ(ControlAt(*s, i)->Owner, s.get());
        }
    }
}

TEST(CEcran, TheCallersSearchGoesOnAfterTheScreen) {
    // Both screens are read from one markup object, whose position is shared state. LoadFromXml
    // goes down into Controls and must come back to the level of the Screen it was given, or the
    // next search would miss the second screen.
    CMarkup xml;
    ASSERT_TRUE(OpenFragment(
        xml, u"<Screens><Screen ID='1'><Controls><Control ID='5'/></Controls></Screen><Screen ID='2'/></Screens>",
        u"Screens"));
    CEcran first, second;
    ASSERT_TRUE(xml.FindChildElem(u"Screen"));
    first.LoadFromXml(xml);
    ASSERT_TRUE(xml.FindChildElem(u"Screen"));
    second.LoadFromXml(xml);
    EXPECT_FALSE(xml.FindChildElem(u"Screen"));
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(first.Controls.GetSize(), 1);
    EXPECT_EQ(second.ID, 2);
    EXPECT_EQ(second.Controls.GetSize(), 0);
}

TEST(CEcran, FindControlGivesTheFirstWithTheID) {
    // Two controls share ID 7 and differ only in Type, which shows which of them was returned.
    auto s = ReadScreen(u"<Screen><Controls><Control ID='4'/><Control ID='7' Type='1'/><Control ID='7' Type='2'/>"
                        u"</Controls></Screen>");
    CElement* found = nullptr;
    ASSERT_TRUE(s->FindControl(7, &found));
    EXPECT_EQ(found->Type, 1);
    // Clearing the pointer first shows that a failed lookup does not leave the earlier match, or
    // anything else, in it.
    found = nullptr;
    EXPECT_FALSE(s->FindControl(5, &found));
    EXPECT_EQ(found, nullptr);
    // Controls may hold null entries. The lookup has to step over them, and an ID of 0 must not
    // match one.
    s->Controls.Add(nullptr);
    EXPECT_FALSE(s->FindControl(0, &found));
}

// A screen with every field unlike its constructor's and one control.
void Fill(CEcran& s) {
    s.ID = 4;
    s.Name = u"s";
    s.BackCol = 1;
    s.ForeCol = 2;
    // Both references differ from -1 here, so the -1 found in the stored bytes comes from the
    // writer and not from the field.
    s.Reference1 = 0;
    s.AuxShort1 = 3;
    s.FormType = 5;
    s.MaxForms = u"12";
    s.Deleted = true;
    s.AuxText1 = u"t";
    s.AuxFlag1 = true;
    s.AuxFlag2 = false;
    s.AuxShort2 = 7;
    s.AuxShort3 = 8;
    s.AuxShort4 = 9;
    s.AuxInt1 = 10;
    s.Reference2 = 1;
    s.AuxShort5 = 11;
    s.AuxFlag3 = true;
    s.AuxFlag4 = true;
    s.Auto = true;
    s.GroupIndex = 6;
    CInternetOptions& o = *s.Options;
    o.IsPreviousButton = false;
    o.Header = u"h";
    o.Footer = u"f";
    o.PreviousBitmap = u"pb";
    o.PauseBitmap = u"ub";
    o.NextBitmap = u"nb";
    o.BetweenButtons = u"bb";
    o.NextProperties = u"np";
    o.PauseProperties = u"up";
    o.PreviousProperties = u"pp";
    o.BeforeButtons = u"b1";
    o.AfterButtons = u"a1";
    o.HeaderCol = true;
    o.HeaderColText = u"ht";
    o.HeaderColTD = u"hd";
    o.DefaultTD = u"dt";
    o.TableTag = u"tt";
    o.BodyTag = u"bt";
    o.PageLayout = 2;
    auto* control = new CElement;
    control->ID = 9;
    s.Controls.Add(control);
}

std::string ScreenBytes(int32_t version) {
    RecordBytes r;
    // Without a questionnaire both references are written as -1.
    r.i32(4).text(u"s").i32(1).i32(2).i32(-1).i16(3).i16(5);
    // MaxForms changes its type at 503: text from there on, a 32-bit number before.
    if (version >= 503) r.text(u"12");
    else r.i32(12);
    r.i32(1).text(u"t").i32(1).i32(0).i16(7).i16(8).i16(9).i32(10).i32(-1).i16(11);
    if (version < 501) {
        r.i32(0).i32(1).i32(1).i32(1).text(u"h").text(u"f").text(u"pb").text(u"ub").text(u"nb").text(u"bb").text(u"");
        r.text(u"np").text(u"up").text(u"pp").text(u"b1").text(u"a1").i32(1).text(u"ht").text(u"hd").text(u"dt");
        // PageLayout 2 is not the flow layout 0.
        if (version >= 403) r.i32(0).text(u"tt").text(u"bt");
    }
    // GroupIndex comes after the old option block where both are present, as in versions 410 to
    // 500.
    if (version >= 410) r.i32(6);
    if (version >= 501) r.i32(1).i32(1).text(u"");
    if (version >= 503) r.i32(1);
    CElement control;
    control.ID = 9;
    // The list is a 16-bit count, then a class tag and the object's own record. The control's
    // bytes come from storing an equal control at the same version, so this test fixes the layout
    // of the screen and not that of CElement.
    r.i16(1).newClass("CElement").raw(StoreRecord(control, version));
    return r.str();
}

TEST(CEcran, RecordAtEveryVersion) {
    // The versions sit on both sides of each gate in the record: 403, 410, 501 and 503.
    for (int32_t version : {402, 403, 409, 410, 500, 501, 502, 503}) {
        SCOPED_TRACE(version);
        CEcran s;
        Fill(s);
        const std::string bytes = StoreRecord(s, version);
        EXPECT_EQ(ToHexText(bytes), ToHexText(ScreenBytes(version)));

        CEcran back;
        ASSERT_TRUE(LoadRecord(back, bytes, version));
        EXPECT_EQ(back.Name, u"s");
        EXPECT_EQ(back.MaxForms, u"12");
        EXPECT_EQ(back.Reference1, -1);
        EXPECT_EQ(back.AuxShort5, 11);
        EXPECT_EQ(back.GroupIndex, version >= 410 ? 6 : -1);
        // Auto is the last field added, so a record below 503 leaves it at the constructor's
        // value.
        EXPECT_EQ(back.Auto, version >= 503);
        // Older records carry the button fields; the first also stands for AuxFlag3.
        EXPECT_EQ(back.AuxFlag3, version >= 501);
        EXPECT_EQ(back.AuxFlag4, true);
        EXPECT_EQ(back.Options->Header, version < 501 ? u"h" : u"");
        // Fill clears this flag. Old records carry that 0, while from 501 the flag is not stored
        // and the new screen keeps its constructor's true.
        EXPECT_EQ(back.Options->IsPreviousButton, version >= 501);
        EXPECT_EQ(back.Options->DefaultTD, version < 501 ? u"dt" : u"");
        EXPECT_EQ(back.Options->TableTag, version >= 403 && version < 501 ? u"tt" : u"");
        EXPECT_EQ(back.Options->PageLayout, version >= 403 && version < 501 ? 2 : 0);
        ASSERT_EQ(back.Controls.GetSize(), 1);
        EXPECT_EQ(ControlAt(back, 0)->ID, 9);
        EXPECT_EQ(PrefixesNotEndOfFile<CEcran>(bytes, version), 0);
    }
}

TEST(CEcran, MaxFormsIsANumberBelow503) {
    // The round trip through a number loses text: abc and the empty string are both stored as 0
    // and read back as "0", not as they were.
    const struct {
        const char16_t* maxForms;
        int32_t stored;
        const char16_t* readBack;
    } cases[] = {{u"12", 12, u"12"}, {u"abc", 0, u"0"}, {u"", 0, u"0"}, {u"-3", -3, u"-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.maxForms).ToUtf8());
        CEcran s;
        s.MaxForms = c.maxForms;
        const std::string bytes = StoreRecord(s, 502);
        // ID, the empty Name, BackCol, ForeCol, Reference1, AuxShort1 and FormType come first.
        EXPECT_EQ(bytes.substr(4 + 4 + 4 + 4 + 4 + 2 + 2, 4), RecordBytes().i32(c.stored).str());
        CEcran back;
        ASSERT_TRUE(LoadRecord(back, bytes, 502));
        EXPECT_EQ(back.MaxForms, c.readBack);
        ASSERT_TRUE(LoadRecord(back, StoreRecord(s, 503), 503));
        EXPECT_EQ(back.MaxForms, c.maxForms);
    }
}

TEST(CEcran, OldOptionBlockSetsTheUseDefaultFlags) {
    for (bool useDefaults : {false, true}) {
        SCOPED_TRACE(useDefaults);
        CEcran s;
        s.Options->SetDefaultFlags(useDefaults);
        s.Options->PageLayout = 0;
        const std::string bytes = StoreRecord(s, 500);
        CEcran back;
        // Starting from 2 proves that the 0 expected below was set by the load and was not simply
        // left over.
        back.Options->PageLayout = 2;
        ASSERT_TRUE(LoadRecord(back, bytes, 500));
        EXPECT_EQ(back.Options->IsBodyTag, useDefaults);
        EXPECT_EQ(back.Options->IsHtmlTag, useDefaults);
        // The errors group always falls back on the defaults.
        EXPECT_TRUE(back.Options->Errors);
        EXPECT_EQ(back.Options->PageLayout, 0);
    }
}

TEST(CEcran, ReferencesGoThroughTheQuestionnairesTable) {
    CQuestionnaire survey;
    // A reference is an index into this table, and the record holds the entry found there: index 1
    // is written as 20, while index 3 is past the end and becomes -1.
    survey.ResourceIds = {10, 20};
    auto* s = new CEcran;
    s->ID = 1;
    s->Reference1 = 1;
    s->Reference2 = 3;
    // One inside the table, one outside it, one without a reference.
    for (int32_t resource : {1, 3, -1}) {
        auto* control = new CElement;
        control->Resource = resource;
        control->Owner = s;
        s->Controls.Add(control);
    }
    // The screen must join the questionnaire before it is stored, because the table is reached
    // through it. The test does not delete the screen afterwards.
    survey.AddScreen(s);
    CEcran back;
    ASSERT_TRUE(LoadRecord(back, StoreRecord(*s, 503), 503));
    EXPECT_EQ(back.Reference1, 20);
    EXPECT_EQ(back.Reference2, -1);
    ASSERT_EQ(back.Controls.GetSize(), 3);
    EXPECT_EQ(ControlAt(back, 0)->Resource, 20);
    EXPECT_EQ(ControlAt(back, 1)->Resource, -1);
    EXPECT_EQ(ControlAt(back, 2)->Resource, -1);

    // A screen outside a questionnaire writes no reference, its controls their
    // resources unchanged.
    CEcran loose;
    loose.Reference1 = 1;
    auto* control = new CElement;
    control->Resource = 3;
    control->Owner = &loose;
    loose.Controls.Add(control);
    // The same target is loaded again while it still holds three controls. Finding 3 at index 0
    // shows that loading replaces the old list instead of appending to it.
    ASSERT_TRUE(LoadRecord(back, StoreRecord(loose, 503), 503));
    EXPECT_EQ(back.Reference1, -1);
    EXPECT_EQ(ControlAt(back, 0)->Resource, 3);
}

TEST(CEcran, DamagedRecordsLoadOrRaiseAnArchiveError) {
    CEcran s;
    Fill(s);
    // A null entry adds the stored form of an empty pointer to the bytes that get damaged.
    s.Controls.Add(nullptr);
    int loaded = 0, refused = 0;
    for (int32_t version : {402, 503}) {
        const std::string bytes = StoreRecord(s, version);
        for (size_t i = 0; i < bytes.size(); ++i)
            for (char value : {'\x7F', '\xFF'}) {
                std::string damaged = bytes;
                // One byte is changed per attempt. Where it already had that value, as in the 0xFF
                // bytes of a -1 reference, the record is intact and simply loads.
                damaged[i] = value;
                CEcran back;
                // Only CArchiveException counts as a refusal; an exception of another type escapes
                // and fails the test.
                try {
                    LoadRecord(back, damaged, version);
                    ++loaded;
                } catch (const CArchiveException&) {
                    // What was read so far is freed with the screen.
                    ++refused;
                }
            }
    }
    // Damaged values load as values; damaged lengths, counts and tags are refused.
    EXPECT_GT(loaded, 0);
    // Requiring both outcomes keeps the loop from passing when every record is refused or none is.
    EXPECT_GT(refused, 0);
}

TEST(CEcran, ControlsOfAnotherClassAreRefused) {
    CEcran s;
    // The list itself accepts any CObject, so the class is checked only when the screen is stored.
    s.Controls.Add(new CEcran);
    EXPECT_THROW(StoreRecord(s, 503), CArchiveException);
}

} // namespace
