// Internet options: the property-list text both ways, the InternetOptions
// element, and the record at every version with its guarded tail.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/CArchiveException.h"
#include "platform/Format.h"
#include "survey/CInternetOptions.h"
#include "survey/CPropertyList.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

using O = CInternetOptions;

// Every stored field with a value of its own, so that a field out of place shows.
O Filled() {
    // The booleans are set opposite to the constructor's values, so a field that was not carried
    // over can't pass by its default. The group flags such as IsHtmlTag and Skin are left clear,
    // which makes the property text carry their groups.
    O o;
    o.ID = 77;
    o.Name = u"nm";
    int n = 0;
    // Member pointers let one loop number the texts: PreviousBitmap gets t1, NextBitmap t2 and so
    // on. A field inserted in the middle renumbers those behind it, which does no harm, as the
    // tests compare with this object and not with the literals.
    for (CString O::*f : {&O::PreviousBitmap, &O::NextBitmap, &O::PauseBitmap, &O::BetweenButtons, &O::Header,
                          &O::Footer, &O::BodyTag, &O::TableTag, &O::HeaderColText, &O::HeaderColTD, &O::DefaultTD,
                          &O::ErrorBefore, &O::ErrorBetween, &O::ErrorAfter, &O::AfterButtons, &O::BeforeButtons,
                          &O::NextProperties, &O::PauseProperties, &O::PreviousProperties, &O::ErrorControlTR,
                          &O::ErrorControlTD, &O::ErrorControlBefore, &O::ErrorControlAfter,
                          &O::ErrorControlInControl, &O::JSLive, &O::JSTest, &O::ResPathLive, &O::ResPathTest,
                          &O::ExitFinal, &O::ExitPause, &O::ExitOffline, &O::ExitCompleted, &O::ExitError,
                          &O::ExitOutOfQuota, &O::JSVersion, &O::ResponseSkin, &O::HtmlTag, &O::HeadTag,
                          &O::ExitScreenOut, &O::BeforeContent, &O::AfterContent})
        o.*f = FormatText(u"t%d", ++n);
    o.PageLayout = 3;
    o.HeaderCol = true;
    o.IsPreviousButton = false;
    o.IsPauseButton = false;
    o.ButtonsPosition = 4;
    o.ButtonsOffsetX = -5;
    o.ButtonsOffsetY = 6;
    o.ErrorDisplay = 7;
    o.ErrorFixed = 8;
    o.ErrorProportional = 9;
    o.PageUnit = 10;
    o.PageWidth = 800;
    o.LeftMargin = 11;
    o.TopMargin = 12;
    o.FlowTag = 13;
    o.GenerateWidth = false;
    o.BackColor = false;
    o.JSGenerate = false;
    o.JSValidation = 14;
    o.JSOnTheFly = true;
    o.JSValidationLayer = false;
    o.LSErrorFromQes = false;
    o.Cookies = true;
    o.Duration = 15;
    o.StoreQuota = false;
    o.HtmlType = 0;
    o.LiveRouting = false;
    return o;
}

