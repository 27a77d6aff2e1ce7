// CElement: the Control reader with its defaults and forward-only children,
// the font, the custom text and the record at every version.
#include "survey/CElement.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/CArchiveException.h"
#include "platform/CRuntimeClass.h"
#include "survey/ModelClasses.h"
#include "tests/survey/RecordTestSupport.h"
#include "tests/survey/ScreenTestSupport.h"

namespace {

// Checks how a CElement is filled from a Control fragment, how its custom text is packed, and how
// it is stored as a binary record. The XML tests go through ReadControl, which returns a freshly
// read element that the caller owns. The record tests share two helpers: Fill sets the fields and
// ElementBytes spells out the same values as bytes, so a change to either needs the same change in
// the other. Three sets of defaults are kept apart: those of the constructor, those of the
// attribute reader and those of the Font reader.
std::unique_ptr<CElement> ReadControl(const CString& body) {
    return ReadFirstChild<CElement>(u"Controls", u"Control", body);
}

// These values are the baseline for later tests. A record of an early version leaves the fields it
// lacks as the constructor set them, and a Control without a Font child keeps the font set here.
TEST(CElement, ConstructorValues) {
    CElement e;
    EXPECT_EQ(e.BackCol, 0xFFFFFF);
    EXPECT_TRUE(e.Trans && e.Ratio && e.Dynamic && e.AuxFlag1 && e.AuxFlag2 && e.AuxFlag4);
    EXPECT_FALSE(e.AuxFlag3 || e.AuxFlag5 || e.Deleted || e.AutoH);
    EXPECT_EQ(e.FormPos, 1);
    EXPECT_EQ(e.Play, 1);
    EXPECT_EQ(e.CtrlW, 40);
    EXPECT_EQ(e.CtrlH, 1);
    EXPECT_EQ(e.Resource, -1);
    EXPECT_EQ(e.HLevel, -1);
    EXPECT_EQ(e.OutputIndex, -1);
    EXPECT_EQ(e.InstanceId, 0);
    EXPECT_EQ(e.Owner, nullptr);
    EXPECT_EQ(e.Font.Face, u"Times New Roman");
    EXPECT_EQ(e.Font.H, 10.0);
    EXPECT_EQ(e.Rect.W, 0.0);
    EXPECT_EQ(e.BlockId, -1);
    EXPECT_TRUE(e.Block.Values().empty());
    EXPECT_TRUE(e.Panes.empty());

    // CreateObject hands back a heap object typed as CObject, so the unique_ptr must take it over.
    // The cast then proves that the runtime class builds a real CElement, and the lookup by name
    // must give the same class object, not an equal one.
    std::unique_ptr<CObject> created(RuntimeClassOf<CElement>()->CreateObject());
    ASSERT_NE(dynamic_cast<CElement*>(created.get()), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(u"CElement"), RuntimeClassOf<CElement>());
}

// The expected column types follow the members: type and ctrlH are 16 bits wide while htmlPos has
// 32. The narrow results for HtmlPos in the table therefore come from the reader and not from this
// struct.
struct AttributeCase {
    const char16_t* control;
    int32_t id, backCol, foreCol;
    int16_t type;
    double x;
    int32_t htmlPos;
    int16_t ctrlH;
    bool trans, dynamic;
};

TEST(CElement, ReadsAttributesWithTheReadersDefaults) {
    // Text that is no number gives the attribute's default: BackCol 'abc' becomes 0xFFFFFF, and X
    // '2,5' becomes 0.0 because a decimal comma is not accepted. Type and HtmlPos wrap to signed
    // 16 bits: 65537 - 65536 = 1, 70000 - 65536 = 4464 and 40000 - 65536 = -25536. Trans '0' is
    // false, yet Dynamic 'false' stays true, since that word falls back to the default; '0' is
    // what turns it off.
    const AttributeCase cases[] = {
        // CtrlH is 1 when built but 40 when the element lacks it.
        {u"<Control ID='3'/>", 3, 0xFFFFFF, 0, 0, 0.0, 0, 40, true, true},
        {u"<Control BackCol='abc' ForeCol='' X='2,5'/>", 0, 0xFFFFFF, 0, 0, 0.0, 0, 40, true, true},
        {u"<Control BackCol='255' ForeCol='65280' X='2.5' CtrlH='7' Trans='0' Dynamic='false'/>", 0, 255, 65280, 0,
         2.5, 0, 7, false, true},
        {u"<Control HtmlPos='70000' Type='65537'/>", 0, 0xFFFFFF, 0, 1, 0.0, 4464, 40, true, true},
        {u"<Control HtmlPos='40000' Dynamic='0'/>", 0, 0xFFFFFF, 0, 0, 0.0, -25536, 40, true, false},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(CString(c.control).ToUtf8());
        auto e = ReadControl(c.control);
        EXPECT_EQ(e->ID, c.id);
        EXPECT_EQ(e->BackCol, c.backCol);
        EXPECT_EQ(e->ForeCol, c.foreCol);
        EXPECT_EQ(e->Type, c.type);
        EXPECT_EQ(e->Rect.X, c.x);
        EXPECT_EQ(e->HtmlPos, c.htmlPos);
        EXPECT_EQ(e->CtrlH, c.ctrlH);
        EXPECT_EQ(e->Trans, c.trans);
        EXPECT_EQ(e->Dynamic, c.dynamic);
    }
}

TEST(CElement, AControlWithOnlyAnID) {
    auto e = ReadControl(u"<Control ID='3'/>");
    EXPECT_TRUE(e->Trans && e->Ratio && e->Dynamic);
    EXPECT_FALSE(e->Auto || e->Full || e->Stretch || e->Sort || e->Error || e->GenFont || e->Live || e->AutoH);
    EXPECT_EQ(e->Play, 1);
    EXPECT_EQ(e->FormPos, 1);
    EXPECT_EQ(e->CtrlW, 40);
    // The constructor leaves CtrlH at 1, so a 40 here shows that the reader assigns its own
    // default for a missing attribute instead of skipping the field.
    EXPECT_EQ(e->CtrlH, 40);
    EXPECT_EQ(e->HLevel, -1);
    EXPECT_EQ(e->Resource, -1);
    EXPECT_EQ(e->Align, 0);
    for (const CString* text : {&e->Caption, &e->DynRes, &e->Cell, &e->Before, &e->After, &e->Line, &e->InCtrl,
                                &e->MMInCtrl, &e->MMAfter, &e->Custom, &e->Class})
        EXPECT_TRUE(text->IsEmpty());
    // Without a Font child the font is left alone, which is why the constructor's face and height
    // are still there after the read.
    EXPECT_EQ(e->Font.Face, u"Times New Roman");
    EXPECT_EQ(e->Font.H, 10.0);
}

// The values are picked away from the defaults so that a skipped attribute shows up. Trans, Ratio
// and Dynamic start as true and are switched off here, while flags such as Auto, Sort and AutoH
// start as false and are switched on.
TEST(CElement, ReadsEveryAttribute) {
    auto e = ReadControl(
        u"<Control ID='5' Deleted='true' Question='12' Response='-3' Type='20' BackCol='1' ForeCol='2' Trans='0'"
        u" FormPos='3' X='1.5' Y='2.25' W='100' H='20.5' Resource='4' Auto='1' Full='1' Stretch='1' Ratio='0'"
        u" Play='2' CtrlW='30' CtrlH='9' Sort='1' Dynamic='0' Align='2' Error='1' GenFont='1' Live='1' HLevel='6'"
        u" AutoH='1' HtmlPos='-7'/>");
    EXPECT_EQ(e->ID, 5);
    EXPECT_TRUE(e->Deleted);
    EXPECT_EQ(e->Question, 12);
    EXPECT_EQ(e->Response, -3);
    EXPECT_EQ(e->Type, 20);
    EXPECT_EQ(e->BackCol, 1);
    EXPECT_EQ(e->ForeCol, 2);
    EXPECT_FALSE(e->Trans);
    EXPECT_EQ(e->FormPos, 3);
    EXPECT_EQ(e->Rect.X, 1.5);
    EXPECT_EQ(e->Rect.Y, 2.25);
    EXPECT_EQ(e->Rect.W, 100.0);
    EXPECT_EQ(e->Rect.H, 20.5);
    EXPECT_EQ(e->Resource, 4);
    EXPECT_TRUE(e->Auto && e->Full && e->Stretch);
    EXPECT_FALSE(e->Ratio);
    EXPECT_EQ(e->Play, 2);
    EXPECT_EQ(e->CtrlW, 30);
    EXPECT_EQ(e->CtrlH, 9);
    EXPECT_TRUE(e->Sort);
    EXPECT_FALSE(e->Dynamic);
    EXPECT_EQ(e->Align, 2);
    EXPECT_TRUE(e->Error && e->GenFont && e->Live && e->AutoH);
    EXPECT_EQ(e->HLevel, 6);
    EXPECT_EQ(e->HtmlPos, -7);
    // Nothing the reader does not know of is touched.
    EXPECT_EQ(e->OutputIndex, -1);
    EXPECT_EQ(e->Owner, nullptr);
    EXPECT_TRUE(e->AuxFlag4);
}

// The seven expected texts stand in the order in which the test compares them. Each row must give
// all of them, with an empty text for a child that is lost or absent, because an omitted pointer
// would be null.
struct ChildCase {
    const char16_t* children;
    const char16_t *caption, *dynRes, *cell, *line, *mmAfter, *custom, *className;
};

// Each search starts where the last successful one stopped, and a failed search does not move that
// point. In the second row the search for Caption passes DynRes, the search for DynRes then finds
// nothing, and Cell is still found after Caption. The order of the reader's searches is thus part
// of the file format. The last row shows that CDATA is taken literally, so its &amp; is not
// decoded.
TEST(CElement, ReadsChildrenInOneForwardPass) {
    const ChildCase cases[] = {
        {u"<Caption>c</Caption><DynRes>d</DynRes><Cell>e</Cell><Line>l</Line><MMAfter>m</MMAfter>"
         u"<Custom>String = \"abc\" </Custom><Class>k</Class>",
         u"c", u"d", u"e", u"l", u"m", u"abc", u"k"},
        // A DynRes before its Caption is passed over by the search for Caption.
        {u"<DynRes>d</DynRes><Caption>c</Caption><Cell>e</Cell>", u"c", u"", u"e", u"", u"", u"", u""},
        // Line is looked for after After: one placed before Cell is lost, Cell is still read.
        {u"<Line>l</Line><Cell>e</Cell>", u"", u"", u"e", u"", u"", u"", u""},
        // A Class before Custom is lost; Custom without the key String gives "".
        {u"<Class>k</Class><Custom>Other = \"x\" </Custom>", u"", u"", u"", u"", u"", u"", u""},
        {u"<Caption><![CDATA[<b>&amp;</b>]]></Caption>", u"<b>&amp;</b>", u"", u"", u"", u"", u"", u""},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(CString(c.children).ToUtf8());
        auto e = ReadControl(u"<Control ID='1'>" + CString(c.children) + u"</Control>");
        EXPECT_EQ(e->Caption, c.caption);
        EXPECT_EQ(e->DynRes, c.dynRes);
        EXPECT_EQ(e->Cell, c.cell);
        EXPECT_EQ(e->Line, c.line);
        EXPECT_EQ(e->MMAfter, c.mmAfter);
        EXPECT_EQ(e->Custom, c.custom);
        EXPECT_EQ(e->Class, c.className);
    }
}

// MMInCtrl holds escaped markup that must come back as plain text, not as a child element. Block
// is split into key and value pairs, and the size of 2 proves that the closing space after the
// last quote adds no third entry.
TEST(CElement, ReadsBlockAndTextChildren) {
    auto e = ReadControl(
        u"<Control><Before>b</Before><After>a</After><InCtrl>i</InCtrl>"
        u"<Block>Width = \"3\" Name = \"n\" </Block><MMInCtrl>&lt;control/&gt;</MMInCtrl></Control>");
    EXPECT_EQ(e->Before, u"b");
    EXPECT_EQ(e->After, u"a");
    EXPECT_EQ(e->InCtrl, u"i");
    EXPECT_EQ(e->MMInCtrl, u"<control/>");
    EXPECT_EQ(e->Block.GetString(u"Width", u""), u"3");
    EXPECT_EQ(e->Block.GetString(u"Name", u""), u"n");
    EXPECT_EQ(e->Block.Values().size(), 2u);
}

TEST(CElement, FontChildOrTheConstructorsFont) {
    struct Case {
        const char16_t* font;
        const char16_t* face;
        double h;
        int32_t b, i, u;
    } cases[] = {
        {u"", u"Times New Roman", 10.0, 0, 0, 0},
        {u"<Font Face='Arial' H='12.5' B='1' I='2' U='-1'/>", u"Arial", 12.5, 1, 2, -1},
        // The reader's defaults are not the constructor's.
        {u"<Font H='big' B='x'/>", u"", 0.0, 0, 0, 0},
        {u"<Font/>", u"", 0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.font).ToUtf8());
        auto e = ReadControl(u"<Control><Class>k</Class>" + CString(c.font) + u"</Control>");
        EXPECT_EQ(e->Font.Face, c.face);
        EXPECT_EQ(e->Font.H, c.h);
        EXPECT_EQ(e->Font.B, c.b);
        EXPECT_EQ(e->Font.I, c.i);
        EXPECT_EQ(e->Font.U, c.u);
        EXPECT_EQ(e->Class, u"k");
    }
    // Calling the font reader directly shows its return value: false when the Control has no Font
    // child, with the existing face left as it was.
    CPolice font;
    CMarkup xml;
    ASSERT_TRUE(OpenFragment(xml, u"<Control/>", u"Control"));
    EXPECT_FALSE(font.LoadFromXml(xml));
    EXPECT_EQ(font.Face, u"Times New Roman");
}

TEST(CElement, TheCallersSearchGoesOnAfterTheControl) {
    CMarkup xml;
    ASSERT_TRUE(OpenFragment(xml,
                             u"<Controls><Control ID='1'><Font Face='A'/><Caption>one</Caption></Control>"
                             u"<Other/><Control ID='2'><Caption>two</Caption></Control></Controls>",
                             u"Controls"));
    int32_t ids[2] = {};
    CString captions[2];
    for (int i = 0; i < 2; ++i) {
        // The loop relies on LoadFromXml leaving the cursor on the Control it was given. If it
        // stayed inside the first Control, this search would look among that element's children
        // and miss the second one. Other lies between the two and is passed over, and a third
        // search must fail.
        ASSERT_TRUE(xml.FindChildElem(u"Control"));
        CElement e;
        e.LoadFromXml(xml);
        ids[i] = e.ID;
        captions[i] = e.Caption;
    }
    EXPECT_FALSE(xml.FindChildElem(u"Control"));
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(captions[0], u"one");
    EXPECT_EQ(captions[1], u"two");
}

// Custom holds the bare value, while the text form wraps it under the key String with a closing
// space. An empty value gives an empty text rather than a key with empty quotes.
TEST(CElement, CustomTextHoldsTheSingleKeyString) {
    CElement e;
    EXPECT_EQ(e.GetCustomText(), u"");
    e.SetCustomText(u"String = \"abc\" ");
    EXPECT_EQ(e.Custom, u"abc");
    EXPECT_EQ(e.GetCustomText(), u"String = \"abc\" ");
    // Quotes inside the value must survive a round trip. The test compares the value read back and
    // leaves the escaped form open.
    e.Custom = u"say \"hi\"";
    CElement back;
    back.SetCustomText(e.GetCustomText());
    EXPECT_EQ(back.Custom, e.Custom);
    // A text without the key String clears Custom, so the value set just before does not linger.
    back.SetCustomText(u"Other = \"x\" ");
    EXPECT_EQ(back.Custom, u"");
}