// The record as its table lays it out at version.
std::string ExpectedRecord(const O& o, int version) {
    // The layout is spelled out here apart from the class, so a changed order, width or version
    // limit in the record shows as a difference. A deliberate change of the format has to be made
    // in both places.
    RecordBytes b;
    // Booleans take four bytes in the record, 1 or 0. LiveRouting, near the end, is the exception
    // with a single byte.
    auto b32 = [&b](bool v) { b.i32(v ? 1 : 0); };
    b.i32(o.ID).text(o.Name.view());
    for (const CString* t : {&o.PreviousBitmap, &o.NextBitmap, &o.PauseBitmap, &o.BetweenButtons, &o.Header,
                             &o.Footer, &o.BodyTag})
        b.text(t->view());
    // Before 501 the layout is kept only as a yes or no, whether it is 0. Filled's layout 3 is
    // therefore stored as 0, and the number itself is lost.
    if (version < 501) b32(o.PageLayout == 0);
    b.text(o.TableTag.view());
    b32(o.HeaderCol);
    for (const CString* t : {&o.HeaderColText, &o.HeaderColTD, &o.DefaultTD}) b.text(t->view());
    b32(o.IsPreviousButton);
    b32(o.IsPauseButton);
    for (const CString* t : {&o.ErrorBefore, &o.ErrorBetween, &o.ErrorAfter, &o.AfterButtons, &o.BeforeButtons,
                             &o.NextProperties, &o.PauseProperties, &o.PreviousProperties})
        b.text(t->view());
    // This block sits behind the texts that the older versions share, so a 500 record is no plain
    // prefix of a 501 one only because of the layout flag further up.
    if (version >= 501) {
        b.i16(o.ButtonsPosition).i32(o.ButtonsOffsetX).i32(o.ButtonsOffsetY);
        b.i16(o.ErrorDisplay).i16(o.ErrorFixed).i16(o.ErrorProportional);
        for (const CString* t : {&o.ErrorControlTR, &o.ErrorControlTD, &o.ErrorControlBefore, &o.ErrorControlAfter,
                                 &o.ErrorControlInControl})
            b.text(t->view());
        // Widths are mixed: layout, unit and flow tag take two bytes, while the page width and
        // margins take four. A wrong width in one of them would shift what follows.
        b.i16(o.PageLayout).i16(o.PageUnit).i32(o.PageWidth).i32(o.LeftMargin).i32(o.TopMargin).i16(o.FlowTag);
        b32(o.GenerateWidth);
        b32(o.BackColor);
        b32(o.JSGenerate);
        b.i16(o.JSValidation);
        b32(o.JSOnTheFly);
        b32(o.JSValidationLayer);
        b32(o.LSErrorFromQes);
        for (const CString* t : {&o.JSLive, &o.JSTest, &o.ResPathLive, &o.ResPathTest, &o.ExitFinal, &o.ExitPause,
                                 &o.ExitOffline, &o.ExitCompleted, &o.ExitError, &o.ExitOutOfQuota})
            b.text(t->view());
        b32(o.Cookies);
        b.i32(o.Duration);
        b32(o.StoreQuota);
    }
    // The later versions only append: 502 adds three texts to the 501 record, and 503 adds its own
    // fields behind those.
    if (version >= 502)
        for (const CString* t : {&o.JSVersion, &o.ResponseSkin, &o.HtmlTag}) b.text(t->view());
    if (version >= 503) {
        // The zero byte needs a string with an explicit length. A literal holding just a NUL would
        // turn into an empty string, and the record would come out one byte short.
        b.i16(int16_t(o.HtmlType)).raw(o.LiveRouting ? "\x01" : std::string(1, '\0'));
        for (const CString* t : {&o.HeadTag, &o.ExitScreenOut, &o.BeforeContent, &o.AfterContent}) b.text(t->view());
    }
    return b.str();
}

TEST(CInternetOptions, ConstructorValues) {
    O o;
    // Other tests lean on these values: 640 and 18 are what remains when the element gives an
    // unreadable number, and the script path is what a bare element leaves in place.
    EXPECT_EQ(o.PageWidth, 640);
    EXPECT_EQ(o.ButtonsPosition, 1);
    EXPECT_EQ(o.ErrorDisplay, 1);
    EXPECT_EQ(o.ErrorProportional, 18);
    EXPECT_EQ(o.JSValidation, 1);
    EXPECT_EQ(o.HtmlType, 1);
    EXPECT_EQ(o.JSLive, u"../Scripts/");
    EXPECT_TRUE(o.JSTest.IsEmpty());
    EXPECT_TRUE(o.IsPreviousButton && o.IsPauseButton && o.GenerateWidth && o.BackColor && o.JSGenerate &&
                o.JSValidationLayer && o.LSErrorFromQes && o.StoreQuota && o.LiveRouting);
    // The group flags start clear in an object made on its own, so its property text carries the
    // groups in full until SetDefaultFlags(true) is called.
    EXPECT_FALSE(o.HeaderCol || o.JSOnTheFly || o.Cookies || o.IsHtmlTag || o.Errors || o.Skin);
    EXPECT_EQ(o.ScriptTypeAttribute, u" type=\"text/javascript\"");
    EXPECT_EQ(O::FormatAttribute(u"a", u"b c"), u" a=\"b c\"");
}