// Every field given a value unlike its constructor's.
void Fill(CElement& e) {
    // ElementBytes repeats these values literally. OutputIndex is left out on purpose of the
    // record check: the version test expects it to be -1 after loading.
    e.ID = 7;
    e.Question = 12;
    e.Response = -1;
    e.AuxText1 = u"a1";
    e.Caption = u"cap";
    e.Type = 2;
    e.BackCol = 0x102030;
    e.ForeCol = 5;
    e.Trans = false;
    e.AuxShort1 = 11;
    e.FormPos = 3;
    e.AuxShort2 = -2;
    e.AuxInt2 = 99;
    e.AuxText2 = u"a2";
    e.AuxShort3 = 4;
    e.Rect.X = 1.5;
    e.Rect.Y = 2;
    e.Rect.W = 3;
    e.Rect.H = 4;
    e.Font.Face = u"F";
    e.Font.H = 9.5;
    e.Font.B = 1;
    e.Font.I = 2;
    e.Font.U = 3;
    e.Font.AuxShort = 6;
    e.Resource = 3;
    e.Auto = e.Full = e.Stretch = true;
    e.Ratio = false;
    e.Play = 0;
    e.DynRes = u"dr";
    e.AuxFlag1 = e.AuxFlag2 = e.Dynamic = false;
    e.CtrlW = 8;
    e.CtrlH = 9;
    e.Cell = u"c";
    e.Before = u"b";
    e.After = u"f";
    e.Sort = e.Deleted = true;
    e.Line = u"l";
    e.InCtrl = u"i";
    e.AuxFlag3 = true;
    e.Align = 2;
    e.AuxFlag4 = false;
    e.AuxFlag5 = true;
    e.AuxInt1 = 13;
    // One pair is enough to show how the block is archived, as the text K = "v" with a space at
    // the end.
    e.Block.SetValue(u"K", u"v");
    e.Error = e.GenFont = e.Live = true;
    e.AuxText3 = u"a3";
    e.MMInCtrl = u"mi";
    e.MMAfter = u"ma";
    e.HLevel = 2;
    e.AutoH = true;
    e.HtmlPos = -2;
    e.Custom = u"cu";
    e.Class = u"k";
}

std::string ElementBytes(int32_t version) {
    // The expected bytes are written by hand instead of being taken from the class, so a field
    // moved or resized on both the storing and the loading side is still noticed. Most flags take
    // 32 bits here, while Type, FormPos, Play, CtrlW and CtrlH take 16.
    RecordBytes r;
    r.i32(7).i32(12).i32(-1).text(u"a1").text(u"cap").i16(2).i32(0x102030).i32(5).i32(0).i16(11).i16(3).i16(-2);
    r.i32(99).text(u"a2").i16(4).f64(1.5).f64(2).f64(3).f64(4);
    r.text(u"F").f64(9.5).i32(1).i32(2).i32(3).i16(6);
    r.i32(3).i32(1).i32(1).i32(1).i32(0).i16(0).text(u"dr").i32(0).i32(0).i32(0).i16(8).i16(9);
    r.text(u"c").text(u"b").text(u"f").i32(1).i32(1);
    // The version blocks add up and stand in record order: a record at 409 holds the parts for
    // 403, 405 and 409. A new field needs a block of its own at the end, as one put in earlier
    // would shift what older records hold.
    if (version >= 403) r.text(u"l").text(u"i").i32(1).i16(2);
    if (version >= 405) r.i32(0).i32(1);
    if (version >= 409) r.i32(13);
    if (version >= 501) r.text(u"K = \"v\" ").i32(1).i32(1).text(u"a3").i32(1);
    if (version >= 502) r.text(u"mi").text(u"ma");
    // AutoH in one byte.
    if (version >= 503) r.i32(2).raw("\x01").i16(-2).text(u"String = \"cu\" ").text(u"k");
    return r.str();
}