TEST(CInternetOptions, PropertyTextOfAllGroupsOrNone) {
    O screen;
    // Set flags mean that nothing departs from the defaults, and the text equals that of an empty
    // list.
    screen.SetDefaultFlags(true);
    EXPECT_EQ(screen.GetPropertyText(), CPropertyList().GetText());

    O fresh;
    const CString text = fresh.GetPropertyText();
    CPropertyList list(text);
    // A marker has the name of its flag but the opposite sense: it is written as "1" when the flag
    // is clear, to say that the group's values follow.
    const char16_t* markers[] = {u"IsHtmlTag", u"IsHtmlType", u"IsHead", u"IsBodyTag", u"IsHeader",
                                 u"IsFooter", u"IsBeforeContent", u"IsAfterContent", u"ResPath",
                                 u"HTMLGeneration", u"HTMLTable", u"PreviousButton", u"PauseButton",
                                 u"NextButton", u"ButtonSettings", u"Errors", u"ErrorControl", u"Javascript",
                                 u"Skin"};
    for (const char16_t* m : markers) EXPECT_EQ(list.GetString(m, u"absent"), u"1") << CString(m).ToUtf8();
    // 19 markers and 58 value keys.
    EXPECT_EQ(list.Values().size(), 77u);
    EXPECT_EQ(list.GetString(u"PageWidth", u""), u"640");
    EXPECT_EQ(list.GetString(u"JSLive", u""), u"../Scripts/");
    // Booleans are written as the digits 1 and 0, not as words.
    EXPECT_EQ(list.GetString(u"GenerateWidth", u""), u"1");
    EXPECT_EQ(list.GetString(u"HeaderCol", u""), u"0");
    EXPECT_EQ(list.GetString(u"HtmlType", u""), u"1");
    // Keys in ordinal order: upper case before lower case.
    EXPECT_LT(text.Find(u"HTMLTable = "), text.Find(u"HeadTag = "));
    EXPECT_LT(text.Find(u"JSVersion = "), text.Find(u"Javascript = "));

    // Only the groups whose flag is clear are written.
    screen.Errors = false;
    screen.ErrorDisplay = -3;
    CPropertyList errorsOnly(screen.GetPropertyText());
    EXPECT_EQ(errorsOnly.Values().size(), 7u);
    EXPECT_EQ(errorsOnly.GetString(u"ErrorDisplay", u""), u"-3");
}

TEST(CInternetOptions, PropertyTextRoundTrip) {
    const O source = Filled();
    O back;
    // The flags are set first, so that the markers in the text have to clear them. Left clear,
    // they would satisfy the checks below even if the markers were ignored.
    back.SetDefaultFlags(true);
    back.SetPropertyText(source.GetPropertyText());
    EXPECT_EQ(back.GetPropertyText(), source.GetPropertyText());
    // The text comparison above would miss a key that both writing and reading passed over, so a
    // few fields are compared directly as well.
    EXPECT_EQ(back.AfterContent, source.AfterContent);
    EXPECT_EQ(back.ButtonsOffsetX, -5);
    EXPECT_FALSE(back.LiveRouting);
    EXPECT_FALSE(back.IsHtmlTag || back.Skin || back.Javascript);
    // What the text does not carry stays.
    EXPECT_TRUE(back.ExitFinal.IsEmpty());
    EXPECT_EQ(back.ID, 0);
}

TEST(CInternetOptions, SetPropertyTextCases) {
    // The cases cover markers, missing keys and values that don't parse. The object is built
    // afresh for each, with the group flags clear, so a true flag afterwards was set by the call.
    struct Case {
        const char16_t* text;
        std::function<void(const O&)> check;
    } cases[] = {
        {u"IsHtmlTag = \"2\" HtmlTag = \"x\" ",
         [](const O& o) {
             // Only the marker value "1" opens a group. With "2" the flag goes to default and the
             // HtmlTag key beside it is not read.
             EXPECT_TRUE(o.IsHtmlTag);
             EXPECT_EQ(o.HtmlTag, u"kept");
         }},
        {u"HTMLGeneration = \"1\" PageUnit = \"4\" ",
         [](const O& o) {
             // In an open group a missing number keeps its old value, here 800. A missing text
             // behaves differently and is emptied, as HtmlTag is in the case that has only its
             // marker.
             EXPECT_FALSE(o.HTMLGeneration);
             EXPECT_EQ(o.PageWidth, 800);
             EXPECT_EQ(o.PageUnit, 4);
         }},
        {u"HTMLGeneration = \"1\" PageWidth = \"wide\" PageLayout = \"65538\" ",
         [](const O& o) {
             // A word in place of a number also leaves the old value. PageLayout keeps the low 16
             // bits: 65538 is 65536 + 2 and gives 2.
             EXPECT_EQ(o.PageWidth, 800);
             EXPECT_EQ(o.PageLayout, 2);
         }},
        {u"IsHtmlTag = \"1\" ", [](const O& o) { EXPECT_TRUE(o.HtmlTag.IsEmpty()); }},
        {u"IsHtmlType = \"1\" HtmlType = \"70000\" ", [](const O& o) { EXPECT_EQ(o.HtmlType, 0); }},
        {u"IsHtmlType = \"1\" HtmlType = \"-32768\" ", [](const O& o) { EXPECT_EQ(o.HtmlType, -32768); }},
        {u"IsHtmlType = \"1\" HtmlType = \"x\" ", [](const O& o) { EXPECT_EQ(o.HtmlType, 0); }},
        {u"IsHtmlType = \"1\" ", [](const O& o) { EXPECT_EQ(o.HtmlType, 0); }},
        {u"IsHtmlType = \"0\" HtmlType = \"0\" ", [](const O& o) { EXPECT_EQ(o.HtmlType, 5); }},
        {u"Javascript = \"1\" JSOnTheFly = \"2\" JSGenerate = \"no\" ",
         [](const O& o) {
             // Another number than 1 still reads as true for a value, unlike for a marker, and
             // "no" leaves JSGenerate at its old true. JSLive has no key in the text and loses its
             // default path.
             EXPECT_TRUE(o.JSOnTheFly);
             EXPECT_TRUE(o.JSGenerate);
             EXPECT_TRUE(o.JSLive.IsEmpty());
         }},
        {u"",
         [](const O& o) {
             EXPECT_TRUE(o.IsHtmlTag && o.IsHtmlType && o.Skin && o.Javascript && o.ErrorControl);
             EXPECT_EQ(o.HtmlTag, u"kept");
             EXPECT_EQ(o.PageWidth, 800);
             EXPECT_EQ(o.HtmlType, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        O o;
        // These three start away from the constructor's values, so a case can tell a kept value
        // from a reset one. HtmlType is stricter than the other numbers: 70000 gives 0 and not its
        // low 16 bits, 4464, and a missing key or a word gives 0 too. Only a group that isn't
        // opened keeps the 5.
        o.HtmlTag = u"kept";
        o.PageWidth = 800;
        o.HtmlType = 5;
        o.SetPropertyText(c.text);
        c.check(o);
    }
}

TEST(CInternetOptions, ReadsTheElement) {
    struct Case {
        const char16_t* inner; // the Survey element's content
        std::function<void(const O&)> check;
    } cases[] = {
        {u"", [](const O& o) { EXPECT_TRUE(o.IsPauseButton); }},
        {u"<InternetOptions/>",
         [](const O& o) {
             // An element without Buttons switches the pause button off, whereas a Survey without
             // the element, the case before, leaves the constructor's true. The script path,
             // StoreQuota and HtmlType keep their values even though their groups are absent.
             EXPECT_FALSE(o.IsPauseButton);
             EXPECT_EQ(o.JSLive, u"../Scripts/");
             EXPECT_TRUE(o.StoreQuota);
             EXPECT_EQ(o.HtmlType, 1);
         }},
        {u"<InternetOptions ID='4' Name='io' Cookies='true' Duration='30' StoreQuota='false'>"
         u"<Buttons Prev='0' Pos='2' OffsetX='-1' OffsetY='x'><Between>x</Between><PrevBmp>p.gif</PrevBmp>"
         u"<PrevProp>a</PrevProp><NextProp>b</NextProp><After>af</After></Buttons></InternetOptions>",
         [](const O& o) {
             EXPECT_EQ(o.ID, 4);
             EXPECT_EQ(o.Name, u"io");
             EXPECT_TRUE(o.Cookies);
             EXPECT_EQ(o.Duration, 30);
             // "false" is no boolean text of the reader: the default stays.
             EXPECT_TRUE(o.StoreQuota);
             // The digit 0 is understood as false here, while the word "false" was not for
             // StoreQuota.
             EXPECT_FALSE(o.IsPreviousButton);
             EXPECT_EQ(o.ButtonsPosition, 2);
             EXPECT_EQ(o.ButtonsOffsetX, -1);
             EXPECT_EQ(o.ButtonsOffsetY, 0);
             EXPECT_EQ(o.PreviousProperties, u"a");
             EXPECT_EQ(o.NextProperties, u"b");
             EXPECT_EQ(o.PreviousBitmap, u"p.gif");
             // Searched after PrevBmp, which follows it: not seen.
             EXPECT_TRUE(o.BetweenButtons.IsEmpty());
             EXPECT_EQ(o.AfterButtons, u"af");
         }},
        {u"<InternetOptions><Page Width='wide' Layout='2' GenCol='0' GenWidth='false' HtmlType='65535'>"
         u"<Header>h</Header><Head>hd</Head><AfterCont>ac</AfterCont></Page></InternetOptions>",
         [](const O& o) {
             // An unreadable width leaves the constructor's 640.
             EXPECT_EQ(o.PageWidth, 640);
             EXPECT_EQ(o.PageLayout, 2);
             // BackColor is filled from the attribute GenCol, so neither name leads to the other
             // by a search.
             EXPECT_FALSE(o.BackColor);
             EXPECT_TRUE(o.GenerateWidth);
             // The number is cut to 16 bits with its sign: 65535 becomes -1. The property text
             // treats a value out of range differently and gives 0.
             EXPECT_EQ(o.HtmlType, -1);
             EXPECT_EQ(o.Header, u"h");
             EXPECT_EQ(o.HeadTag, u"hd");
             EXPECT_EQ(o.AfterContent, u"ac");
         }},
        {u"<InternetOptions><JavaScript Script='0' Version='1.2' FlyVal='1' LiveRouting='0'>"
         u"<TestPath>tp</TestPath><ResLivePath>rl</ResLivePath><RestTestPath>rt</RestTestPath>"
         u"<Skin>sk</Skin></JavaScript></InternetOptions>",
         [](const O& o) {
             // Script fills JSGenerate and FlyVal fills JSOnTheFly; the attribute names don't
             // follow the fields.
             EXPECT_FALSE(o.JSGenerate);
             EXPECT_EQ(o.JSVersion, u"1.2");
             EXPECT_TRUE(o.JSOnTheFly);
             EXPECT_FALSE(o.LiveRouting);
             // Once a JavaScript element is there, a missing path child empties the field. The
             // default path survives only when the whole JavaScript element is absent.
             EXPECT_TRUE(o.JSLive.IsEmpty());
             EXPECT_EQ(o.JSTest, u"tp");
             EXPECT_EQ(o.ResPathLive, u"rl");
             // The path is read from RestTestPath, and the next case shows that ResTestPath is
             // passed over. Another spelling in the reader would lose the path of documents
             // written with this one.
             EXPECT_EQ(o.ResPathTest, u"rt");
             EXPECT_EQ(o.ResponseSkin, u"sk");
         }},
        {u"<InternetOptions><JavaScript><ResTestPath>no</ResTestPath></JavaScript></InternetOptions>",
         [](const O& o) { EXPECT_TRUE(o.ResPathTest.IsEmpty()); }},
        {u"<InternetOptions><Errors Display='3' FShift='2' PShift='x'><Before>b</Before>"
         u"<CtrlInCtrl>ic</CtrlInCtrl></Errors><Table HdrCol='1'><TblTag>tt</TblTag><DefTd>d</DefTd></Table>"
         u"<Exit><Final>f</Final><OutOfQuota>q</OutOfQuota><ScreenOut>s</ScreenOut></Exit></InternetOptions>",
         [](const O& o) {
             EXPECT_EQ(o.ErrorDisplay, 3);
             EXPECT_EQ(o.ErrorFixed, 2);
             // PShift is no number, so the constructor's 18 stays, while FShift beside it is
             // taken.
             EXPECT_EQ(o.ErrorProportional, 18);
             EXPECT_EQ(o.ErrorBefore, u"b");
             EXPECT_EQ(o.ErrorControlInControl, u"ic");
             EXPECT_TRUE(o.HeaderCol);
             EXPECT_EQ(o.TableTag, u"tt");
             EXPECT_EQ(o.DefaultTD, u"d");
             EXPECT_EQ(o.ExitFinal, u"f");
             EXPECT_EQ(o.ExitOutOfQuota, u"q");
             EXPECT_EQ(o.ExitScreenOut, u"s");
         }},
        // Groups are searched in their order: a Page before Buttons is not seen.
        {u"<InternetOptions><Page Width='1'/><Buttons Pos='3'/></InternetOptions>",
         [](const O& o) {
             // The search for Buttons comes first and moves past Page, and the child search can't
             // go back. The width 1 is therefore lost without any error.
             EXPECT_EQ(o.PageWidth, 640);
             EXPECT_EQ(o.ButtonsPosition, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.inner).ToUtf8());
        // After stands behind the options so that the last check can show a caller going on to the
        // next section. This has to hold even in the case where no options element is found.
        RootMarkup m(CString(u"<Survey>") + c.inner + u"<After/></Survey>");
        O o;
        o.LoadFromXml(m.xml);
        c.check(o);
        // The reader leaves the main element where it was, its child search after the options.
        EXPECT_TRUE(m.xml.FindChildElem(u"After"));
    }
}

TEST(CInternetOptions, RecordAtEveryVersion) {
    const O source = Filled();
    for (int version : {402, 500, 501, 502, 503}) {
        SCOPED_TRACE(version);
        // A second filled object is stored, so that the expected values come from one that
        // StoreRecord has not touched.
        O copy = Filled();
        const std::string bytes = StoreRecord(copy, version);
        // Hex text makes a differing byte readable in the failure message, which raw bytes with
        // zeros in them would not.
        EXPECT_EQ(ToHexText(bytes), ToHexText(ExpectedRecord(source, version)));
        O back;
        ASSERT_TRUE(LoadRecord(back, bytes, version));
        // A field newer than the record comes back with the constructor's empty text, since the
        // loaded object was freshly made.
        EXPECT_EQ(back.ExitScreenOut, version >= 503 ? source.ExitScreenOut : CString());
        EXPECT_EQ(back.HtmlTag, version >= 502 ? source.HtmlTag : CString());
        // Only 503 stores this field, and the constructor gives 1. A 0 at the older versions
        // therefore means that loading sets it and doesn't just leave it alone.
        EXPECT_EQ(back.HtmlType, 0);
        EXPECT_EQ(back.PreviousProperties, source.PreviousProperties);
        if (version >= 501) {
            EXPECT_EQ(back.PageLayout, 3);
            EXPECT_EQ(back.ButtonsPosition, 4);
            EXPECT_FALSE(back.JSGenerate);
            EXPECT_EQ(back.Duration, 15);
        } else {
            // The page did not flow; the button defaults of the old format.
            EXPECT_EQ(back.PageLayout, 2);
            EXPECT_EQ(back.ButtonsPosition, 1);
            // The older records don't hold this field and the constructor sets it to true, so
            // loading itself has to switch it off. From 501 on the same false is read from the
            // stored bytes.
            EXPECT_FALSE(back.JSGenerate);
            EXPECT_EQ(back.Duration, 0);
        }
        EXPECT_EQ(back.AfterContent, version >= 503 ? source.AfterContent : CString());
    }
    // A flowing page before 501.
    O flowing;
    O back;
    // The constructor's layout is 0 and is stored as a flowing page. The 7 makes sure that loading
    // writes the 0 back instead of leaving the field untouched.
    back.PageLayout = 7;
    ASSERT_TRUE(LoadRecord(back, StoreRecord(flowing, 402), 402));
    EXPECT_EQ(back.PageLayout, 0);
}

TEST(CInternetOptions, HtmlTypeOnLoading) {
    // Each pair is the value set and the value expected back. Through the record only 1 survives
    // as itself and 5 or -1 ends as 0, although the property text and the element let other values
    // such as -32768 or -1 stand.
    const int16_t stored[][2] = {{0, 0}, {1, 1}, {5, 0}, {-1, 0}};
    for (const auto& [value, loaded] : stored) {
        O o;
        o.HtmlType = value;
        O back;
        ASSERT_TRUE(LoadRecord(back, StoreRecord(o, 503), 503));
        EXPECT_EQ(back.HtmlType, loaded) << value;
    }
}

TEST(CInternetOptions, GuardedTailOfTheRecord) {
    const O source = Filled();
    O copy = Filled();
    const std::string whole = StoreRecord(copy, 503);
    // The length of the two last texts is measured with the same builder as the expected record,
    // so the cuts reach exactly back to where BeforeContent begins, whatever the length prefixes
    // take.
    const size_t tail = RecordBytes().text(source.BeforeContent.view()).text(source.AfterContent.view()).str().size();
    // Every cut inside the last two texts loads quietly and stores neither.
    for (size_t cut = 1; cut <= tail; ++cut) {
        SCOPED_TRACE(cut);
        O back;
        // Old values differ from both the stored and the constructor's texts. A cut of one byte
        // leaves BeforeContent complete in the stream, and still it must not be stored: the two
        // are taken together or not at all.
        back.BeforeContent = u"old before";
        back.AfterContent = u"old after";
        EXPECT_NO_THROW(LoadRecord(back, std::string_view(whole).substr(0, whole.size() - cut), 503));
        EXPECT_EQ(back.ExitScreenOut, source.ExitScreenOut);
        EXPECT_EQ(back.BeforeContent, u"old before");
        EXPECT_EQ(back.AfterContent, u"old after");
    }
    // A cut before them is an error of the stream.
    const std::string_view early = std::string_view(whole).substr(0, whole.size() - tail - 1);
    O back;
    try {
        LoadRecord(back, early, 503);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // Version 503 is absent from this list because cuts in its tail raise nothing, so the count
    // could not be 0 there.
    for (int version : {402, 501, 502}) {
        O fresh = Filled();
        EXPECT_EQ(PrefixesNotEndOfFile<O>(StoreRecord(fresh, version), version), 0) << version;
    }
}

} // namespace