TEST(CElement, RecordAtEveryVersion) {
    // The list takes both sides of each gate. 402, 404, 408 and 500 come just before a version
    // that adds fields, and 404, 408, 410 and 500 must give the same layout as the version listed
    // before them.
    for (int32_t version : {402, 403, 404, 405, 408, 409, 410, 500, 501, 502, 503}) {
        SCOPED_TRACE(version);
        CElement e;
        Fill(e);
        const std::string bytes = StoreRecord(e, version);
        EXPECT_EQ(ToHexText(bytes), ToHexText(ElementBytes(version)));

        CElement back;
        ASSERT_TRUE(LoadRecord(back, bytes, version));
        // Storing the loaded element again must give the same bytes, which covers the fields that
        // have no check of their own below.
        EXPECT_EQ(StoreRecord(back, version), bytes);
        EXPECT_EQ(back.Resource, 3);
        EXPECT_TRUE(back.Deleted);
        // What a record lacks keeps the constructor's value.
        EXPECT_EQ(back.Line, version >= 403 ? u"l" : u"");
        EXPECT_EQ(back.Align, version >= 403 ? 2 : 0);
        // This test runs the other way round from its neighbours: Fill clears the flag but the
        // constructor sets it, so it is true exactly when the record is too old to hold it.
        EXPECT_EQ(back.AuxFlag4, version < 405);
        EXPECT_EQ(back.AuxInt1, version >= 409 ? 13 : 0);
        EXPECT_EQ(back.Block.Values().size(), version >= 501 ? 1u : 0u);
        EXPECT_EQ(back.Live, version >= 501);
        EXPECT_EQ(back.MMAfter, version >= 502 ? u"ma" : u"");
        EXPECT_EQ(back.HLevel, version >= 503 ? 2 : -1);
        EXPECT_EQ(back.AutoH, version >= 503);
        EXPECT_EQ(back.HtmlPos, version >= 503 ? -2 : 0);
        EXPECT_EQ(back.Custom, version >= 503 ? u"cu" : u"");
        EXPECT_EQ(back.CtrlH, 9);
        EXPECT_EQ(back.OutputIndex, -1);
        EXPECT_EQ(PrefixesNotEndOfFile<CElement>(bytes, version), 0);
    }
}

TEST(CElement, RecordReadsWidthsAsStored) {
    CElement e;
    std::string bytes = StoreRecord(e, 503);
    // The last fields: HLevel, AutoH, HtmlPos, the custom text and Class (two empty texts).
    const size_t tail = 4 + 1 + 2 + 4 + 4;
    // The tail is 4 + 1 + 2 + 4 + 4 = 15 bytes, an empty text taking four. The size is checked
    // first because the subtraction below is unsigned and would wrap on a shorter record.
    ASSERT_GT(bytes.size(), tail);
    // Seven bytes cover HLevel, AutoH and HtmlPos: 05 00 00 00 is 5, the single byte 02 counts as
    // true, and 00 80 is 0x8000, or -32768 as a signed 16-bit number. The length is passed to the
    // string because the data contains zero bytes.
    bytes.replace(bytes.size() - tail, 7, std::string("\x05\x00\x00\x00\x02\x00\x80", 7));
    CElement back;
    ASSERT_TRUE(LoadRecord(back, bytes, 503));
    EXPECT_EQ(back.HLevel, 5);
    EXPECT_TRUE(back.AutoH);
    EXPECT_EQ(back.HtmlPos, -32768);
    // A 32-bit HtmlPos keeps its low 16 bits in the record.
    e.HtmlPos = 0x12345;
    CElement wrapped;
    ASSERT_TRUE(LoadRecord(wrapped, StoreRecord(e, 503), 503));
    EXPECT_EQ(wrapped.HtmlPos, 0x2345);
}

TEST(CElement, ResourceWithoutScreenIsWrittenUnchanged) {
    CElement e;
    // The element has no Owner, so there is no screen through which the number could be changed,
    // and 3 must go out and come back as it is.
    e.Resource = 3;
    const std::string bytes = StoreRecord(e, 402);
    CElement back;
    ASSERT_TRUE(LoadRecord(back, bytes, 402));
    EXPECT_EQ(back.Resource, 3);
}

TEST(CElement, ArchivedThroughTheObjectProtocol) {
    CElement e;
    Fill(e);
    const std::string bytes = StoredBytes(503, [&](CArchiveVersion& ar) { ar.WriteObject(&e); });
    // The object protocol puts a class header in front, and the body after it must equal the plain
    // record at 503.
    EXPECT_EQ(bytes, RecordBytes().newClass("CElement").raw(ElementBytes(503)).str());
    CArchiveVersion in(bytes);
    std::unique_ptr<CObject> back(in.ReadObject(RuntimeClassOf<CElement>()));
    auto* element = dynamic_cast<CElement*>(back.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Caption, u"cap");
}

} // namespace
